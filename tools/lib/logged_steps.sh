# Steps whose output goes to a log file rather than the terminal, each failure named on the
# terminal with the log's last lines. Source it after common.sh (it uses say).
# shellcheck shell=bash

# How many of the log's last lines a failure prints.
LOGGED_STEP_TAIL_LINES=${LOGGED_STEP_TAIL_LINES:-30}

# run_logged_step <log> <what> <command...>: runs the command with its output appended to the
# log. On failure says which step failed and with what status, prints the log's last lines and
# the log's path on stderr, and returns the command's status.
run_logged_step() {
    local log=$1 what=$2
    shift 2
    local status=0
    "$@" >>"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        say "error: $what failed (exit status $status); the last lines of its log:"
        tail -n "$LOGGED_STEP_TAIL_LINES" "$log" | sed 's/^/    /' >&2
        say "full log: $log"
    fi
    return "$status"
}

# apply_patches_logged <log> <source folder> <patch...>: applies each patch (-p1) in turn,
# stopping at the first that does not apply cleanly, which is named.
apply_patches_logged() {
    local log=$1 folder=$2 patch
    shift 2
    for patch in "$@"; do
        run_logged_step "$log" "applying $(basename "$patch")" \
            patch --batch --forward -d "$folder" -p1 -i "$patch" || return
    done
}
