#!/usr/bin/env bash
# The real program, started as a desktop starts it: once its window shows, no GL driver is
# loaded into it. Qt loads one at start only when asked to share OpenGL contexts from the start.
#   no_gl_at_start.sh PROGRAM
set -euo pipefail
if [[ -z ${ZEMBRIK_PRIVATE_X:-} ]]; then
    exec "$(dirname "$0")/../support/on_xvfb.sh" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
"$1" 2>"${TMPDIR:-/tmp}/zembrik-start.$$" &
game=$!
trap 'kill $game 2>/dev/null; rm -f "${TMPDIR:-/tmp}/zembrik-start.$$"' EXIT
timeout 20 xdotool search --sync --onlyvisible --pid $game --name '^Zembrik$' >/dev/null
sleep 0.5 # the first frame is drawn
drivers=$(grep -E '_dri\.so|libGLX_mesa|libEGL_mesa|libgallium' /proc/$game/maps || true)
if [[ -n $drivers ]]; then
    echo "a GL driver is loaded at start:"
    awk '{print $6}' <<<"$drivers" | sort -u
    exit 1
fi
if grep -iE 'opengl|webengine' "${TMPDIR:-/tmp}/zembrik-start.$$"; then
    echo "the program warned at start"
    exit 1
fi
echo "no GL driver at start"
