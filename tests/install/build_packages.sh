#!/usr/bin/env bash
# Builds the build tree's packages (cpack) into a fresh folder, for the tests that read them.
#   build_packages.sh BUILD_DIR OUT_DIR
set -euo pipefail
rm -rf "$2"
mkdir -p "$2"
cpack --config "$1/CPackConfig.cmake" -B "$2" >/dev/null
rm -rf "$2/_CPack_Packages"
ls -l "$2"
