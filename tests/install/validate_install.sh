#!/usr/bin/env bash
# Installs into a fresh prefix and validates what the desktop reads: the launcher entry, whose
# Exec is the installed program, the AppStream metainfo, and the manual page.
#   validate_install.sh BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/org.zembrik.Zembrik.desktop
desktop-file-validate "$entry"
grep -qx "Exec=$prefix/games/zembrik" "$entry" || { grep Exec "$entry"; exit 1; }
test -x "$prefix/games/zembrik"

metainfo=$prefix/share/metainfo/org.zembrik.Zembrik.metainfo.xml
appstreamcli validate --no-net --strict "$metainfo"
appstreamcli validate --no-net --pedantic "$metainfo"
grep -q '<release version="2.5.8"' "$metainfo"
grep -q '<project_license>MIT</project_license>' "$metainfo"
grep -q '<content_rating type="oars-1.1"' "$metainfo"

# The manual page renders without a single warning from groff.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$prefix/share/man/man6/zembrik.6.gz" 2>&1 >/dev/null)
[[ -z $warnings ]] || { echo "$warnings"; exit 1; }
man -l "$prefix/share/man/man6/zembrik.6.gz" 2>/dev/null | grep -q 'zembrik - noughts and crosses'
echo "installed files are valid"
