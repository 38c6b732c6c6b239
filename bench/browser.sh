#!/usr/bin/env bash
# The comments browser's first opening in the real game, from the click on the About dialog's
# link to the loaded comments page in the browser's caption, against a bare program that shows one
# maximised web view with the same page, from its start to the loaded page. Also the memory of
# the game and every process it started (the browser and the web engine's), as the resident set
# size summed and the proportional set size, which shares each shared page out among the
# processes that map it: before the browser opens, while it is open, and 2 s after its container
# is closed. Medians of RUNS runs of each, in turn.
#
#   bench/browser.sh BUILD_DIR [RUNS]        e.g. bench/browser.sh build/bench 7
default_runs=7
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# The web engine's sandbox refuses root; the benchmark measures, it does not browse.
if ((EUID == 0)); then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
page_title='Zembrik comments'

tree() { echo "$1"; for child in $(pgrep -P "$1"); do tree "$child"; done; }
# The resident and the proportional set size of a process and its children, in MiB: "RSS/PSS".
memory() {
    local rss=0 pss=0 r p
    for pid in $(tree "$1"); do
        read -r r p < <(awk '/^Rss:/ {r = $2} /^Pss:/ {p = $2} END {print r + 0, p + 0}' \
                        "/proc/$pid/smaps_rollup" 2>/dev/null) || continue
        rss=$((rss + r)) pss=$((pss + p))
    done
    awk -v r="$rss" -v p="$pss" 'BEGIN {printf "%.1f/%.1f", r / 1024, p / 1024}'
}
settle() { sleep 1.5; }

one_game() {
    local pid seconds about x y before open after
    pid=$("$probe" title '^Zembrik$' -- "$build/zembrik" 2>&1 >/dev/null | tail -1)
    settle
    before=$(memory "$pid")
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
    open=$(memory "$pid")
    # Closed as a window manager's close box closes it. With no window manager here, Qt (a bare
    # web view as much as the game's browser) now and then passes over the first request: it is
    # asked again until the window has gone, and the memory is read 2 s after that.
    while xdotool search --onlyvisible --name '^Zembrik Comments' >/dev/null 2>&1; do
        "$probe" close '^Zembrik Comments' 2>/dev/null || true
        for _ in $(seq 10); do
            xdotool search --onlyvisible --name '^Zembrik Comments' >/dev/null 2>&1 || break
            sleep 0.1
        done
    done
    sleep 2
    after=$(memory "$pid")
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
    open=$(memory "$pid")
    kill "$pid"
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    echo "$seconds $open"
}

games=() bares=()
# Each run as it comes, on standard error.
for ((i = 0; i < runs; i++)); do
    games+=("$(one_game)")
    echo "game: ${games[-1]}" >&2
    bares+=("$(one_bare)")
    echo "bare: ${bares[-1]}" >&2
done
# The medians of field N's "RSS/PSS" pairs in the rows given.
summary() {
    local pairs
    pairs=$(printf '%s\n' "${@:2}" | awk -v c="$1" '{print $c}' | tr / ' ')
    echo "RSS $(awk '{print $1}' <<<"$pairs" | median) MiB, PSS $(awk '{print $2}' <<<"$pairs" | median) MiB"
}
awk -v g="$(column 1 "${games[@]}")" -v b="$(column 1 "${bares[@]}")" -v n="$runs" 'BEGIN {
    printf "medians of %d runs\n", n
    printf "game, link click to loaded page: %.0f ms\n", g * 1000
    printf "bare web view, start to loaded page: %.0f ms\n", b * 1000
    printf "ratio: %.2f\n", g / b
}'
echo "game before the browser opens: $(summary 2 "${games[@]}")"
echo "game with the browser open:    $(summary 3 "${games[@]}")"
echo "game 2 s after closing it:     $(summary 4 "${games[@]}")"
awk -v b="$(printf '%s\n' "${games[@]}" | awk '{split($2, m, "/"); print m[1]}' | median)" \
    -v a="$(printf '%s\n' "${games[@]}" | awk '{split($4, m, "/"); print m[1]}' | median)" \
    'BEGIN { printf "RSS after closing / before opening: %.2f\n", a / b }'
echo "bare web view, open:           $(summary 2 "${bares[@]}")"
