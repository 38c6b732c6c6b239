#!/usr/bin/env bash
# Installs what is missing, builds the release build (it has no tests), then builds and runs
# every test: in the normal build; in a build without Qt, with clang, of the engine and the
# registry reader, whose fuzz target runs for a bounded time (libFuzzer); in the Windows build,
# under Wine (when MinGW-w64 and Wine are there): of the whole game where Qt for Windows has been
# built from this release's own source, otherwise of the parts without Qt; and in the build with
# AddressSanitizer and UndefinedBehaviorSanitizer. The last lines are ctest's.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

# The release build holds no tests, but it is the one that the README installs and packages from,
# and GCC warns at its -O3 where it does not at -O2; so it is built, with warnings as errors.
presets=(dev release fuzz asan)
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then
    # The whole game for Windows, where Qt for Windows has been built (scripts/qt-windows.sh,
    # once: it takes longer than the rest of this command); otherwise the parts without Qt.
    if ZEMBRIK_QT_WINDOWS=$(scripts/qt-windows.sh --cached 2>/dev/null); then
        export ZEMBRIK_QT_WINDOWS
        presets+=(windows)
    else
        presets+=(windows-cross)
    fi
fi

for preset in "${presets[@]}"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

ctest --preset dev
ctest --preset fuzz
for preset in windows windows-cross; do
    if [[ " ${presets[*]} " == *" $preset "* ]]; then
        ctest --preset "$preset"
    fi
done
ctest --preset asan
