#!/usr/bin/env bash
# Runs a command on a private X server of its own (Xvfb) and ends the server with the command,
# whichever way the command ends. The server takes a free display number itself and reports it
# only once it takes clients (-displayfd), so two of these started at the same moment never
# share a display, and nobody connects before the server is up. Only this run's clients may
# connect: the server asks for a cookie of its own. Exits with the command's status.
#   on_xvfb.sh [-s WIDTHxHEIGHTxDEPTH] COMMAND [ARGUMENTS...]
set -euo pipefail
screen=1024x768x24
if [[ ${1:-} == -s ]]; then
    screen=$2
    shift 2
fi

work=$(mktemp -d)
xvfb= command=
stop_server() {
    for pid in $command $xvfb; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads every cookie in its file whatever display it names; a client looks its
# display up, so its own file is written once the number is known.
cookie=$(mcookie)
touch "$work/server" "$work/client"
xauth -q -f "$work/server" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
mkfifo "$work/displayfd"
# Without -noreset the server starts over whenever its last client leaves, and a client that
# connects meanwhile is refused: a window manager starting while a test polls with xprop.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -auth "$work/server" \
    3>"$work/displayfd" >"$work/log" 2>&1 &
xvfb=$!
display=
read -r -t 60 display <"$work/displayfd" || true
if [[ ! $display =~ ^[0-9]+$ ]]; then
    echo "on_xvfb: the X server did not start:" >&2
    cat "$work/log" >&2
    exit 1
fi
export DISPLAY=:$display XAUTHORITY=$work/client ZEMBRIK_PRIVATE_X=1
xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"

# In the background, so that a signal to this script (a test's timeout) ends it at once.
"$@" &
command=$!
status=0
wait $command || status=$?
command=
exit $status
