#!/usr/bin/env bash
# Builds the Debian package and checks its name, its declared dependencies and that it holds
# exactly the expected files.
#   check_deb.sh BUILD_DIR EXPECTED_TREE
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$1/CPackConfig.cmake" -B "$out" >/dev/null
deb="$out/zembrik_2.5.8_amd64.deb"
test -f "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libcanberra0 libqt6webenginecore6-bin qt6-qpa-plugins libqt6widgets6 libc6; do
    grep -q "\b$needed\b" <<<"$depends" || { echo "missing dependency $needed"; exit 1; }
done
dpkg-deb -x "$deb" "$out/root"
diff -u "$2" <(cd "$out/root" && find . -type f | sort)
echo "package $(du -k "$deb" | cut -f1) KiB, tree as expected"
