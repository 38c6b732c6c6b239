#!/usr/bin/env bash
# Runs a command as a client of GNOME's compositor, mutter, headless, with a session bus of its
# own, ended with the command whichever way the command ends. Mutter takes no devices of the
# machine; the person's pointer and keyboard come from its remote-desktop service on that bus
# (org.gnome.Mutter.RemoteDesktop), the one GNOME's remote-desktop tools drive it through. The
# bus has the accessibility bus turned on, as it is with a screen reader running. Under root,
# mutter runs as nobody, in a runtime folder of its own that only it and root can enter; the
# command gets another runtime folder, and reaches the compositor by the full path of its socket.
# Exits with the command's status.
#   on_mutter.sh COMMAND [ARGUMENTS...]
# The command finds: WAYLAND_DISPLAY (a full path), DBUS_SESSION_BUS_ADDRESS, QT_QPA_PLATFORM
# (wayland), XDG_RUNTIME_DIR (its own), MUTTER_LOG (what mutter says of focus, attention and each
# frame it draws), and no DISPLAY.
set -euo pipefail
# shellcheck source=wrapper.sh
source "$(dirname "$0")/wrapper.sh"

mkdir -m 700 "$work/mutter" "$work/client" "$work/home"
mkdir -p "$work/mutter/config/glib-2.0/settings"

# Mutter reads its settings from a file of its own rather than the person's: GNOME's defaults,
# but for one that GNOME's Tweaks offers. New windows open in the middle of the screen, where a
# test knows to find them: a client on Wayland is not told where the compositor put it.
cat >"$work/mutter/config/glib-2.0/settings/keyfile" <<'EOF'
[org/gnome/mutter]
center-new-windows=true
EOF
wrapper_as_nobody "$work/mutter"
allow=
if ((${#server_as[@]})); then allow='<allow user="nobody"/>'; fi

# The session bus belongs to the command's side; the compositor joins it. Services it starts
# (the accessibility bus) keep their sockets in the command's runtime folder.
cat >"$work/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default">$allow</policy>
</busconfig>
EOF
mkfifo "$work/address"
env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/client" \
    dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 \
    3>"$work/address" >"$work/log" 2>&1 &
wrapper_started $!
address=
read -r -t 30 address <"$work/address" || true
[[ $address == unix:* ]] || wrapper_fail "the session bus did not start"

# Mutter's options differ between releases: take the headless ones that this one has. Windows
# appear and go without mutter's animations: a window being animated is drawn, and takes clicks,
# scaled.
options=(--headless --virtual-monitor 1024x768)
help=$(mutter --help 2>&1 || true)
for option in --wayland --no-x11; do
    [[ $help == *"$option "* ]] && options+=("$option")
done
env -i PATH="$PATH" HOME="$work/mutter" XDG_RUNTIME_DIR="$work/mutter" \
    XDG_CONFIG_HOME="$work/mutter/config" GSETTINGS_BACKEND=keyfile \
    DBUS_SESSION_BUS_ADDRESS="$address" MUTTER_DEBUG=focus,window-ops,backend \
    MUTTER_DEBUG_DISABLE_ANIMATIONS=1 \
    "${server_as[@]}" mutter "${options[@]}" >>"$work/log" 2>&1 &
mutter=$!
wrapper_started $mutter

# Ready once its socket is there and its remote-desktop service answers on the bus.
export DBUS_SESSION_BUS_ADDRESS=$address
display=
mutter_ready() {
    display=$(compgen -G "$work/mutter/wayland-[0-9]" || true)
    [[ -n $display ]] && gdbus call --session --dest org.freedesktop.DBus \
        --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner \
        org.gnome.Mutter.RemoteDesktop 2>/dev/null | grep -q true
}
wrapper_await $mutter mutter mutter_ready

# The accessibility bus starts on demand; its IsEnabled is what the toolkits look at.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null \
    || wrapper_fail "no accessibility bus"

export WAYLAND_DISPLAY=$display XDG_RUNTIME_DIR=$work/client QT_QPA_PLATFORM=wayland
export MUTTER_LOG=$work/log
# Qt's own plain title bar on every Qt release: Qt 6.8 draws another where the desktop says it
# is GNOME, and the person's desktop is not this one.
export QT_WAYLAND_DECORATION=bradient
unset DISPLAY WAYLAND_SOCKET XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP

wrapper_said() {
    echo "on_mutter: mutter said:"
    grep -v ': \(FOCUS\|WINDOW_OPS\|BACKEND\):' "$work/log" | tail -20
}
wrapper_run "$@"
