#!/usr/bin/env bash
# The built program in a real X server with a window manager (openbox), driven as a person
# would: Help > About..., then the comments link. The comments container must map maximised
# and stay so, in the same X window, once the page has loaded; its title shows the page's.
#   container_x11.sh BUILD_DIR
set -euo pipefail
if [[ -z ${ZEMBRIK_UNDER_XVFB:-} ]]; then
    export ZEMBRIK_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $game 2>/dev/null || true' EXIT
game=
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
export QT_QPA_PLATFORM=xcb
"$1/zembrik" >/dev/null 2>&1 &
game=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zembrik$' | head -1)
# The Help menu's title sits right of File in the menu bar; A chooses About....
xdotool mousemove --window "$window" 58 9 click 1
sleep 0.5
xdotool key a
about=$(timeout 20 xdotool search --sync --onlyvisible --name '^About Zembrik$' | head -1)
# The comments address: Label1, centred on 3067, 2287 twips.
xdotool mousemove --window "$about" 204 152 click 1
browser=$(timeout 60 xdotool search --sync --onlyvisible \
    --name '^Zembrik Comments - \[Zembrik comments\]$' | head -1)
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
eval "$(xdotool getwindowgeometry --shell "$browser")"
echo "geometry ${WIDTH}x${HEIGHT}"
((WIDTH == 1024 && HEIGHT > 600)) || fail "not the screen's size"
kill -0 "$game"
echo "maximised and kept"
