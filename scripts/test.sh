#!/usr/bin/env bash
# Installs what is missing, builds the release build (it has no tests), then builds and runs
# every test: in the normal build; in a build without Qt, with clang, of the engine and the
# registry reader, whose fuzz target runs for a bounded time (libFuzzer); in the Windows build of
# the parts without Qt, under Wine (when MinGW-w64 and Wine are there); and in the build with
# AddressSanitizer and UndefinedBehaviorSanitizer. The last lines are ctest's.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

# The release build holds no tests, but it is the one that the README installs and packages from,
# and GCC warns at its -O3 where it does not at -O2; so it is built, with warnings as errors.
presets=(dev release fuzz asan)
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
