#!/usr/bin/env bash
# Installs into a fresh prefix and runs the GNOME test (tst_gnome) on the installed program,
# with the prefix's share folder first among the desktop's data folders, where GNOME looks up
# a window's desktop entry and icon.
#   installed_on_gnome.sh BUILD_DIR TST_GNOME [TEST_FUNCTIONS...]
set -euo pipefail
here=$(dirname "$0")
build=$1 test=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mkdir "$work/home"
export ZEMBRIK_UNDER_TEST=$work/prefix/games/zembrik
export XDG_DATA_HOME=$work/home XDG_DATA_DIRS=$work/prefix/share:/usr/local/share:/usr/share
"$here/../support/on_mutter.sh" "$test" "$@"
