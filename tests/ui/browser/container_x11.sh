#!/usr/bin/env bash
# The built program in a real X server with a window manager (openbox), driven as a person
# would: Help > About..., then the comments link. The comments container must map maximised
# and stay so, in the same X window, once the page has loaded; its title shows the page's.
#   under_openbox.sh container_x11.sh BUILD_DIR
set -euo pipefail
# Run by under_openbox.sh, which gives it the X server and the window manager.
log=$(mktemp)
game=
trap 'kill $game 2>/dev/null || true; rm -f "$log"' EXIT
"$1/zembrik" >"$log" 2>&1 &
game=$!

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
