#!/usr/bin/env bash
# Runs a Windows program under Wine on Wine's virtual desktop with the shell's task bar, which a
# desktop of that name has, on a private X server of its own (on_xvfb.sh) unless it is on one
# already. Only this program is put there; the prefix's other programs are unchanged. It starts
# no server itself (Wine starts the desktop, and the prefix's wineserver ends it), so it shares
# nothing with the other wrappers: Wine hands on the program's exit status, and this exits with it.
#   on_wine_desktop.sh WINE PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
if [[ -z ${ZEMBRIK_PRIVATE_X:-} ]]; then
    exec "$(dirname "$0")/on_xvfb.sh" "$0" "$@"
fi
wine=$1
program=$2
shift 2
name=$(basename "$program")
"$wine" reg add "HKCU\\Software\\Wine\\Explorer\\Desktops" /v shell /d 1024x768 /f >/dev/null
"$wine" reg add "HKCU\\Software\\Wine\\AppDefaults\\$name\\Explorer" /v Desktop /d shell /f \
    >/dev/null
exec "$wine" "$program" "$@"
