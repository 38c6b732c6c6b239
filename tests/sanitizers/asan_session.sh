#!/usr/bin/env bash
# A whole session of the sanitizer build of the program, as a person has it: the game window
# opens, Help > About... opens the dialog, its link opens the comments browser, and then every
# window is closed with the window manager's close command, the browser first. The program must
# end by itself with status 0 and no sanitizer report.
#   asan_session.sh PROGRAM
set -euo pipefail
if [[ -z ${ZEMBRIK_PRIVATE_X:-} ]]; then
    exec "$(dirname "$0")/../support/on_xvfb.sh" "$0" "$@"
fi
work=$(mktemp -d)
game=
wm=
trap '{ [[ -z $game ]] || kill $game; [[ -z $wm ]] || kill $wm; } 2>/dev/null; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
# The test may run as root, where the web engine's sandbox refuses to start.
export QTWEBENGINE_DISABLE_SANDBOX=1

openbox --config-file /dev/null >/dev/null 2>&1 &
wm=$!
for ((i = 0; i < 50; ++i)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.2
done

"$1" >"$work/log" 2>&1 &
game=$!

named() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
# shellcheck source=../support/desktop.sh
source "$(dirname "$0")/../support/desktop.sh"
on_missing_window() { cat "$work/log"; }
gone() {
    for ((i = 0; i < 600; ++i)); do
        [[ -z $(named "$1") ]] && { kill -0 $game 2>/dev/null || ended; return; }
        sleep 0.2
    done
    echo "window $1 stayed" >&2
    exit 1
}
ended() {
    echo "the program ended early"
    cat "$work/log"
    exit 1
}
close() {
    kill -0 $game 2>/dev/null || ended
    xdotool windowactivate --sync "$1" key --clearmodifiers alt+F4
}

window=$(await_window 60 '^Zembrik$')
echo "game window $window"
xdotool windowactivate --sync "$window"
about=$(open_about "$window")
echo "about dialog $about"
click_comments_link "$about"
browser=$(await_window 120 '^Zembrik Comments')
echo "comments browser $browser: $(xdotool getwindowname "$browser")"
sleep 3 # let the page settle; nothing is checked on it here

# Found again: the web view may have had the window's native window made anew for OpenGL.
close "$(await_window 10 '^Zembrik Comments')"
gone '^Zembrik Comments'
close "$about"
gone '^About Zembrik$'
close "$window"
status=0
timeout 300 tail --pid=$game -f /dev/null || { echo "the program did not end"; exit 1; }
wait $game || status=$?
game=
echo "program ended with status $status"
if ((status != 0)) || grep -q 'Sanitizer' "$work/log"; then
    cat "$work/log"
    exit 1
fi
