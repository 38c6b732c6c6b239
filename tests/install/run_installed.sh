#!/usr/bin/env bash
# Installs into a fresh prefix, then starts the installed program in a real X server and drives
# it as a person would: its window shows, Help > About... opens the dialog, and the dialog's
# link opens the comments browser from the module installed beside it.
#   run_installed.sh BUILD_DIR
set -euo pipefail
if [[ -z ${ZEMBRIK_UNDER_XVFB:-} ]]; then
    export ZEMBRIK_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
prefix=$(mktemp -d)
cmake --install "$1" --prefix "$prefix" >/dev/null
export QT_QPA_PLATFORM=xcb
# The test may run as root, where the web engine's sandbox refuses to start.
export QTWEBENGINE_DISABLE_SANDBOX=1
"$prefix/bin/zembrik" >"$prefix/log" 2>&1 &
game=$!
trap 'kill $game 2>/dev/null; rm -rf "$prefix"' EXIT

window=$(timeout 20 xdotool search --sync --name '^Zembrik$' | head -1)
echo "game window $window"
# The Help menu's title sits right of File in the menu bar; A chooses About....
xdotool mousemove --window "$window" 58 9 click 1
sleep 0.5
xdotool key a
about=$(timeout 20 xdotool search --sync --name '^About Zembrik$' | head -1)
echo "about dialog $about"
# The comments address: Label1, centred on 3067, 2287 twips.
xdotool mousemove --window "$about" 204 152 click 1
browser=$(timeout 60 xdotool search --sync --name '^Zembrik Comments' | head -1)
echo "comments browser $browser: $(xdotool getwindowname "$browser")"
kill -0 $game
