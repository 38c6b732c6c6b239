#!/usr/bin/env bash
# Runs a command as a client of a real Wayland compositor: a headless weston of its own, in a
# private runtime folder, with Qt's Wayland platform plugin. Exits with the command's status.
#   on_weston.sh COMMAND [ARGUMENTS...]
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
trap '{ [[ -z $weston_pid ]] || kill $weston_pid; } 2>/dev/null; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
socket=wayland-zembrik
weston --backend=headless-backend.so --socket=$socket --width=1024 --height=768 --idle-time=0 \
    --no-config --log="$runtime/weston.log" &
weston_pid=$!
for ((i = 0; i < 100; ++i)); do
    [[ -S $runtime/$socket ]] && break
    kill -0 $weston_pid 2>/dev/null || { cat "$runtime/weston.log"; exit 1; }
    sleep 0.1
done
[[ -S $runtime/$socket ]] || { echo "weston did not start"; cat "$runtime/weston.log"; exit 1; }
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
unset DISPLAY
status=0
"$@" || status=$?
exit $status
