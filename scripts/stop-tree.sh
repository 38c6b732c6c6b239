# shellcheck shell=bash
# Sourced by the commands that build Qt for Windows in the background: stop_tree PID stops a
# process and everything it started, gathered before any is stopped.
stop_tree() {
    local pids=("$1") i=0
    while ((i < ${#pids[@]})); do
        mapfile -t -O "${#pids[@]}" pids < <(pgrep -P "${pids[i]}" || true)
        i=$((i + 1))
    done
    kill "${pids[@]}" 2>/dev/null || true
}
