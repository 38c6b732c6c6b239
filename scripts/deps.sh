#!/usr/bin/env bash
# Installs the Debian packages that building and testing Zembrik need, and nothing else.
# When every package is already there it does nothing, so it is safe to run again.
set -euo pipefail

packages=(
    # toolchain
    cmake ninja-build g++ clang libclang-rt-dev pkg-config
    # libraries
    qt6-base-dev libxcb1-dev libwayland-dev wayland-protocols qt6-wayland qt6-webengine-dev qt6-svg-dev
    libcanberra-dev libgl-dev
    # the GL driver that the comments browser loads, and what its benchmarks watch windows with
    libgl1-mesa-dri libxcb-damage0-dev libxcb-xtest0-dev
    # tests and benchmarks
    libgtest-dev libbenchmark-dev xvfb xauth xdotool time fonts-liberation weston
    # a Wayland compositor with a seat, and a client of ours that drives it
    sway grim libxkbcommon-dev wayland-utils
    # GNOME's compositor, headless, driven through its remote-desktop service on a session bus
    mutter
    # window-manager hints and the accessibility bus, seen as a desktop sees them
    openbox x11-utils xtrace at-spi2-core dbus libglib2.0-bin python3-pyatspi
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
