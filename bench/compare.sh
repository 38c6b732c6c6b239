#!/usr/bin/env bash
# Times two programs as whole processes, each run to its end, and prints the median wall time,
# the median peak memory and their ratios. Runs on the display it is given, or on a private Xvfb.
#
#   bench/compare.sh PROGRAM FLOOR [RUNS]
#   bench/compare.sh build/dev/bench/bench_startup_game build/dev/bench/bench_startup_floor
#   bench/compare.sh build/dev/bench/bench_browser_open build/dev/bench/bench_browser_bare
set -euo pipefail
program=$1
floor=$2
runs=${3:-15}
if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
# The web engine's sandbox refuses root; the benchmark measures, it does not browse.
if ((EUID == 0)); then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

measure() {
    local binary=$1 times=() peaks=() report
    report=$(mktemp)
    "$binary" >/dev/null 2>&1 # warm the caches
    for ((i = 0; i < runs; i++)); do
        /usr/bin/time -f '%e %M' -o "$report" "$binary" >/dev/null 2>&1
        read -r t kb <"$report"
        times+=("$t") peaks+=("$kb")
    done
    rm -f "$report"
    median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
    echo "$(printf '%s\n' "${times[@]}" | median) $(printf '%s\n' "${peaks[@]}" | median)"
}

read -r a_s a_kb < <(measure "$program")
read -r b_s b_kb < <(measure "$floor")
awk -v as="$a_s" -v ak="$a_kb" -v bs="$b_s" -v bk="$b_kb" -v a="$program" -v b="$floor" 'BEGIN {
    printf "%s: median %.3f s, peak %d KiB\n%s: median %.3f s, peak %d KiB\n", a, as, ak, b, bs, bk
    printf "ratio: wall %.2f, memory %.2f\n", as / bs, ak / bk
}'
