#!/usr/bin/env bash
# Each wrapper that tests run through hands on the exit status of its command: one that lost it
# would make every test it runs pass, whatever the test found. Each runs a command that fails
# with a status of its own (none that a wrapper gives for itself) and one that succeeds; the
# command first makes sure it has the display server the wrapper promises, and leaves a mark, so
# that a wrapper that ran nothing, or ran it elsewhere, cannot pass either.
#   wrapper_status.sh ON_XVFB ON_OPENBOX ON_SWAY ON_WESTON
set -uo pipefail
(($# == 4)) || { echo "usage: $0 ON_XVFB ON_OPENBOX ON_SWAY ON_WESTON" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wrapper | how its command finds the display server it was promised.
rows=(
    "$1|xdpyinfo >/dev/null"
    "$2|xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
    "$3|wayland-info >/dev/null"
    "$4|wayland-info >/dev/null"
)
no_server=99 # the command's status when it found no display server

checked=0 failures=0
for row in "${rows[@]}"; do
    wrapper=${row%%|*}
    server=${row#*|}
    for want in 0 3; do
        mark=$work/ran-$checked
        got=0
        "$wrapper" bash -c "$server || exit $no_server; touch '$mark'; exit $want" \
            >"$work/out" 2>&1 || got=$?
        ((++checked))
        echo "$(basename "$wrapper") on a command that exits with $want: $got"
        if ((got != want)) || [[ ! -e $mark ]]; then
            ((++failures))
            if ((got == no_server)); then
                echo "FAIL: the command found no display server"
            elif [[ ! -e $mark ]]; then
                echo "FAIL: the command did not run"
            else
                echo "FAIL: the status was not handed on"
            fi
            sed 's/^/    /' "$work/out"
        fi
    done
done
((checked == 2 * 4)) || { echo "FAIL: $checked runs, not 8"; exit 1; }
((failures == 0))
