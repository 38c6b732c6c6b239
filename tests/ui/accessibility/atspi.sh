#!/usr/bin/env bash
# Starts a private session bus and a real X server, turns the desktop's accessibility on as a
# screen reader does, and runs the AT-SPI check against the program.
#   atspi.sh PROGRAM
set -euo pipefail
here=$(dirname "$0")
if [[ -z ${ZEMBRIK_UNDER_BUS:-} ]]; then
    export ZEMBRIK_UNDER_BUS=1
    # A runtime folder of its own: the accessibility bus puts its socket there, or else in the
    # home folder, where a second run at the same time would take it over.
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    status=0
    dbus-run-session -- "$here/../../support/on_xvfb.sh" "$0" "$@" || status=$?
    exit "$status"
fi
# The accessibility bus starts on demand; its IsEnabled is what Qt and the toolkits look at.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null
# Debian's own Python, where python3-pyatspi lives.
exec /usr/bin/python3 "$here/atspi_check.py" "$1"
