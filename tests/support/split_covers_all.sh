#!/usr/bin/env bash
# A Qt Test program split into several tests by topic, each naming its functions: every function
# of the program must be named by one of them, or a new one would silently run nowhere.
#   split_covers_all.sh PROGRAM FUNCTION...
set -euo pipefail
program=$1
shift
named=" $* "
functions=$("$program" -functions)
[[ -n $functions ]] || { echo "FAIL: $program lists no test function" >&2; exit 1; }
missing=0
while read -r function; do
    function=${function%()}
    if [[ $named != *" $function "* ]]; then
        echo "FAIL: $function is in no test's list" >&2
        missing=1
    fi
done <<<"$functions"
exit $missing
