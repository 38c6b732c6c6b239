#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the normal build and in
# the build with AddressSanitizer and UndefinedBehaviorSanitizer. The last lines are ctest's.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

for preset in dev asan; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

ctest --preset dev
ctest --preset asan
