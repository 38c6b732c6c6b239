#!/usr/bin/env bash
# The About dialog as a window manager sees it, on a real X server: an ordinary window without
# owner, kept out of the task bar, with a close box and neither a minimise nor a maximise box
# asked for; the game window comes in front of it when clicked. Where the window manager still
# offers to minimise it (openbox, KWin), a minimised dialog comes back on Help > About... and
# when the game window closes. What the window manager offers is printed.
#   on_window_manager.sh WINDOW_MANAGER about_window_manager.sh PROGRAM
set -euo pipefail
# shellcheck source=../../support/desktop.sh
source "$(dirname "$0")/../../support/desktop.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
prop() { xprop -id "$1" "$2" 2>/dev/null; }
has() { prop "$1" "$2" | grep -q -- "$3"; }
hex() { printf '0x%x' "$1"; }
wm=${ZEMBRIK_WINDOW_MANAGER:?run by on_window_manager.sh}

game=
tools=
trap 'kill $game 2>/dev/null || true; [[ -z $tools ]] || rmdir "$tools"' EXIT

# No system-information tool on the game's PATH: System Info... says so in a message.
tools=$(mktemp -d)
PATH=$tools "$1" &
game=$!
main=$(await_window 20 '^Zembrik$')
eventually has "$main" _NET_WM_ALLOWED_ACTIONS _NET_WM_ACTION_CLOSE || fail "game window not managed"

about=$(open_about "$main")
eventually has "$about" _NET_WM_ALLOWED_ACTIONS _NET_WM_ACTION_CLOSE || fail "dialog not managed"

echo "game window: $(prop "$main" _NET_WM_WINDOW_TYPE); $(prop "$main" _NET_WM_ALLOWED_ACTIONS)"
echo "About dialog: $(prop "$about" _NET_WM_WINDOW_TYPE); $(prop "$about" WM_TRANSIENT_FOR)"
echo "About dialog: $(prop "$about" _NET_WM_STATE); $(prop "$about" _NET_WM_ALLOWED_ACTIONS)"

has "$about" _NET_WM_STATE _NET_WM_STATE_SKIP_TASKBAR || fail "the dialog shows in the task bar"
! has "$main" _NET_WM_STATE _NET_WM_STATE_SKIP_TASKBAR || fail "the game window left the task bar"
has "$about" _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL || fail "not an ordinary window"
prop "$about" WM_TRANSIENT_FOR | grep -q 'not found' || fail "the dialog has an owner"
xprop -id "$about" -len 8 _NET_WM_ICON | grep -q '= ' || fail "the dialog has no icon"
# What the Motif decoration hint asks for (flags, functions, decorations): a title with its menu
# (the icon) and no minimise (0x20) or maximise (0x40) box, and no minimise (0x8) or maximise
# (0x10) function.
read -r flags functions decorations < <(prop "$about" _MOTIF_WM_HINTS |
    sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3}')
echo "About dialog: Motif flags $flags, functions $functions, decorations $decorations"
((flags & 0x3)) || fail "no Motif functions and decorations given"
((decorations & 0x8 && decorations & 0x10)) || fail "no title bar with its icon"
((!(decorations & 0x61))) || fail "minimise or maximise box on the title bar"
((!(functions & 0x19))) || fail "minimise or maximise allowed"
for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    ! has "$about" _NET_WM_ALLOWED_ACTIONS "_NET_WM_ACTION_$action\b" ||
        fail "$wm lets the dialog $action"
done
offers_minimise=no
if has "$about" _NET_WM_ALLOWED_ACTIONS '_NET_WM_ACTION_MINIMIZE\b'; then offers_minimise=yes; fi
echo "$wm offers to minimise the About dialog: $offers_minimise"

# The dialog is in front and active; a click on a part of the game window that it does not
# cover brings the game window in front of it.
on_top() { xprop -root _NET_CLIENT_LIST_STACKING | grep -Eo '0x[0-9a-f]+' | tail -1; }
active() { xprop -root _NET_ACTIVE_WINDOW | grep -Eo "0x[0-9a-f]+" | head -1; }
# Read afresh on each try: "eventually test "$(active)" = ..." would read once, before waiting.
is() { [[ $("$1") == "$(hex "$2")" ]]; } # is on_top|active WINDOW
eventually is on_top "$about" || fail "the dialog did not open in front"
eventually is active "$about" || fail "the dialog did not open active"

# The System Info message belongs to the dialog: once it is closed, the dialog has the keyboard
# again, not the game window behind it.
others() { xdotool search --onlyvisible --name '^Zembrik$' | grep -vx "$main"; }
xdotool key alt+s
box=$(eventually others | head -1) || fail "System Info... showed no message"
eventually is active "$box" || fail "the message is not active"
# What tells a window manager whose message it is, to keep it over that window and with it.
owner=$(prop "$box" WM_TRANSIENT_FOR | grep -Eo '0x[0-9a-f]+' || true)
[[ $owner == "$(hex "$about")" ]] || fail "the message is owned by ${owner:-nothing}, not the dialog"
xdotool key Return
eventually sh -c "! xdotool search --onlyvisible --name '^Zembrik\$' | grep -vxq $main" ||
    fail "the message stayed open"
eventually is active "$about" ||
    fail "the keyboard went to $(active), not back to the dialog"
echo "the dialog had the keyboard again after the System Info message"

xdotool mousemove --window "$main" 270 240 click 1
eventually is on_top "$main" || fail "the game window stays behind the dialog"
eventually is active "$main" || fail "the game window is not active"
echo "the game window came in front of the dialog"
kill -0 "$game" || fail "the program ended"

# Minimised all the same (as a pager asks it), the dialog has no task-bar entry: Help > About...
# brings the same dialog back, with the keyboard.
wm_state() { prop "$1" WM_STATE | sed -n 's/.*window state: //p'; }
in_state() { [[ $(wm_state "$1") == "$2" ]]; } # WINDOW Iconic|Normal
xdotool windowminimize "$about"
eventually in_state "$about" Iconic || fail "$wm did not minimise the dialog"
xdotool windowactivate "$main"
eventually is active "$main" || fail "the game window is not active"
again=$(open_about "$main")
[[ $again == "$about" ]] || fail "Help > About... opened another dialog"
eventually in_state "$about" Normal || fail "Help > About... left the dialog minimised"
eventually is active "$about" || fail "the dialog came back without the keyboard"
echo "the minimised dialog came back on Help > About..."

# Closed from the desktop (the window manager's close box), the game window leaves the dialog open,
# and a minimised dialog comes back rather than leave a program with nothing on screen; closing
# it then ends the program.
xdotool windowminimize "$about"
eventually in_state "$about" Iconic || fail "$wm did not minimise the dialog"
close_window "$main"
eventually sh -c "! xdotool search --onlyvisible --name '^Zembrik\$' | grep -q ." ||
    fail "the game window did not close"
eventually in_state "$about" Normal ||
    fail "the minimised dialog stayed hidden after the game window closed"
kill -0 "$game" || fail "the program ended with the dialog still open"
echo "the minimised dialog came back when the game window closed"
xdotool windowactivate "$about"
eventually is active "$about" || fail "the dialog is not active"
xdotool key Escape
eventually sh -c "! kill -0 $game 2>/dev/null" || fail "the program outlived its last window"
