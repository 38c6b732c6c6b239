#!/usr/bin/env bash
# Start-up of the real game against its floor: from process start to the first frame drawn into
# its window, and the peak resident memory by then, watched from outside through the X server.
# Runs the two in turn, RUNS times each, and prints the medians and their ratios.
#
#   bench/startup.sh BUILD_DIR [RUNS]        e.g. bench/startup.sh build/bench 15
default_runs=15
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
game=() floor=()
"$probe" frame -- "$build/zembrik" >/dev/null # warm the caches
"$probe" frame -- "$build/bench/bench_startup_floor" >/dev/null
for ((i = 0; i < runs; i++)); do
    game+=("$("$probe" frame -- "$build/zembrik")")
    floor+=("$("$probe" frame -- "$build/bench/bench_startup_floor")")
done
summarise "medians of $runs runs, start to first frame" zembrik
