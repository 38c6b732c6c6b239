#!/usr/bin/env bash
# Start-up of the game window against the floor window: wall time and peak memory of whole
# processes, each run to its first painted frame. Runs on the display it is given, or on a
# private Xvfb.  Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build/dev}
runs=${2:-20}
if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi
export QT_QPA_PLATFORM=xcb

measure() {
    local program=$1 times=() peaks=()
    "$program" # warm the caches
    for ((i = 0; i < runs; i++)); do
        local out
        out=$( { /usr/bin/time -f '%e %M' "$program" >/dev/null 2>/dev/null; } 2>&1 | tail -1)
        times+=("${out% *}") peaks+=("${out#* }")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {printf "%s ", a[int((NR+1)/2)]}'
    printf '%s\n' "${peaks[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

read -r game_s game_kb < <(measure "$build/bench/bench_startup_game")
read -r floor_s floor_kb < <(measure "$build/bench/bench_startup_floor")
awk -v gs="$game_s" -v gk="$game_kb" -v fs="$floor_s" -v fk="$floor_kb" 'BEGIN {
    printf "game : median %.3f s, peak %d KiB\nfloor: median %.3f s, peak %d KiB\n", gs, gk, fs, fk
    printf "ratio: wall %.2f, memory %.2f\n", gs / fs, gk / fk
}'
