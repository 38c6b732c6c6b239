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
# shellcheck source=wrapper.sh
source "$(dirname "$0")/wrapper.sh"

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
wrapper_started $!
display=
read -r -t 60 display <"$work/displayfd" || true
[[ $display =~ ^[0-9]+$ ]] || wrapper_fail "the X server did not start:"
export DISPLAY=:$display XAUTHORITY=$work/client ZEMBRIK_PRIVATE_X=1
xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"

wrapper_run "$@"
