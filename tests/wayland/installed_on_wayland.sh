#!/usr/bin/env bash
# Installs into a fresh prefix and starts the installed program as a client of a real Wayland
# compositor (headless weston): it must put up its window, titled Zembrik, which the compositor
# maps onto its output, and keep running. The Wayland protocol log (WAYLAND_DEBUG) shows it.
#   installed_on_wayland.sh BUILD_DIR
set -euo pipefail
here=$(dirname "$0")
if [[ -z ${WAYLAND_DISPLAY:-} ]]; then
    exec "$here/../support/on_weston.sh" "$0" "$@"
fi
prefix=$(mktemp -d)
game=
trap '{ [[ -z $game ]] || kill $game; } 2>/dev/null; rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
WAYLAND_DEBUG=client "$prefix/games/zembrik" >"$prefix/log" 2>&1 &
game=$!

# Requests carry an arrow in the log; events from the compositor do not. Objects are named
# interface@id by libwayland 1.21 (Debian 12), interface#id by 1.23 (Debian 13).
event() { grep -v -- ' -> ' "$prefix/log" | grep -qE "$1"; }
for ((i = 0; i < 150; ++i)); do
    event 'wl_surface[@#][0-9]+\.enter\(' && break
    kill -0 $game 2>/dev/null || { echo "the program ended"; tail -20 "$prefix/log"; exit 1; }
    sleep 0.2
done
grep -q 'xdg_toplevel[@#][0-9]*\.set_title("Zembrik")' "$prefix/log" \
    || { echo "no window titled Zembrik"; exit 1; }
event 'xdg_surface[@#][0-9]+\.configure\(' || { echo "the compositor never configured it"; exit 1; }
event 'wl_surface[@#][0-9]+\.enter\(' || { echo "the window never reached the screen"; exit 1; }
grep -qE ' -> wl_surface[@#][0-9]+\.attach\(wl_buffer[@#]' "$prefix/log" || { echo "nothing drawn"; exit 1; }
sleep 1
kill -0 $game || { echo "the program ended"; exit 1; }
echo "the installed program shows its window on Wayland"
