#!/usr/bin/env bash
# Starts an installed program in a real X server and drives it as a person would: its window
# shows, Help > About... opens the dialog, and the dialog's link opens the comments browser from
# the program installed with it or, where that is not installed, tells the person that the
# browser is unavailable and plays on. File > Exit then ends the program with status 0. Without
# the browser the program writes nothing at all; with it, the web engine (Chromium) writes notes
# of its own, which depend on the graphics at hand and are not checked.
#   run_installed.sh install BUILD_DIR   installs with cmake into a prefix, then moves the tree
#   run_installed.sh deb PACKAGE.deb...  unpacks the packages into an empty root
set -euo pipefail
if [[ -z ${ZEMBRIK_PRIVATE_X:-} ]]; then
    exec "$(dirname "$0")/../support/on_xvfb.sh" "$0" "$@"
fi
work=$(mktemp -d)
trap '{ [[ -z $game ]] || kill $game; } 2>/dev/null; rm -rf "$work"' EXIT
game=
expect=browser
case $1 in
install)
    cmake --install "$2" --prefix "$work/first" >/dev/null
    # The game finds its browser relative to itself, wherever the tree now is.
    mv "$work/first" "$work/moved"
    program=$work/moved/games/zembrik
    ;;
deb)
    shift
    [[ " $* " == *zembrik-browser_* ]] || expect=message
    for deb in "$@"; do dpkg-deb -x "$deb" "$work/root"; done
    program=$work/root/usr/games/zembrik
    ;;
esac
echo "expecting the $expect"

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The test may run as root, where the web engine's sandbox refuses to start.
export QTWEBENGINE_DISABLE_SANDBOX=1
"$program" >"$work/log" 2>&1 &
game=$!

# Windows come and go while xdotool walks the tree, which can fail a search: ask again.
named() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
# shellcheck source=../support/desktop.sh
source "$(dirname "$0")/../support/desktop.sh"
on_missing_window() { echo "the program said:"; tail -20 "$work/log"; echo "on display $DISPLAY"; }
window=$(await_window 20 '^Zembrik$')
echo "game window $window"
about=$(open_about "$window")
echo "about dialog $about"
click_comments_link "$about"
if [[ $expect == browser ]]; then
    browser=$(await_window 60 '^Zembrik Comments')
    echo "comments browser $browser: $(xdotool getwindowname "$browser")"
else
    # The message box has the program's title, beside the game window of the same name.
    for ((i = 0; i < 100; ++i)); do
        box=$(named '^Zembrik$' | grep -vx "$window" | head -1 || true)
        [[ -n $box ]] && break
        sleep 0.2
    done
    [[ -n $box ]] || { echo "no message box"; exit 1; }
    xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG
    echo "message box $box"
    [[ -z $(named '^Zembrik Comments') ]] || { echo "a browser window opened"; exit 1; }
    xdotool windowfocus --sync "$box" key Return
    for ((i = 0; i < 50 && $(named '^Zembrik$' | wc -l) > 1; ++i)); do sleep 0.2; done
    [[ $(named '^Zembrik$') == "$window" ]] || { echo "the message box stayed"; exit 1; }
fi

# File > Exit; on a slow machine the menu may not be up yet when x is pressed: try again.
for ((try = 0; try < 3; ++try)); do
    xdotool windowraise "$window" mousemove --window "$window" 20 9 click 1
    sleep 0.5
    xdotool key x
    timeout 10 tail --pid=$game -f /dev/null && break
done
kill -0 $game 2>/dev/null && { echo "the program did not end"; exit 1; }
status=0
wait $game || status=$?
game=
echo "program ended with status $status"
if [[ $expect == message && -s $work/log ]]; then
    echo "the program wrote:"
    cat "$work/log"
    exit 1
fi
exit $status
