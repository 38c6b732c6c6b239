#!/usr/bin/env bash
# Runs a command on X (a private Xvfb) with a window manager (openbox), which keeps or drops
# window-manager state such as maximised. The command gets the X11 platform.
#   under_openbox.sh COMMAND [ARGS...]
set -euo pipefail
if [[ -z ${ZEMBRIK_PRIVATE_X:-} ]]; then
    exec "$(dirname "$0")/../../support/on_xvfb.sh" "$0" "$@"
fi
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
export QT_QPA_PLATFORM=xcb
"$@"
