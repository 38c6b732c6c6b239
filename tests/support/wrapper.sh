# shellcheck shell=bash
# What the wrappers here that start a display server share; sourced before they start anything.
# A wrapper gets a private folder, $work, and everything it started is ended with it, the folder
# removed, whichever way the wrapper ends: after its command, on a failure of its own, or on a
# signal (a test's timeout), so that no server outlives its test. Its command runs in the
# background, so that a signal ends the wrapper at once rather than when the command ends, and
# its exit status is the wrapper's: one that lost it would make every test it runs pass.
#   wrapper_started PID          a server it started, ended after the command, last started first
#   wrapper_fail MESSAGE...      says what went wrong, with the end of $work/log, and exits 1
#   wrapper_await PID WHAT CHECK [ARGUMENTS...]
#                                runs CHECK until it holds, for up to 20 s; fails once PID ended
#   wrapper_as_nobody FOLDER...  under root, the server runs as nobody, with FOLDER its own:
#                                "${server_as[@]}" SERVER ... is how it is started
#   wrapper_run COMMAND...       runs the command and exits with its status; when that is not 0,
#                                says so, and what the server said (wrapper_said, if defined)
#   wrapper_kde_settings FOLDER  KWin's settings, written into that configuration folder
# Servers write to $work/log.
set -euo pipefail

wrapper=$(basename "$0" .sh)
work=$(mktemp -d)
# shellcheck disable=SC2034 # the sourcing wrapper's, to start its server with
server_as=()
wrapper_servers=()
wrapper_command=

wrapper_stop() {
    local pids=() pid i
    if [[ -n $wrapper_command ]]; then pids+=("$wrapper_command"); fi
    for ((i = ${#wrapper_servers[@]} - 1; i >= 0; --i)); do
        pids+=("${wrapper_servers[i]}")
    done
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap wrapper_stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

wrapper_started() { # PID
    wrapper_servers+=("$1")
}

wrapper_fail() { # MESSAGE...
    echo "$wrapper: $*" >&2
    if [[ -s $work/log ]]; then tail -40 "$work/log" >&2; fi
    exit 1
}

wrapper_await() { # PID WHAT CHECK [ARGUMENTS...]
    local pid=$1 what=$2 i
    shift 2
    for ((i = 0; i < 400; ++i)); do
        kill -0 "$pid" 2>/dev/null || wrapper_fail "$what ended"
        if "$@"; then return 0; fi
        sleep 0.05
    done
    wrapper_fail "$what did not start"
}

wrapper_as_nobody() { # FOLDER...
    ((EUID == 0)) || return 0
    # Nobody must reach its folders through $work; what else $work holds stays root's.
    chmod 755 "$work"
    chown -R nobody: "$@"
    # shellcheck disable=SC2034
    server_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
}

# Plasma's title bars (Breeze), and no animations: a window is drawn at its place and size as soon
# as it is shown (a window being animated takes clicks scaled).
wrapper_kde_settings() { # FOLDER
    cat >"$1/kwinrc" <<'EOF'
[org.kde.kdecoration2]
library=org.kde.breeze
theme=Breeze
EOF
    cat >"$1/kdeglobals" <<'EOF'
[KDE]
AnimationDurationFactor=0
EOF
}

wrapper_run() { # COMMAND...
    local status=0
    # The command keeps the wrapper's standard input, which a background job would not.
    "$@" <&0 &
    wrapper_command=$!
    wait "$wrapper_command" || status=$?
    wrapper_command=
    if ((status != 0)); then
        echo "$wrapper: the command ended with status $status" >&2
        if declare -F wrapper_said >/dev/null; then wrapper_said >&2 || true; fi
    fi
    exit "$status"
}
