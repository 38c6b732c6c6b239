#!/usr/bin/env bash
# The comments browser's first opening in the real game, from the click on the About dialog's
# link to the loaded comments page, against a bare program that shows one web view with the same
# page, from its start to the loaded page. Also the whole game's memory, its web engine processes
# included (proportional set size), before the browser opens, while it is open and after it is
# closed. Medians of RUNS runs of each, in turn.
#
#   bench/browser.sh BUILD_DIR [RUNS]        e.g. bench/browser.sh build/release 7
set -euo pipefail
build=$(realpath "$1")
runs=${2:-7}
if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
# The web engine's sandbox refuses root; the benchmark measures, it does not browse.
if ((EUID == 0)); then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
probe=$build/bench/windowprobe
page_title='Zembrik comments'

tree() { echo "$1"; for child in $(pgrep -P "$1"); do tree "$child"; done; }
pss_mib() {
    local total=0 kb
    for pid in $(tree "$1"); do
        kb=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null) || continue
        total=$((total + ${kb:-0}))
    done
    awk -v kb="$total" 'BEGIN {printf "%.1f", kb / 1024}'
}
settle() { sleep 1.5; }

one_game() {
    local pid seconds about x y w h before open after
    pid=$("$probe" title '^Zembrik$' -- "$build/zembrik" 2>&1 >/dev/null | tail -1)
    settle
    before=$(pss_mib "$pid")
    window=$(xdotool search --sync --pid "$pid" --name '^Zembrik$' | head -1)
    xdotool mousemove --window "$window" 58 9 click 1 # the Help menu
    sleep 0.5
    xdotool key a
    about=$(timeout 20 xdotool search --sync --name '^About Zembrik$' | head -1)
    eval "$(xdotool getwindowgeometry --shell "$about")"
    # The link's centre, at 3067, 2287 twips of the 5730 x 3555 client area.
    x=$((X + WIDTH * 3067 / 5730)) y=$((Y + HEIGHT * 2287 / 3555))
    seconds=$("$probe" title "^Zembrik Comments - \\[$page_title\\]\$" --click "$x" "$y")
    settle
    open=$(pss_mib "$pid")
    "$probe" close '^Zembrik Comments'
    for _ in $(seq 50); do [[ -z $(pgrep -P "$pid") ]] && break; sleep 0.1; done
    settle
    after=$(pss_mib "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$seconds $before $open $after"
}

one_bare() {
    local pid seconds open
    seconds=$("$probe" title "^$page_title\$" -- "$build/bench/bench_browser_bare" 2>/tmp/bare.$$)
    pid=$(tail -1 /tmp/bare.$$)
    rm -f /tmp/bare.$$
    settle
    open=$(pss_mib "$pid")
    kill "$pid"
    echo "$seconds $open"
}

games=() bares=()
for ((i = 0; i < runs; i++)); do
    games+=("$(one_game)")
    bares+=("$(one_bare)")
done
median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
column() { printf '%s\n' "${@:2}" | awk -v c="$1" '{print $c}' | median; }
awk -v g="$(column 1 "${games[@]}")" -v b="$(column 1 "${bares[@]}")" \
    -v before="$(column 2 "${games[@]}")" -v open="$(column 3 "${games[@]}")" \
    -v after="$(column 4 "${games[@]}")" -v bare="$(column 2 "${bares[@]}")" -v n="$runs" 'BEGIN {
    printf "medians of %d runs\n", n
    printf "game, link click to loaded page: %.0f ms\n", g * 1000
    printf "bare web view, start to loaded page: %.0f ms\n", b * 1000
    printf "ratio: %.2f\n", g / b
    printf "game memory (PSS, web engine processes included): before %s MiB, open %s MiB, after closing %s MiB\n", before, open, after
    printf "bare web view memory while open: %s MiB\n", bare
}'
