#!/usr/bin/env bash
# Runs a command as a client of KDE's compositor, KWin, headless, with a session bus of its own,
# ended with the command whichever way the command ends. KWin takes no devices of the machine;
# the person's pointer and keyboard come from clients, through its fake-input protocol, and the
# windows are read through the protocol Plasma's task bar uses; KWin offers both to any client
# only with its permission checks off. Windows get Plasma's own title bars (Breeze). KWin 5
# draws into memory and hands out the screen over D-Bus; KWin 6 without a GPU has no way to hand
# it out, so it runs in a window of a private X server, whose screen is the output. KWin runs as
# root under root, as Plasma's does not, but it needs nothing of root's: its runtime folder and
# its home are its own.
#   on_kwin.sh COMMAND [ARGUMENTS...]
# The command finds: WAYLAND_DISPLAY (a full path), DBUS_SESSION_BUS_ADDRESS, QT_QPA_PLATFORM
# (wayland), XDG_RUNTIME_DIR (its own), KWIN_LOG (what KWin says, activation refusals included),
# KWIN_SCREEN (on KWin 6: the X display showing the output, with XAUTHORITY), and no DISPLAY.
set -euo pipefail
source "$(dirname "$0")/wrapper.sh"

mkdir -m 700 "$work/kwin" "$work/client" "$work/home"
mkdir -p "$work/home/.config"
wrapper_kde_settings "$work/home/.config"

# The session bus belongs to the command's side; the compositor joins it.
mkfifo "$work/address"
env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/client" \
    dbus-daemon --session --nofork --print-address=3 3>"$work/address" >"$work/log" 2>&1 &
wrapper_started $!
address=
read -r -t 30 address <"$work/address" || true
[[ $address == unix:* ]] || wrapper_fail "the session bus did not start"

# Debian 12's kwin_wayland carries the file capability cap_sys_resource, and where this process
# may not hold it (a container) the kernel refuses to run it. A copy has no capability.
cp /usr/bin/kwin_wayland "$work/kwin_wayland"
version=$("$work/kwin_wayland" --version 2>/dev/null | sed -n 's/^kwin \([0-9]*\)\..*/\1/p')
[[ -n $version ]] || wrapper_fail "kwin_wayland did not say its version"

backend=(--virtual)
screen=()
if ((version >= 6)); then
    # The X server's own cookie, and a free display number it reports once it takes clients.
    cookie=$(mcookie)
    touch "$work/xauthority"
    xauth -q -f "$work/xauthority" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
    mkfifo "$work/displayfd"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -auth "$work/xauthority" \
        3>"$work/displayfd" >>"$work/log" 2>&1 &
    wrapper_started $!
    number=
    read -r -t 60 number <"$work/displayfd" || true
    [[ $number =~ ^[0-9]+$ ]] || wrapper_fail "the X server did not start"
    xauth -q -f "$work/xauthority" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie"
    backend=(--x11-display ":$number")
    screen=(DISPLAY=":$number" XAUTHORITY="$work/xauthority")
fi

# What KWin's scripts print goes to the log too: a test asks KWin through a script what no
# protocol tells a client. So does why it refuses to activate a window, which KWin 6 says only
# among its debugging notes.
env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/kwin" \
    DBUS_SESSION_BUS_ADDRESS="$address" "${screen[@]}" \
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
    QT_LOGGING_RULES='kwin_scripting.debug=true;kwin_core.debug=true' \
    "$work/kwin_wayland" "${backend[@]}" --width 1024 --height 768 --socket wayland-0 \
    --no-lockscreen --no-global-shortcuts >>"$work/log" 2>&1 &
kwin=$!
wrapper_started $kwin

# Ready once its socket is there and it answers on the bus.
export DBUS_SESSION_BUS_ADDRESS=$address
kwin_ready() {
    [[ -S $work/kwin/wayland-0 ]] && gdbus call --session --dest org.kde.KWin \
        --object-path /KWin --method org.kde.KWin.currentDesktop >/dev/null 2>&1
}
wrapper_await $kwin kwin kwin_ready

export WAYLAND_DISPLAY=$work/kwin/wayland-0 XDG_RUNTIME_DIR=$work/client QT_QPA_PLATFORM=wayland
export KWIN_LOG=$work/log
if ((version >= 6)); then
    export KWIN_SCREEN=:$number XAUTHORITY=$work/xauthority
else
    unset KWIN_SCREEN
fi
unset DISPLAY WAYLAND_SOCKET XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP

wrapper_said() {
    echo "on_kwin: kwin said:"
    tail -20 "$work/log"
}
wrapper_run "$@"
