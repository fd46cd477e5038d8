# shellcheck shell=bash
# What is left of a run of the test command, read from the system, for the
# tests of its supervision: every process whose TMPDIR lies in the run's
# build directory (the run gives each of its processes a directory of its
# own there), the reaper of a run there, and the run's temporary directory.

# A regular expression (extended) that matches string $1 as it is.
# shellcheck disable=SC2016
regexquote() { printf '%s\n' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g'; }

# The processes left of the run in build directory $1, one "pid command" a
# line.  Root looks at the run of another user, whose build directory it
# is, as that user: the environment of another user's process is closed to
# a root without CAP_SYS_PTRACE (a container's, say).
leftovers() {
    local owner
    owner=$(stat -c %u -- "$1" 2>/dev/null) || owner=0
    if [ "$(id -u)" = 0 ] && [ "$owner" != 0 ]; then
        # shellcheck disable=SC2016
        setpriv --reuid="$owner" --regid="$(stat -c %g -- "$1")" --clear-groups \
            bash -c "$(declare -f regexquote ownleftovers)"'; ownleftovers "$1"' leftovers "$1" ||
            echo "? (cannot look at the processes of uid $owner)"
    else
        ownleftovers "$1"
    fi
}

# The processes left of the run in build directory $1 that this user may
# look at, as leftovers prints them.
ownleftovers() {
    local dir p
    dir=$(regexquote "$1")
    {
        grep -lzE -- "^TMPDIR=$dir/tmp\\." /proc/[0-9]*/environ 2>/dev/null |
            sed 's|/proc/\([0-9]*\)/environ|\1|'
        pgrep -f "reaper\\.sh [^ ]* $dir/tmp\\." || true
    } | sort -u | while read -r p; do
        [ "$p" != "$$" ] && [ -e "/proc/$p" ] &&
            echo "$p $({ tr '\0' ' ' <"/proc/$p/cmdline"; } 2>/dev/null | cut -c1-100)"
    done || true
}

# The run's temporary directories in build directory $1.
tmpdirs() { find "$1" -mindepth 1 -maxdepth 1 -name 'tmp.*' 2>/dev/null; }

# Fails (through `fail`) unless nothing of the run in build directory $1 is
# left within $2 seconds; $3 names the case.
expect_nothing_left() {
    local start=$SECONDS
    while [ -n "$(leftovers "$1")" ] || [ -n "$(tmpdirs "$1")" ]; do
        if ((SECONDS - start >= $2)); then
            fail "$3: $2 s on, the run left processes: $(leftovers "$1" | tr '\n' ';')" \
                "and directories: $(tmpdirs "$1" | tr '\n' ' ')"
        fi
        sleep 0.2
    done
}
