#!/usr/bin/env bash
# Installs what is missing, builds the game and its comments browser program (nothing of the
# tests or benchmarks) and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target zembrik zembrik-browser
exec build/dev/zembrik
