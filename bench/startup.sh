#!/usr/bin/env bash
# Start-up of the real game against its floor: from process start to the first frame drawn into
# its window, and the peak resident memory by then, watched from outside through the X server.
# Runs the two in turn, RUNS times each, and prints the medians and their ratios.
#
#   bench/startup.sh BUILD_DIR [RUNS]        e.g. bench/startup.sh build/release 15
default_runs=15
source "$(dirname "$0")/common.sh"
game=() floor=()
"$probe" frame -- "$build/zembrik" >/dev/null # warm the caches
"$probe" frame -- "$build/bench/bench_startup_floor" >/dev/null
for ((i = 0; i < runs; i++)); do
    game+=("$("$probe" frame -- "$build/zembrik")")
    floor+=("$("$probe" frame -- "$build/bench/bench_startup_floor")")
done
awk -v gs="$(column 1 "${game[@]}")" -v gk="$(column 2 "${game[@]}")" \
    -v fs="$(column 1 "${floor[@]}")" -v fk="$(column 2 "${floor[@]}")" -v n="$runs" 'BEGIN {
    printf "medians of %d runs, start to first frame\n", n
    printf "zembrik: %.1f ms, peak %.1f MiB\n", gs * 1000, gk / 1024
    printf "floor:   %.1f ms, peak %.1f MiB\n", fs * 1000, fk / 1024
    printf "ratio: time %.2f, memory %.2f\n", gs / fs, gk / fk
}'
