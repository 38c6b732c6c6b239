# What the X-watching benchmarks share; sourced, with the script's own arguments:
#   BUILD_DIR [RUNS]. Sets build, runs and probe, and runs the script on a private Xvfb when
# there is no display.
set -euo pipefail
build=$(realpath "$1")
runs=${2:-$default_runs}
if [[ -z ${DISPLAY:-} ]]; then
    exec "$(dirname "${BASH_SOURCE[0]}")/../tests/support/on_xvfb.sh" -s 1280x1024x24 "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
probe=$build/bench/windowprobe

median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
# The median of field N of the rows given.
column() { printf '%s\n' "${@:2}" | awk -v c="$1" '{print $c}' | median; }
