#!/usr/bin/env bash
# Each wrapper that tests run through hands on the exit status of its command: one that lost it
# would make every test it runs pass, whatever the test found. Each runs a command that fails
# with a status of its own (none that a wrapper gives for itself) and one that succeeds; the
# command first makes sure it has the display server the wrapper promises, and leaves a mark, so
# that a wrapper that ran nothing, or ran it elsewhere, cannot pass either. Every on_*.sh of the
# folder is checked, and one without a row here fails, so that a new wrapper is never left out.
#   wrapper_status.sh SUPPORT_DIR WINE
set -uo pipefail
(($# == 2)) || { echo "usage: $0 SUPPORT_DIR WINE" >&2; exit 2; }
support=$1 wine=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
no_server=99 # the command's status when it found no display server

# Wrapper | how its command finds the display server it was promised. Wine's desktop wrapper
# runs a Windows program: cmd, with a batch file (Wine's cmd runs a line of several commands
# joined by || or & otherwise than Windows' does), in a prefix of this run's own.
declare -A checks=(
    [on_xvfb.sh]="xdpyinfo >/dev/null"
    [on_openbox.sh]="xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
    [on_sway.sh]="wayland-info >/dev/null && swaymsg -t get_version >/dev/null"
    [on_weston.sh]="wayland-info >/dev/null"
    [on_kwin.sh]="wayland-info >/dev/null"
    [on_mutter.sh]="wayland-info >/dev/null && gdbus introspect --session \
--dest org.gnome.Mutter.RemoteDesktop --object-path /org/gnome/Mutter/RemoteDesktop >/dev/null"
    [on_window_manager.sh]="xprop -id \$(xprop -root _NET_SUPPORTING_WM_CHECK | grep -Eo '0x[0-9a-f]+\$') \
_NET_WM_NAME | grep -qF \"= \\\"\$ZEMBRIK_WM_NAME\\\"\" && dbus-send --session --dest=org.freedesktop.DBus \
--print-reply / org.freedesktop.DBus.GetId >/dev/null"
    [on_wine_desktop.sh]="HKCU\\Software\\Wine\\Explorer\\Desktops shell
HKCU\\Software\\Wine\\AppDefaults\\cmd.exe\\Explorer Desktop"
)
# A wrapper that is given more before its command is run with each of these, as a wrapper of its
# own: the window manager's, with the name its window manager gives itself on the X server.
declare -A arguments=([on_window_manager.sh]="openbox xfwm4 marco muffin kwin_x11")
declare -A wm_names=([openbox]=Openbox [xfwm4]=Xfwm4 [marco]="Metacity (Marco)"
    [muffin]="Mutter (Muffin)" [kwin_x11]=KWin)
# The batch file: each KEY VALUE line of the row is looked up, then the mark and the status.
batch() { # ROW MARK STATUS
    local key value
    while read -r key value; do
        printf '@reg query %s /v %s >nul\r\n@if errorlevel 1 exit %s\r\n' "$key" "$value" "$no_server"
    done <<<"$1"
    printf '@type nul > Z:%s\r\n@exit %s\r\n' "${2//\//\\}" "$3"
}
export WINEPREFIX=$work/wine WINEDEBUG=-all
"$wine" wineboot --init >/dev/null 2>&1 || { echo "FAIL: $wine could not make a prefix"; exit 1; }

checked=0 failures=0 wrappers=0
for wrapper in "$support"/on_*.sh; do
    name=$(basename "$wrapper")
    if [[ -z ${checks[$name]:-} ]]; then
        ((++wrappers))
        echo "FAIL: $name has no row here"
        ((++failures))
        continue
    fi
    for given in ${arguments[$name]:--}; do
        ((++wrappers))
        given_arguments=()
        [[ $given == - ]] || given_arguments=("$given")
        export ZEMBRIK_WM_NAME=${wm_names[$given]:-}
        for want in 0 3; do
            mark=$work/ran-$checked
            got=0
            if [[ $name == on_wine_desktop.sh ]]; then
                batch "${checks[$name]}" "$mark" $want >"$work/check.bat"
                "$wrapper" "$wine" cmd.exe /c "Z:${work//\//\\}\\check.bat" >"$work/out" 2>&1 || got=$?
            else
                "$wrapper" "${given_arguments[@]}" \
                    bash -c "${checks[$name]} || exit $no_server; touch '$mark'; exit $want" \
                    >"$work/out" 2>&1 || got=$?
            fi
            ((++checked))
            echo "$name ${given_arguments[*]} on a command that exits with $want: $got"
            if ((got != want)) || [[ ! -e $mark ]]; then
                ((++failures))
                if ((got == no_server)); then
                    echo "FAIL: the command found no display server"
                elif [[ ! -e $mark ]]; then
                    echo "FAIL: the command did not run"
                else
                    echo "FAIL: the status was not handed on"
                fi
                sed 's/^/    /' "$work/out"
            fi
        done
    done
done
"$(dirname "$(command -v "$wine")")/wineserver" -k 2>/dev/null
((wrappers > 0)) || { echo "FAIL: no wrapper in $support"; exit 1; }
((checked == 2 * wrappers)) || { echo "FAIL: $checked runs, not $((2 * wrappers))"; exit 1; }
((failures == 0))
