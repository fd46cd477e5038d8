# shellcheck shell=bash
# The processes and the files of a test run, as the supervisor of the run
# (tools/run-tests.sh) and its reaper (tools/testrun/reaper.sh) end them.
#
# A run is a session of its own, and every process of it carries the run's
# mark in its environment: QV_TEST_RUN lists the marks of the run and of
# every run it runs in, so that a run started inside another one (a test of
# the test command) is ended with it.  A process that leaves the session
# keeps the mark; one that clears its environment stays in the session.

# The processes of the run marked $1 whose session is $2 (empty when not yet
# known), one pid a line, but for the calling shell.
runprocesses() {
    local mark=$1 session=${2:-}
    {
        [ -z "$session" ] || ps -o pid= -s "$session" 2>/dev/null || true
        grep -lzE -- "^QV_TEST_RUN=(.* )?${mark//./\\.}( .*)?\$" /proc/[0-9]*/environ 2>/dev/null |
            sed 's|/proc/\([0-9]*\)/environ|\1|' || true
    } | tr -d ' ' | sed '/^$/d' | sort -u | grep -vx -e "$$" -e "$BASHPID" || true
}

# Ends every process of the run marked $1 in session $2: asked to end
# (TERM) for a second and a half, then killed; a stopped process is killed
# as well.  Warns of any left after two more seconds.  Never fails.
endrun() {
    local mark=$1 session=${2:-} pids tries
    for ((tries = 0; tries < 15; tries++)); do
        pids=$(runprocesses "$mark" "$session")
        [ -n "$pids" ] || return 0
        # shellcheck disable=SC2086
        kill -TERM $pids 2>/dev/null || true
        sleep 0.1
    done
    pids=$(runprocesses "$mark" "$session")
    # shellcheck disable=SC2086
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
    for ((tries = 0; tries < 20; tries++)); do
        [ -n "$(runprocesses "$mark" "$session")" ] || return 0
        sleep 0.1
    done
    echo "== processes of the run still there: $(runprocesses "$mark" "$session" | tr '\n' ' ')" \
        >&2 || true
    return 0
}

# Removes directory $1 and everything in it.  What a test left read-only is
# made writable first; what still resists is named in a warning.  Never
# fails: the run's verdict is not the cleanup's to change.
removetree() {
    local dir=$1
    [ -e "$dir" ] || return 0
    rm -rf -- "$dir" 2>/dev/null && return 0
    chmod -R u+rwX -- "$dir" 2>/dev/null || true
    rm -rf -- "$dir" 2>/dev/null && return 0
    echo "== warning: cannot remove $dir: $(rm -rf -- "$dir" 2>&1 | head -n 1)" >&2 || true
    return 0
}
