#!/usr/bin/env bash
# The game and its comments browser as two real programs on a real X server with a window
# manager (openbox), driven with xdotool as a person drives them: the link starts the browser,
# a second click brings it forward without loading anything again, and each way of ending one
# of them leaves the other as a person expects it.
#   on_openbox.sh browser_process.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
game=
trap '{ [[ -z $game ]] || kill -9 $game; pkill -9 -P $$; } 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=../../support/desktop.sh
source "$(dirname "$0")/../../support/desktop.sh"
on_missing_window() { echo "the programs said:"; grep -v '^js:' "$work/log" | tail -20; }
fail() {
    echo "FAIL: $*" >&2
    on_missing_window >&2
    exit 1
}
running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }
all_ended() {
    local pid
    for pid in "$@"; do running "$pid" && return 1; done
    return 0
}
# The first window named: xfwm4 names a second one, 0x0.
active_window() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -Eo '0x[0-9a-f]+' | head -1; }
is_active() { [[ $(active_window) == "$(printf '0x%x' "$1")" ]]; }
# The browser's process and every process it started (the web engine's), into the array browsers.
family() { mapfile -t browsers < <(echo "$1"; pgrep -P "$1" || true); }
# Whether no visible window's name matches PATTERN.
no_window() { [[ -z $(xdotool search --onlyvisible --name "$1" 2>/dev/null) ]]; }

start_game() { # [COMMAND PREFIX...]
    "$@" "$build/zembrik" >>"$work/log" 2>&1 &
    game=$!
    window=$(await_window 20 '^Zembrik$')
    about=$(open_about "$window")
}
open_browser() {
    click_comments_link "$about"
    # Asked again if the window found goes away before its owner is read.
    for _ in 1 2 3; do
        container=$(await_window 60 '^Zembrik Comments - \[Zembrik comments\]$')
        browser=$(xdotool getwindowpid "$container" 2>/dev/null) && return
        sleep 0.5
    done
    fail "no lasting browser window"
}
# File > Exit in the game window; its window goes as soon as Exit is chosen, so the menu is
# opened again if it came too late for the key.
file_exit() {
    for _ in 1 2 3; do
        xdotool windowactivate --sync "$window" mousemove --window "$window" 20 9 click 1 || return 0
        sleep 0.5
        xdotool key x
        eventually no_window '^Zembrik$' && return 0
    done
}
end_game() {
    local status=0
    timeout 20 tail --pid="$game" -f /dev/null || fail "the game did not end"
    wait "$game" || status=$?
    game=
    ((status == 0)) || fail "the game ended with status $status"
}

echo "--- the link starts the browser as a program of its own"
start_game
open_browser
[[ $browser != "$game" ]] || fail "the browser is in the game's process"
[[ $(ps -o ppid= -p "$browser" | tr -d ' ') == "$game" ]] || fail "the game did not start it"
if grep -E 'WebEngine|_dri\.so|libGLX_mesa|libEGL_mesa|libgallium' "/proc/$game/maps"; then
    fail "the game loaded the web engine or a GL driver"
fi
eventually is_active "$container" || fail "the browser did not take the focus"
if grep -iE 'opengl|surface type|webengine' "$work/log"; then
    fail "the web engine's set-up report reached the terminal"
fi

echo "--- a second click brings it forward and loads nothing"
xdotool windowactivate --sync "$about"
eventually is_active "$about" || fail "the About dialog did not come forward"
xprop -spy -id "$container" _NET_WM_NAME >"$work/titles" &
spy=$!
sleep 0.5 # the spy prints the title it starts with
click_comments_link "$about"
eventually is_active "$container" || fail "the browser did not come forward"
sleep 1 # a reload would show in the title now
kill $spy
cat "$work/titles"
[[ $(sort -u "$work/titles") == '_NET_WM_NAME(UTF8_STRING) = "Zembrik Comments - [Zembrik comments]"' ]] \
    || fail "the title changed: the page was loaded again"
[[ $(xdotool getwindowpid "$container") == "$browser" ]] || fail "another browser answered"
[[ $(xdotool search --onlyvisible --name '^Zembrik Comments' | wc -l) == 1 ]] \
    || fail "a second container opened"

echo "--- minimised, or on another desktop, it is brought back from there"
bring_back() { # FROM
    xdotool windowactivate --sync "$about"
    eventually is_active "$about" || fail "the About dialog did not come forward"
    click_comments_link "$about"
    eventually is_active "$container" || fail "the browser did not come back from $1"
}
title=$(xdotool getwindowname "$container")
xdotool windowminimize --sync "$container"
sleep 0.5 # as a task bar lists it, minimised
[[ $(xdotool getwindowname "$container") == "$title" ]] \
    || fail "minimised, its title became \"$(xdotool getwindowname "$container")\""
bring_back "its minimised state"
[[ $(xdotool getwindowname "$container") == "$title" ]] || fail "restored, its title changed"
xdotool set_desktop_for_window "$container" 1
bring_back "another desktop"
xdotool set_desktop_for_window "$container" 0 set_desktop 0
[[ $(xdotool search --onlyvisible --name '^Zembrik Comments' | wc -l) == 1 ]] \
    || fail "a second container opened"

echo "--- killed, the browser is started afresh by the next click, and the game plays on"
family "$browser"
kill -9 "$browser"
eventually all_ended "${browsers[@]}" || fail "the web engine outlived the browser"
eventually no_window '^Zembrik Comments' \
    || fail "the killed browser's window stayed"
running "$game" || fail "the game ended with its browser"
old=$browser
open_browser
[[ $browser != "$old" ]] || fail "no fresh browser"
xdotool windowactivate --sync "$window" key F2 # the game still answers its keys
running "$game" || fail "the game ended"

echo "--- closing the game's windows leaves the browser; closing it ends the program"
xdotool windowactivate --sync "$about" key Escape
close_window "$window"
eventually no_window '^(Zembrik|About Zembrik)$' \
    || fail "the game's windows did not close"
sleep 1
running "$browser" || fail "the browser closed with the game's windows"
xdotool search --onlyvisible --name '^Zembrik Comments' | grep -qx "$container" \
    || fail "the browser's window went away"
family "$browser"
close_window "$container"
end_game
eventually all_ended "${browsers[@]}" || fail "a browser process is left after its container closed"

echo "--- File > Exit closes the browser too"
start_game
open_browser
family "$browser"
file_exit
end_game
eventually all_ended "${browsers[@]}" || fail "the browser outlived File > Exit"

echo "--- with the game killed, the browser stays until it is closed"
start_game
open_browser
family "$browser"
kill -9 "$game"
wait "$game" 2>/dev/null || true
game=
sleep 1
running "$browser" || fail "the browser ended with the game"
# Still answering: it is activated, and takes its window manager's close.
xdotool windowactivate --sync "$container"
eventually is_active "$container" || fail "the browser cannot be activated"
close_window "$container"
eventually all_ended "${browsers[@]}" || fail "the browser did not end once closed"

echo "--- with the game gone before it asked for a window, the browser ends by itself"
status=0
timeout 30 "$build/zembrik-browser" </dev/null >>"$work/log" 2>&1 || status=$?
((status != 124)) || fail "the browser, with nothing to hear and no window, still ran after 30 s"
((status == 0)) || fail "the browser ended with status $status"

echo "--- commands are heard a line at a time, however the pipe cuts them"
# As the game speaks: its end of the pipe stays open, so only a heard quit ends the browser.
mkfifo "$work/commands"
"$build/zembrik-browser" <"$work/commands" >"$work/answers" 2>>"$work/log" &
browser=$!
exec {commands}>"$work/commands"
# A thread of it waits in a read of its standard input (system call 0 on descriptor 0): each
# write below is then a read of its own.
reading() { grep -qs '^0 0x0 ' /proc/"$browser"/task/*/syscall; }
eventually reading || fail "the browser does not read its input"
printf 'sh' >&$commands # one command over two writes
sleep 0.3
printf 'ow\n' >&$commands
container=$(await_window 60 '^Zembrik Comments')
eventually grep -qx shown "$work/answers" || fail "the browser did not answer the split show"
family "$browser"
printf 'show\nquit\n' >&$commands # as a click and File > Exit at once give them: one write
timeout 20 tail --pid="$browser" -f /dev/null || fail "the browser missed a quit that came with a show"
exec {commands}>&-
eventually all_ended "${browsers[@]}" || fail "the browser's web engine outlived its quit"

if ((EUID == 0)); then
    echo "--- as root, where the web engine's sandbox refuses, the browser says so once"
    start_game env -u QTWEBENGINE_DISABLE_SANDBOX
    click_comments_link "$about"
    boxes() { xdotool search --onlyvisible --name '^Zembrik$' 2>/dev/null | grep -vx "$window" || true; }
    some_boxes() { [[ -n $(boxes) ]]; }
    no_boxes() { [[ -z $(boxes) ]]; }
    eventually some_boxes || fail "no message"
    box=$(boxes)
    [[ $(wc -l <<<"$box") == 1 ]] || fail "more than one message"
    xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "not a message box"
    xdotool windowactivate --sync "$box" key Return
    eventually no_boxes || fail "the message stayed"
    sleep 1
    [[ -z $(boxes) ]] || fail "a second message came"
    [[ -z $(xdotool search --onlyvisible --name '^Zembrik Comments' 2>/dev/null) ]] \
        || fail "a browser window opened"
    running "$game" || fail "the game ended"

    echo "--- the message is brought forward by the link, and closed by File > Exit"
    click_comments_link "$about"
    eventually some_boxes || fail "no message the second time"
    box=$(boxes)
    xdotool windowactivate --sync "$window"
    xdotool windowactivate --sync "$about"
    click_comments_link "$about"
    eventually is_active "$box" || fail "the link did not bring the message forward"
    mapfile -t messenger < <(pgrep -P "$game")
    file_exit
    end_game
    eventually all_ended "${messenger[@]}" || fail "the browser's message outlived File > Exit"
fi
echo "every check held"
