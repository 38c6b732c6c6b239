#!/usr/bin/env bash
# The built program in a real X server with a window manager (openbox), driven as a person
# would: Help > About..., then the comments link. The comments container must map maximised
# and stay so, in the same X window, once the page has loaded; its title shows the page's. Then
# two addresses typed into the address box load pages of the test's own, and every title the
# container had meanwhile, as a task bar is told of each, is the page's caption alone.
#   on_openbox.sh container_x11.sh BUILD_DIR
set -euo pipefail
# Run by tests/support/on_openbox.sh, which gives it the X server and the window manager.
work=$(mktemp -d)
log=$work/log
game="" server=""
trap 'kill $game $server 2>/dev/null || true; rm -rf "$work"' EXIT
# The program talks to the X server through xtrace, which records each of its requests: every
# title it gives a window is there, however soon the next replaces it. (A watcher told of a
# change reads the title afterwards, and may find the next one already there.) The proxy's
# display number is clear of those the X servers take, lowest free first. The proxy passes no
# file descriptors, so the program draws without the shared memory that would need them.
proxy=$((${DISPLAY#:} + 400))
QT_XCB_NO_MITSHM=1 xtrace -d "$DISPLAY" -D ":$proxy" -c -f "$XAUTHORITY" -F "$XAUTHORITY" \
    -m 4096 -o "$work/x11" -- "$1/zembrik" >"$log" 2>&1 &
game=$!

# Two pages, served on 127.0.0.1 at a port the system picks.
mkdir "$work/pages"
for page in A B; do
    printf '<!DOCTYPE html><title>Page %s</title><h1>Page %s</h1>\n' $page $page \
        >"$work/pages/${page,,}.html"
done
python3 -u -m http.server --bind 127.0.0.1 --directory "$work/pages" 0 >"$work/server" 2>&1 &
server=$!

# shellcheck source=../../support/desktop.sh
source "$(dirname "$0")/../../support/desktop.sh"
on_missing_window() { echo "the program said:"; grep -v '^js:' "$log" | tail -20; }

window=$(await_window 20 '^Zembrik$')
about=$(open_about "$window")
click_comments_link "$about"
browser=$(await_window 60 '^Zembrik Comments - \[Zembrik comments\]$')
echo "comments container $browser: $(xdotool getwindowname "$browser")"
sleep 1 # the fault showed a moment after the page: nothing to wait for but time

fail() { echo "FAIL: $*"; exit 1; }
[[ $(xdotool search --onlyvisible --name '^Zembrik Comments' | wc -l) == 1 ]] \
    || fail "more than one container window"
xdotool search --onlyvisible --name '^Zembrik Comments' | grep -qx "$browser" \
    || fail "the container's X window was replaced"
state=$(xprop -id "$browser" _NET_WM_STATE)
echo "$state"
[[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] \
    || fail "not maximised"
# Its size is the window manager's doing once the state is set; shown, not checked: under heavy
# load openbox has been seen to keep a window that Qt shows maximised at its restored size.
eval "$(xdotool getwindowgeometry --shell "$browser")"
echo "geometry ${WIDTH}x${HEIGHT}"
kill -0 "$game"
echo "maximised and kept"

port=
for ((i = 0; i < 100; ++i)); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server")
    [[ -n $port ]] && break
    sleep 0.1
done
[[ -n $port ]] || fail "the page server did not start"
for page in A B; do
    xdotool key alt+a ctrl+a
    xdotool type "http://127.0.0.1:$port/${page,,}.html"
    xdotool key Return
    await_window 30 "^Zembrik Comments - \\[Page $page\\]\$" >/dev/null
done

# Every title the program gave the container's window, from the first of its own on (until
# then the toolkit names a new native window after the program).
printf -v id '0x%08x' "$browser"
grep -a "ChangeProperty .* window=$id property=[^ ]*(\"_NET_WM_NAME\")" "$work/x11" |
    sed 's/.* data=//; s/;.*//; s/0x/\\x/g; s/,//g' | while read -r bytes; do
    printf '%b\n' "$bytes"
done | sed -n '/^Zembrik Comments/,$p' >"$work/shown"
echo "titles shown:"
cat "$work/shown"
designed='Zembrik Comments( - \[(Email me your comments|Zembrik comments|Working\.\.\.|Page A|Page B)\])?'
[[ -s $work/shown ]] || fail "no title recorded"
! grep -Evx "$designed" "$work/shown" || fail "a title not of the designed form"
grep -qx 'Zembrik Comments - \[Working\.\.\.\]' "$work/shown" || fail "the loads went unseen"
echo "every title was the caption alone"
