#!/usr/bin/env bash
# The test command's supervision of its run, through the real script
# (tools/run-tests.sh --quick, in a build directory of this test's own):
#   - a SIGTERM that comes at any moment, from the first instant on, ends
#     the run within seconds with status 143;
#   - SIGKILL to the script during a build, with QV_TEST_RUN already set as
#     an enclosing run or a hand would set it, leaves nothing of the run:
#     the reaper ends it;
#   - SIGQUIT during a build ends the run like SIGTERM, with status 131;
#   - a temporary directory that resists removal does not change the exit
#     status: as root, a file that not even root may remove is named in a
#     warning; otherwise a read-only directory is made writable and removed.
# What is left of a run is read from the system (runstate.sh).  The build
# directories' path holds a space and characters that a regular expression
# reads otherwise, as a developer's may.
#
# Usage: supervision_test.sh SOURCE_DIR
set -euo pipefail

root=$(cd "$1" && pwd)
script=$root/tools/run-tests.sh
scratch=$(mktemp -d)
builds="$scratch/test runs (1+1)" # the build directories of the cases
mkdir "$builds"
stuck= # a file made immutable by the last case, to be freed at the end

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# shellcheck source=tests/testrun/runstate.sh
source "$root/tests/testrun/runstate.sh"

cleanup() {
    local dir
    if [ -n "$stuck" ]; then chattr -i "$stuck" 2>/dev/null || true; fi
    for dir in "$builds"/*/; do
        [ -d "$dir" ] || continue
        leftovers "${dir%/}" | awk '{ print $1 }' | xargs -r kill -KILL 2>/dev/null || true
    done
    chmod -R u+rwX "$scratch" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# Starts the test command in build directory $1, with the environment given
# after it (NAME=VALUE ...), in the background: RUN is its pid, LOG its
# output.
startrun() {
    local buildroot=$1
    shift
    mkdir -p "$buildroot"
    LOG=$buildroot.log
    env BUILD_ROOT="$buildroot" "$@" bash "$script" --quick >"$LOG" 2>&1 &
    RUN=$!
}

# Waits until a compiler of the run in build directory $1 is at work.
await_build() {
    local start=$SECONDS p
    while :; do
        for p in $(leftovers "$1" | awk '{ print $1 }'); do
            [ "$(cat "/proc/$p/comm" 2>/dev/null)" = cc1plus ] && return 0
        done
        kill -0 "$RUN" 2>/dev/null || fail "the test command ended before it built anything: $(tail -n 5 "$LOG")"
        ((SECONDS - start < 300)) || fail "the test command started no compiler in 300 s"
        sleep 0.2
    done
}

# Waits up to $2 seconds for the test command (RUN) to end, and sets STATUS
# to its exit status and TOOK to the seconds it took from now.
await_end() {
    local start=$SECONDS
    while kill -0 "$RUN" 2>/dev/null; do
        ((SECONDS - start < $2)) || fail "$1: the test command still runs $2 s after the signal"
        sleep 0.05
    done
    STATUS=0
    wait "$RUN" || STATUS=$?
    TOOK=$((SECONDS - start))
}

# ---- A SIGTERM at any moment of the start, the first instant included.
buildroot=$builds/early
for delay in 0 0.01 0.03 0.06 0.1 0.15 0.2 0.3 0.5 0.8 1.2 2 3; do
    startrun "$buildroot"
    sleep "$delay"
    kill -TERM "$RUN"
    await_end "SIGTERM at $delay s" 10
    [ "$STATUS" = 143 ] ||
        fail "SIGTERM at $delay s: the test command exited with $STATUS: $(tail -n 3 "$LOG")"
    expect_nothing_left "$buildroot" 10 "SIGTERM at $delay s"
    echo "SIGTERM $delay s after the start: ended in $TOOK s, status $STATUS, nothing left"
done

# ---- SIGKILL during a build, QV_TEST_RUN already set: as by a run the
# command was started in, and as by a hand that names this very shell, the
# test command's parent.
for preset in "99999.1 12345.2" "$$.1"; do
    buildroot=$builds/killed
    startrun "$buildroot" QV_TEST_RUN="$preset"
    await_build "$buildroot"
    kill -KILL "$RUN"
    wait "$RUN" 2>/dev/null || true
    start=$SECONDS
    expect_nothing_left "$buildroot" 60 "SIGKILL during a build (QV_TEST_RUN=$preset)"
    echo "SIGKILL during a build, QV_TEST_RUN=\"$preset\": nothing left after $((SECONDS - start)) s"
done

# ---- SIGQUIT during a build.
buildroot=$builds/quit
startrun "$buildroot"
await_build "$buildroot"
kill -QUIT "$RUN"
await_end "SIGQUIT during a build" 30
[ "$STATUS" = 131 ] || fail "SIGQUIT: the test command exited with $STATUS: $(tail -n 3 "$LOG")"
grep -q "^== interrupted by SIGQUIT" "$LOG" || fail "SIGQUIT: no word of the interruption: $(tail -n 3 "$LOG")"
expect_nothing_left "$buildroot" 10 "SIGQUIT during a build"
echo "SIGQUIT during a build: ended in $TOOK s, status $STATUS, nothing left"

# ---- A temporary directory that resists removal.
buildroot=$builds/stuck
startrun "$buildroot"
await_build "$buildroot"
runtmp=$(tmpdirs "$buildroot")
[ "$(wc -l <<<"$runtmp")" = 1 ] || fail "the run has not one temporary directory: $runtmp"
mkdir "$runtmp/left"
touch "$runtmp/left/file"
if [ "$(id -u)" = 0 ]; then
    chattr +i "$runtmp/left/file" || fail "cannot make a file immutable in $runtmp"
    stuck=$runtmp/left/file
else
    chmod a-w "$runtmp/left"
fi
kill -TERM "$RUN"
await_end "SIGTERM with a directory that resists removal" 30
[ "$STATUS" = 143 ] || fail "the cleanup changed the exit status to $STATUS: $(tail -n 3 "$LOG")"
grep -q "^== interrupted by SIGTERM" "$LOG" || fail "no word of the interruption: $(tail -n 3 "$LOG")"
if [ -n "$stuck" ]; then
    grep -qF "== warning: cannot remove $runtmp" "$LOG" ||
        fail "the directory that resisted removal is not named: $(tail -n 3 "$LOG")"
    chattr -i "$stuck"
    stuck=
    rm -rf "$runtmp"
    echo "a directory that resisted removal: named in a warning, status $STATUS kept"
else
    [ ! -e "$runtmp" ] || fail "the read-only directory was not removed"
    echo "a read-only directory: made writable and removed, status $STATUS kept"
fi
expect_nothing_left "$buildroot" 10 "SIGTERM with a directory that resists removal"
echo "supervision of the test command: ok"
