#!/usr/bin/env bash
# Installs what is missing, builds the program and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev

game=build/dev/zembrik
if [[ -x $game ]]; then
    exec "$game"
fi
echo "Built the engine and its tests; the game window comes next, so there is nothing to open yet."
