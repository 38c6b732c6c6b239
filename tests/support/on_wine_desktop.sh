#!/bin/sh
# Runs a Windows program on Wine's virtual desktop with the shell's task bar, which a desktop of
# that name has. Only this program is put there; the prefix's other programs are unchanged.
#   on_wine_desktop.sh WINE PROGRAM.exe
set -eu
wine=$1
program=$2
name=$(basename "$program")
"$wine" reg add "HKCU\\Software\\Wine\\Explorer\\Desktops" /v shell /d 1024x768 /f >/dev/null
"$wine" reg add "HKCU\\Software\\Wine\\AppDefaults\\$name\\Explorer" /v Desktop /d shell /f \
    >/dev/null
exec "$wine" "$program"
