#!/usr/bin/env bash
# Installs into a fresh prefix and validates the desktop entry and the AppStream metainfo.
#   validate_install.sh BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

desktop-file-validate "$prefix/share/applications/org.zembrik.Zembrik.desktop"
appstreamcli validate --no-net --strict "$prefix/share/metainfo/org.zembrik.Zembrik.metainfo.xml"
grep -qx 'Exec=zembrik' "$prefix/share/applications/org.zembrik.Zembrik.desktop"
grep -q '<release version="2.5.8"' "$prefix/share/metainfo/org.zembrik.Zembrik.metainfo.xml"
echo "installed files are valid"
