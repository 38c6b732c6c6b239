#!/usr/bin/env bash
# Installs the Debian packages Zembrik needs, and nothing else:
#   scripts/deps.sh           what building and playing need (the release build, scripts/run.sh)
#   scripts/deps.sh --tests   that, and everything the tests, benchmarks and packages need
# When every package is already there it does nothing, so it is safe to run again.
set -euo pipefail

play=(
    # toolchain
    cmake ninja-build g++ pkgconf
    # the game: Qt Widgets with its X11 and Wayland platforms, the X11 and Wayland calls that
    # bring the comments browser forward, and the desktop's event sounds (only the header is
    # built against; the library is opened at the first beep)
    qt6-base-dev qt6-qpa-plugins qt6-wayland libxcb1-dev libwayland-dev wayland-protocols
    libcanberra-dev
    # the comments browser, and the GL driver that its web engine loads
    qt6-webengine-dev qt6-svg-dev libgl-dev libgl1-mesa-dri
    # fonts: the one Debian's desktops draw in, and the stand-in for the design's Times New Roman
    # (with Liberation alone, fontconfig answers sans-serif with a monospaced face)
    fonts-dejavu-core fonts-liberation
)
# KDE's KWindowSystem asks for the activation token that names the clicked window; Debian 12 has
# it for Qt 5 only.
. /etc/os-release
[[ ${VERSION_CODENAME:-} == bookworm ]] || play+=(libkf6windowsystem-dev)

tests=(
    # the fuzz build, and the house rules (over the files git tracks)
    clang libclang-rt-dev clang-format shellcheck git
    # tests and benchmarks, and what the benchmarks watch windows with
    libgtest-dev libbenchmark-dev libxcb-damage0-dev libxcb-xtest0-dev
    xvfb xauth xdotool time weston
    # a Wayland compositor with a seat, and a client of ours that drives it
    sway grim libxkbcommon-dev wayland-utils
    # GNOME's compositor, headless, driven through its remote-desktop service on a session bus
    mutter
    # KDE Plasma's compositor, headless, with Plasma's title bars, and the protocols of its seat
    # and task bar that the tests drive and read it through
    kwin-wayland kwin-style-breeze plasma-wayland-protocols
    # window-manager hints and the accessibility bus, seen as a desktop sees them, and the
    # window manager's own close request (a title bar's close box), asked for with wmctrl
    openbox x11-utils xtrace at-spi2-core dbus libglib2.0-bin python3-pyatspi wmctrl
    # the window managers of Debian's other X11 desktops: Xfce's, MATE's, Cinnamon's, KDE's;
    # marco and muffin abort without the settings schemas of their desktops' settings daemons
    xfwm4 marco mate-settings-daemon-common muffin cinnamon-settings-daemon kwin-x11
    # the sound path of Debian's default desktop, which the bell takes: PipeWire's ALSA plugin
    pipewire-alsa
    # installing and packaging
    desktop-file-utils appstream dpkg-dev file lintian man-db
    # building the packages again, later, and telling two builds apart where they differ
    faketime diffoscope
    # the Windows build of the parts without Qt, tested under Wine
    binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix googletest
    wine wine64
    # what the Windows game under Wine shows, read back from the X server
    x11-apps
    # the Windows installer
    nsis
)

# On Debian 13 fonts-liberation recommends its narrow sans, which apt then installs with the game's
# package; the package's font test sets up what apt installs.
[[ ${VERSION_CODENAME:-} == bookworm ]] || tests+=(fonts-liberation-sans-narrow)

packages=("${play[@]}")
case ${1:-} in
'') ;;
--tests) packages+=("${tests[@]}") ;;
*) echo "usage: scripts/deps.sh [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if ((EUID != 0)); then
    command -v sudo >/dev/null || { echo "deps: need root to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi

echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
