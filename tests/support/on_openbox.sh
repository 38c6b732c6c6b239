#!/usr/bin/env bash
# Runs a command on X (a private Xvfb) with a window manager (openbox), which keeps or drops
# window-manager state such as maximised. The command gets the X11 platform.
#   on_openbox.sh COMMAND [ARGS...]
set -euo pipefail
if [[ -z ${ZEMBRIK_PRIVATE_X:-} ]]; then
    exec "$(dirname "$0")/on_xvfb.sh" "$0" "$@"
fi
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
started=
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { started=1; break; }
    sleep 0.1
done
[[ -n $started ]] || { echo "on_openbox: openbox did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
"$@"
