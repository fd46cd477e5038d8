#!/usr/bin/env bash
# The test command's supervision of its run, through the real script
# (tools/run-tests.sh --quick, in a build directory of this test's own):
#   - a SIGTERM that comes at any moment, from the first instant on, ends
#     the run within seconds with status 143;
#   - SIGKILL to the script during a build, with QV_TEST_RUN already set as
#     an enclosing run or a hand would set it, leaves nothing of the run:
#     the reaper ends it;
#   - SIGQUIT during a build ends the run like SIGTERM, with status 131;
#   - a run whose mark names a process other than its parent (its
#     supervisor gone before the run's first check) starts nothing: it
#     exits with status 1 at once and says why, and starts no X server,
#     cmake, ctest or compiler, writes nothing and leaves nothing;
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

# Starts the command given after build directory $1 (by default the test
# command, --quick) in the background, with BUILD_ROOT naming that
# directory: RUN is its pid, LOG its output.
startrun() {
    local buildroot=$1
    shift
    [ $# -gt 0 ] || set -- bash "$script" --quick
    mkdir -p "$buildroot"
    LOG=$buildroot.log
    BUILD_ROOT=$buildroot "$@" >"$LOG" 2>&1 &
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

# The names in directory $1, on one line.
entries() { find "$1" -mindepth 1 -maxdepth 1 -printf '%f '; }

# Waits up to $2 seconds for the test command (RUN) to end, and sets STATUS
# to its exit status and TOOK to the seconds it took from now.
await_end() {
    local start=$SECONDS
    while kill -0 "$RUN" 2>/dev/null; do
        ((SECONDS - start < $2)) || fail "$1: the test command still runs $2 s later"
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

# ---- A run whose supervisor is gone before the run's first check: the
# mark names pid 1; this test, alive, but the run's grandparent, a shell
# standing between; a pid that merely begins with the parent's (PARENT
# stands for the pid of that shell, the run's parent).  Stand-ins first on
# PATH note every start of a tool that a run starts, and fail.
standins=$scratch/standins
mkdir "$standins"
for tool in Xvfb cmake ctest make ninja cc gcc c++ g++; do
    printf '#!/usr/bin/env bash\necho %q >>%q\nexit 1\n' "$tool" "$standins/started" \
        >"$standins/$tool"
    chmod +x "$standins/$tool"
done
buildroot=$builds/refused
for mark in 1.2 "$$.2" PARENT0.2; do
    mkdir -p "$buildroot/tmp.run"
    # shellcheck disable=SC2016
    startrun "$buildroot" env PATH="$standins:$PATH" TMPDIR="$buildroot/tmp.run" \
        bash -c 'bash "$0" --run-of "${1//PARENT/$$}" --quick; exit $?' "$script" "$mark"
    mark=${mark//PARENT/$RUN}
    await_end "a run of mark $mark" 30
    [ "$STATUS" = 1 ] || fail "a run of mark $mark exited with $STATUS: $(tail -n 3 "$LOG")"
    grep -qxF "== the supervisor of run $mark is gone: the run starts nothing" "$LOG" ||
        fail "a run of mark $mark does not say that it starts nothing: $(tail -n 3 "$LOG")"
    [ ! -e "$standins/started" ] ||
        fail "a run of mark $mark started $(sort -u "$standins/started" | paste -sd ' ')"
    [ -z "$(entries "$buildroot/tmp.run")" ] ||
        fail "a run of mark $mark wrote temporary files: $(entries "$buildroot/tmp.run")"
    rmdir "$buildroot/tmp.run"
    [ -z "$(entries "$buildroot")" ] ||
        fail "a run of mark $mark wrote into its build directory: $(entries "$buildroot")"
    expect_nothing_left "$buildroot" 10 "a run of mark $mark"
    echo "a run of mark $mark, not its parent's: exited in $TOOK s, status 1, started nothing, nothing left"
done

# ---- SIGKILL during a build, QV_TEST_RUN already set: as by a run the
# command was started in, and as by a hand that names this very shell, the
# test command's parent.
for preset in "99999.1 12345.2" "$$.1"; do
    buildroot=$builds/killed
    startrun "$buildroot" env QV_TEST_RUN="$preset" bash "$script" --quick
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
