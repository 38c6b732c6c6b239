#!/usr/bin/env bash
# The game window as a window manager sees it, on a real X server: at scale 1 and 2, its size is
# the designed one, it is centred on the screen with its frame within 2 pixels, and it may be
# minimised and closed but neither maximised nor resized. The boxes each window manager draws are
# its own choice, and printed.
#   on_window_manager.sh WINDOW_MANAGER game_window_manager.sh PROGRAM
set -euo pipefail
program=$1
# shellcheck source=../../support/desktop.sh
source "$(dirname "$0")/../../support/desktop.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
prop() { xprop -id "$1" "$2" 2>/dev/null; }
has() { prop "$1" "$2" | grep -q -- "$3"; }
game=
trap '[[ -z $game ]] || kill $game 2>/dev/null || true' EXIT

read -r screen_width screen_height < <(xwininfo -root | awk '/^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print w, h}')
for scale in 1 2; do
    QT_SCALE_FACTOR=$scale "$program" &
    game=$!
    main=$(await_window 20 '^Zembrik$')
    eventually has "$main" _NET_WM_ALLOWED_ACTIONS _NET_WM_ACTION_CLOSE || fail "game window not managed"
    eventually has "$main" _NET_FRAME_EXTENTS CARDINAL || fail "no frame told"
    echo "scale $scale: $(prop "$main" _NET_WM_ALLOWED_ACTIONS)"
    for action in MINIMIZE CLOSE; do
        has "$main" _NET_WM_ALLOWED_ACTIONS "_NET_WM_ACTION_$action\b" ||
            fail "the game window cannot be ${action,,}d"
    done
    for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
        ! has "$main" _NET_WM_ALLOWED_ACTIONS "_NET_WM_ACTION_$action\b" ||
            fail "$ZEMBRIK_WINDOW_MANAGER lets the game window $action"
    done

    # The window itself, and the frame around it: left, right, top, bottom. Twice the centres'
    # distance, so that no half pixel is lost.
    measure() {
        read -r x y width height < <(xwininfo -id "$main" | awk '
            /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
            /^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print x, y, w, h}')
        read -r left right top bottom < <(prop "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
        dx=$((2 * x - 2 * left + left + width + right - screen_width))
        dy=$((2 * y - 2 * top + top + height + bottom - screen_height))
    }
    centred() { measure; ((dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4)); }
    eventually centred || true
    echo "scale $scale: window ${width}x$height at $x,$y; frame $left, $right, $top, $bottom"
    echo "scale $scale: the frame's centre is $((dx / 2)), $((dy / 2)) from the screen's"
    centred || fail "at scale $scale the window with its frame is not centred on the screen"
    # 4215 twips wide, 3750 high under the menu bar, at 96 dots per inch times the scale.
    ((width == 281 * scale)) || fail "the window is $width pixels wide, not $((281 * scale))"
    ((height > 250 * scale && height < 290 * scale)) ||
        fail "the window is $height pixels high: 250 and a menu bar at scale $scale"
    kill $game
    wait $game 2>/dev/null || true
    game=
done
echo "every check held"
