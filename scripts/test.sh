#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: in the normal build; in a build
# without Qt, with clang, of the engine and the registry reader, whose fuzz target runs for a
# bounded time (libFuzzer); and in the build with AddressSanitizer and UndefinedBehaviorSanitizer.
# The last lines are ctest's.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

for preset in dev fuzz asan; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

ctest --preset dev
ctest --preset fuzz
ctest --preset asan
