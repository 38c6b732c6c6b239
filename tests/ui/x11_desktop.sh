#!/usr/bin/env bash
# Every end-to-end check of the built program on X11 under one window manager, as a desktop of
# Debian's runs it: the game window, the About dialog, the comments container and the game and
# its browser as two programs. Each check runs whichever failed before it; the run fails if any
# did.
#   on_window_manager.sh WINDOW_MANAGER x11_desktop.sh BUILD_DIR
set -uo pipefail
build=$1
here=$(dirname "$0")
failed=()
for check in "game/game_window_manager.sh $build/zembrik" \
    "about/about_window_manager.sh $build/zembrik" \
    "browser/container_x11.sh $build" \
    "browser/browser_process.sh $build"; do
    read -r script argument <<<"$check"
    echo "=== $script under $ZEMBRIK_WINDOW_MANAGER"
    SECONDS=0
    "$here/$script" "$argument" || failed+=("$script")
    echo "=== $script: ${SECONDS} s"
done
((${#failed[@]} == 0)) || { echo "FAIL under $ZEMBRIK_WINDOW_MANAGER: ${failed[*]}"; exit 1; }
echo "every check held under $ZEMBRIK_WINDOW_MANAGER"
