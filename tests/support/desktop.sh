# shellcheck shell=bash
# What the tests that drive the built program on an X server share, as a person drives it; sourced.

# Runs the check until it holds, for up to 20 seconds: the window manager and the programs work
# on their own time.
eventually() {
    for _ in $(seq 200); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# The first visible window whose name matches PATTERN, waited for up to SECONDS; fails when none
# came. A search can fail while another window goes away (BadWindow), so it is simply asked again.
find_window() { # SECONDS PATTERN
    local deadline=$((SECONDS + $1)) id
    while ((SECONDS < deadline)); do
        id=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -1) || true
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# As find_window, but ends the test when no window came, after the caller's on_missing_window
# (if it has one) has said what the program printed.
await_window() { # SECONDS PATTERN
    find_window "$@" && return 0
    echo "FAIL: no window named $2" >&2
    if declare -F on_missing_window >/dev/null; then on_missing_window >&2; fi
    exit 1
}

# Help > About... in the game window GAME: the Help menu's title sits right of File in the menu
# bar, and A chooses About.... On a busy machine the menu may not be up when the key comes, so it
# is tried again. Prints the dialog's window.
open_about() { # GAME
    local about
    for _ in 1 2 3; do
        xdotool mousemove --window "$1" 58 9 click 1
        sleep 0.5
        xdotool key a
        about=$(find_window 8 '^About Zembrik$') && { echo "$about"; return 0; }
        xdotool key Escape
    done
    echo "FAIL: Help > About... opened no dialog" >&2
    if declare -F on_missing_window >/dev/null; then on_missing_window >&2; fi
    exit 1
}

# Clicks the About dialog's comments address: Label1, centred on 3067, 2287 twips.
click_comments_link() { # ABOUT
    xdotool mousemove --window "$1" 204 152 click 1
}

# Closes WINDOW as the close box on its title bar does: with the window manager's own close
# request (_NET_CLOSE_WINDOW), which it hands on to the program as a request to close it. Not
# every window manager binds Alt+F4 when it runs alone (KWin 6 on X11 does not).
close_window() { # WINDOW
    wmctrl -i -c "$(printf '0x%x' "$1")"
}
