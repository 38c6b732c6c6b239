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

# The one visible window whose name matches, waited for. A search can fail while another
# window is going away (BadWindow), so it is simply asked again.
find_window() {
    local deadline=$((SECONDS + $1)) id
    while ((SECONDS < deadline)); do
        id=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -1) || true
        [[ -n $id ]] && { echo "$id"; return; }
        sleep 0.1
    done
    echo "FAIL: no window named $2; the program said:" >&2
    grep -v '^js:' "$log" | tail -20 >&2
    return 1
}

window=$(find_window 20 '^Zembrik$')
# The Help menu's title sits right of File in the menu bar; A chooses About....
xdotool mousemove --window "$window" 58 9 click 1
sleep 0.5
xdotool key a
about=$(find_window 20 '^About Zembrik$')
# The comments address: Label1, centred on 3067, 2287 twips.
xdotool mousemove --window "$about" 204 152 click 1
browser=$(find_window 60 '^Zembrik Comments - \[Zembrik comments\]$')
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
