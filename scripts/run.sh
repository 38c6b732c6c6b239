#!/usr/bin/env bash
# Installs what building and playing need, builds the game and its comments browser program in
# the release build (no tests, no benchmarks) and starts the game.
#   scripts/run.sh [--build-only]
# With --build-only it stops once both programs are built.
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
'' | --build-only) ;;
*) echo "usage: scripts/run.sh [--build-only]" >&2; exit 2 ;;
esac

scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target zembrik zembrik-browser
[[ ${1:-} == --build-only ]] || exec build/release/zembrik
