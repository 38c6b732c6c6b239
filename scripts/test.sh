#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: in the normal build, in the build
# with AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets (clang's libFuzzer,
# under both sanitizers, for a bounded time). The last lines are ctest's.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

for preset in dev fuzz asan; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

ctest --preset dev
ctest --preset fuzz -L fuzz
ctest --preset asan
