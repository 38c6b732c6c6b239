#!/usr/bin/env bash
# Runs a program that makes a deliberate fault and passes only if the sanitizer reports it and
# the program fails.
#   expect_fault.sh PROGRAM leak|mismatch
set -uo pipefail
output=$("$1" "$2" 2>&1)
status=$?
echo "$output" | grep -E 'ERROR|SUMMARY'
case $2 in
leak) report='LeakSanitizer: detected memory leaks' ;;
mismatch) report='AddressSanitizer: new-delete-type-mismatch' ;;
esac
((status != 0)) || { echo "the program ended with status 0"; exit 1; }
grep -q "$report" <<<"$output" || { echo "no report: $report"; echo "$output"; exit 1; }
echo "caught, status $status"
