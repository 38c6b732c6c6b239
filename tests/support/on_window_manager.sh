#!/usr/bin/env bash
# Runs a command on X (a private Xvfb, on_xvfb.sh) under the window manager of one of Debian's
# X11 desktops, started standalone as its desktop's session would start it, and ended with the
# command whichever way the command ends: openbox (LXDE's and LXQt's), xfwm4 (Xfce's), marco
# (MATE's), muffin (Cinnamon's) or kwin_x11 (KDE Plasma's on X11). The window manager and the
# command share a session bus, a home, and configuration, cache and runtime folders of their own,
# so that nothing is read from or written to the person's (xfwm4 and KWin write their settings
# on first start). The command gets the X11 platform, and ZEMBRIK_WINDOW_MANAGER names the window
# manager. Exits with the command's status.
#   on_window_manager.sh [-s WIDTHxHEIGHTxDEPTH] WINDOW_MANAGER COMMAND [ARGUMENTS...]
set -euo pipefail
if [[ -z ${ZEMBRIK_PRIVATE_X:-} ]]; then
    screen=()
    if [[ ${1:-} == -s ]]; then
        screen=(-s "$2")
        shift 2
    fi
    exec "$(dirname "$0")/on_xvfb.sh" "${screen[@]}" "$0" "$@"
fi
(($# >= 2)) || { echo "usage: $0 [-s WxHxD] WINDOW_MANAGER COMMAND [ARGUMENTS...]" >&2; exit 2; }
manager=$1
shift
# shellcheck source=wrapper.sh
source "$(dirname "$0")/wrapper.sh"

# Each as its desktop's session starts it, less what a session manager or compositing needs.
case $manager in
openbox) start=(openbox --sm-disable) ;;
xfwm4) start=(xfwm4 --compositor=off) ;;
marco) start=(marco --no-composite --sm-disable) ;;
muffin) start=(muffin --x11 --sm-disable --replace) ;;
kwin_x11) start=(env KWIN_COMPOSE=N kwin_x11 --replace) ;;
*) wrapper_fail "no window manager named $manager: openbox, xfwm4, marco, muffin or kwin_x11" ;;
esac

mkdir -m 700 "$work/home" "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
wrapper_kde_settings "$XDG_CONFIG_HOME"
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP SESSION_MANAGER

mkfifo "$work/address"
dbus-daemon --session --nofork --print-address=3 3>"$work/address" >"$work/log" 2>&1 &
bus=$!
wrapper_started $bus
# What the bus starts on demand (xfwm4's settings store, the accessibility bus) writes into the
# home, and the bus leaves it to itself: it is found by that home, ended and waited for before
# the home is removed. The window manager goes first: xfwm4 saves its settings as it ends.
bus_services_stop() {
    local environ pid services=()
    if [[ -n ${manager_pid:-} ]]; then
        kill "$manager_pid" 2>/dev/null || true
        wait "$manager_pid" 2>/dev/null || true
    fi
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [[ $pid != "$bus" ]] || continue
        if grep -qzx "HOME=$HOME" "$environ" 2>/dev/null; then services+=("$pid"); fi
    done
    ((${#services[@]} > 0)) || return 0
    kill "${services[@]}" 2>/dev/null || true
    for pid in "${services[@]}"; do
        for _ in {1..50}; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
}
trap 'bus_services_stop; wrapper_stop' EXIT
address=
read -r -t 30 address <"$work/address" || true
[[ $address == unix:* ]] || wrapper_fail "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS=$address

"${start[@]}" >>"$work/log" 2>&1 &
manager_pid=$!
wrapper_started $manager_pid
# Managing windows once it names itself on the root window, through a window of its own.
wm_running() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -Eo '0x[0-9a-f]+$') &&
        xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$check"
}
wrapper_await $manager_pid "$manager" wm_running

export QT_QPA_PLATFORM=xcb ZEMBRIK_WINDOW_MANAGER=$manager
wrapper_said() {
    echo "on_window_manager: $manager said:"
    tail -20 "$work/log"
}
wrapper_run "$@"
