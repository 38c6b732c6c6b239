#!/usr/bin/env bash
# Start-up of the Windows game under Wine against its Windows floor, both run from one folder as a
# player gets it (the game's install with the floor beside it), from process start to the first
# frame drawn into a window, and the peak resident memory by then. The Linux build's window probe
# watches them from outside. Wine's own server is started once and kept, so that the figures are
# the program's, not Wine's start.
#
#   bench/startup_wine.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR [RUNS]
#       e.g. bench/startup_wine.sh build/windows build/dev 15
default_runs=15
if [[ -z ${DISPLAY:-} ]]; then
    exec "$(dirname "$0")/../tests/support/on_xvfb.sh" -s 1280x1024x24 "$0" "$@"
fi
windows_build=$(realpath "$1")
shift
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
cmake --install "$windows_build" --prefix "$work/install" --component game --strip >/dev/null
folder=$(dirname "$(find "$work/install" -name zembrik.exe)")
du -b "$folder"/*.exe "$folder"/*.dll "$folder"/*/*.dll | sort -rn
echo "the game's folder: $(du -sb "$folder" | cut -f1) bytes"
cp "$(find "$windows_build" -name bench_startup_floor.exe | head -1)" "$folder/"
x86_64-w64-mingw32-strip "$folder/bench_startup_floor.exe"

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
wineserver -p # persistent: each run below starts the program, not Wine's server
wine wineboot --init >/dev/null 2>&1

game=() floor=()
"$probe" frame -- wine "$folder/zembrik.exe" >/dev/null # warm the caches
"$probe" frame -- wine "$folder/bench_startup_floor.exe" >/dev/null
for ((i = 0; i < runs; i++)); do
    game+=("$("$probe" frame -- wine "$folder/zembrik.exe")")
    floor+=("$("$probe" frame -- wine "$folder/bench_startup_floor.exe")")
done
summarise "under Wine, medians of $runs runs, start to first frame" zembrik.exe
