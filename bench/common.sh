# shellcheck shell=bash
# What the X-watching benchmarks share; sourced, with the script's own arguments:
#   BUILD_DIR [RUNS]. Sets build, runs and probe, and runs the script on a private Xvfb when
# there is no display.
set -euo pipefail
build=$(realpath "$1")
# shellcheck disable=SC2034 # runs and probe are for the script that sources this
runs=${2:-$default_runs}
if [[ -z ${DISPLAY:-} ]]; then
    exec "$(dirname "${BASH_SOURCE[0]}")/../tests/support/on_xvfb.sh" -s 1280x1024x24 "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
# shellcheck disable=SC2034
probe=$build/bench/windowprobe

median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
# The median of field N of the rows given.
column() { printf '%s\n' "${@:2}" | awk -v c="$1" '{print $c}' | median; }

# The medians of the game's runs and the floor's (rows of "SECONDS PEAK_KIB" in the arrays game
# and floor, the sourcing script's), and their ratios, under a heading.
# shellcheck disable=SC2154 # game and floor
summarise() { # HEADING GAME_NAME
    awk -v gs="$(column 1 "${game[@]}")" -v gk="$(column 2 "${game[@]}")" \
        -v fs="$(column 1 "${floor[@]}")" -v fk="$(column 2 "${floor[@]}")" \
        -v heading="$1" -v name="$2" 'BEGIN {
        print heading
        printf "%-12s %.1f ms, peak %.1f MiB\n", name ":", gs * 1000, gk / 1024
        printf "%-12s %.1f ms, peak %.1f MiB\n", "floor:", fs * 1000, fk / 1024
        printf "ratio: time %.2f, memory %.2f\n", gs / fs, gk / fk
    }'
}
