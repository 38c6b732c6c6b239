#!/usr/bin/env bash
# Runs a command on X (a private Xvfb, on_xvfb.sh) with a window manager (openbox), which keeps
# or drops window-manager state such as maximised, ended with the command whichever way the
# command ends. The command gets the X11 platform. Exits with the command's status.
#   on_openbox.sh COMMAND [ARGUMENTS...]
set -euo pipefail
if [[ -z ${ZEMBRIK_PRIVATE_X:-} ]]; then
    exec "$(dirname "$0")/on_xvfb.sh" "$0" "$@"
fi
# shellcheck source=wrapper.sh
source "$(dirname "$0")/wrapper.sh"

openbox >"$work/log" 2>&1 &
openbox=$!
wrapper_started $openbox
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wrapper_await $openbox openbox wm_running

export QT_QPA_PLATFORM=xcb
wrapper_run "$@"
