#!/usr/bin/env bash
# Runs a command as a client of a real Wayland compositor: a headless weston of its own, in a
# private runtime folder, with Qt's Wayland platform plugin, ended with the command whichever way
# the command ends. Headless weston has no seat: no window is ever activated or given the
# keyboard, and a test that needs either says so and skips (tests/support/keyboardfocus.h).
# Exits with the command's status.
#   on_weston.sh COMMAND [ARGUMENTS...]
set -euo pipefail
# shellcheck source=wrapper.sh
source "$(dirname "$0")/wrapper.sh"

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
socket=wayland-zembrik
weston --backend=headless-backend.so --socket=$socket --width=1024 --height=768 --idle-time=0 \
    --no-config --log="$work/log" &
weston=$!
wrapper_started $weston
wrapper_await $weston weston test -S "$XDG_RUNTIME_DIR/$socket"

export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
unset DISPLAY
wrapper_run "$@"
