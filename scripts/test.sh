#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: in the normal build; in a build
# without Qt, with clang, of the engine and the registry reader, whose fuzz target runs for a
# bounded time (libFuzzer); in the Windows build of the parts without Qt, under Wine (when
# MinGW-w64 and Wine are there); and in the build with AddressSanitizer and
# UndefinedBehaviorSanitizer. The last lines are ctest's.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

presets=(dev fuzz asan)
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then
    presets+=(windows-cross)
fi

for preset in "${presets[@]}"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

ctest --preset dev
ctest --preset fuzz
if [[ " ${presets[*]} " == *" windows-cross "* ]]; then
    ctest --preset windows-cross
fi
ctest --preset asan
