#!/usr/bin/env bash
# Runs a command as a client of a Wayland compositor with a seat of its own: a headless sway,
# ended with the command whichever way the command ends. Sway takes no devices of the machine;
# the seat gets its pointer and keyboard from clients (the tests' seat input). Sway refuses to
# run as root, so under root it runs as nobody, in a runtime folder of its own that only it and
# root can enter; the command gets another runtime folder, and reaches the compositor by the
# full paths of its sockets. Exits with the command's status.
#   on_sway.sh COMMAND [ARGUMENTS...]
# The command finds: WAYLAND_DISPLAY (a full path), SWAYSOCK (for swaymsg), QT_QPA_PLATFORM
# (wayland), XDG_RUNTIME_DIR (its own), and no DISPLAY.
set -euo pipefail
# shellcheck source=wrapper.sh
source "$(dirname "$0")/wrapper.sh"

mkdir -m 700 "$work/sway" "$work/client"
wrapper_as_nobody "$work/sway"
# One output of the size the X tests' screen has; no X server; windows that ask for activation
# with a token from the person's input are focused, as a desktop does.
cat >"$work/config" <<'EOF'
xwayland disable
output HEADLESS-1 resolution 1024x768 position 0 0
focus_on_window_activation focus
focus_follows_mouse no
EOF

env -i PATH="$PATH" HOME="$work/sway" XDG_RUNTIME_DIR="$work/sway" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${server_as[@]}" sway --config "$work/config" >"$work/log" 2>&1 &
sway=$!
wrapper_started $sway

# Ready once both sockets are there and the compositor answers on its own.
ipc="" display=""
sway_ready() {
    ipc=$(compgen -G "$work/sway/sway-ipc.*.sock" || true)
    display=$(compgen -G "$work/sway/wayland-[0-9]" || true)
    [[ -n $ipc && -n $display ]] && SWAYSOCK=$ipc swaymsg -t get_version >/dev/null 2>&1
}
wrapper_await $sway sway sway_ready

export WAYLAND_DISPLAY=$display SWAYSOCK=$ipc XDG_RUNTIME_DIR=$work/client QT_QPA_PLATFORM=wayland
unset DISPLAY WAYLAND_SOCKET

wrapper_said() {
    echo "on_sway: sway said:"
    tail -20 "$work/log"
}
wrapper_run "$@"
