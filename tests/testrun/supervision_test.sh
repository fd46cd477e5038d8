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
#   - a directory in the run's temporary directory that resists removal
#     does not change the exit status: a read-only one is made writable
#     and removed, one that still resists is named in a warning; each case
#     runs where it can be made, as this user, as uid 65534 or as root
#     without some capabilities, and says otherwise that it is skipped and
#     why.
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

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# shellcheck source=tests/testrun/runstate.sh
source "$root/tests/testrun/runstate.sh"

# Frees directory $1 of whatever a case (below) did to what it holds, and
# removes it.
release() {
    chattr -R -i "$1" 2>/dev/null || true
    chmod -R u+rwX "$1" 2>/dev/null || true
    rm -rf "$1"
}

cleanup() {
    local dir
    for dir in "$builds"/*/; do
        [ -d "$dir" ] || continue
        leftovers "${dir%/}" | awk '{ print $1 }' | xargs -r kill -KILL 2>/dev/null || true
    done
    release "$scratch"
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

# ---- A directory that a test left in the run's temporary directory, and
# that resists removal, changes nothing of the exit status (143, the
# SIGTERM's).  Each case puts such a directory, holding a file, into the run
# while it builds, and then ends it.  What the cleanup does with it, and the
# runner it needs to be what its name says (see runner):
#   readonly   a directory that its owner, the user the run runs as, made
#              read-only: made writable and removed, without a warning.
#              Root passes over a file's modes: for root it runs as uid
#              65534 and as root without the capabilities to do so;
#   immutable  a file made immutable, which no one may remove: named in a
#              warning.  Root with CAP_LINUX_IMMUTABLE makes it;
#   foreign    a read-only directory of another user's, uid 65534's: named
#              in a warning.  Root without the capabilities that pass over
#              a file's modes and owner may neither remove nor change it.
# A case whose runner or directory cannot be had here says that it is
# skipped and why.
cases=( # runner, kind, outcome
    "caller readonly removed"
    "nobody readonly removed"
    "lessroot readonly removed"
    "caller immutable warned"
    "lessroot foreign warned"
)

nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
# shellcheck disable=SC2054
lessroot=(setpriv --inh-caps=-all --bounding-set=-dac_override,-dac_read_search,-fowner,-linux_immutable)

# Each makes directory $1, holding a file, as case kind KIND (make_KIND),
# which the words in $what name.
declare -A what=([readonly]="a read-only directory" [immutable]="an immutable file"
    [foreign]="another user's read-only directory")
make_readonly() { mkdir "$1" && touch "$1/file" && chown -R --reference="$1/.." "$1" && chmod a-w "$1"; }
make_immutable() { mkdir "$1" && touch "$1/file" && chattr +i "$1/file"; }
make_foreign() { mkdir "$1" && touch "$1/file" && chown -R 65534:65534 "$1" && chmod 0555 "$1"; }

# Sets TREE to sources that the runner (the command given) may read: a copy
# of their tracked files that every user may read ($scratch/sources), as
# uid 65534 may not read the sources themselves (in a home closed to others,
# say), nor root without CAP_DAC_READ_SEARCH (another user's); or, where
# there is no such copy, the sources themselves if it may read them.  Sets
# WHYNOT and fails otherwise.
sourcesfor() {
    if copysources; then
        TREE=$scratch/sources
    elif "$@" test -r "$root/tools/run-tests.sh"; then
        TREE=$root
    else
        WHYNOT="$WHYNOT; and the sources themselves are closed to it"
        return 1
    fi
}

# Makes the copy of the sources ($scratch/sources), or sets WHYNOT and fails.
copysources() {
    local copy=$scratch/sources file
    [ ! -d "$copy" ] || return 0
    if ! git -c safe.directory="$root" -C "$root" ls-files -z >"$scratch/tracked" 2>"$scratch/why"; then
        WHYNOT="the sources' tracked files are not known: $(head -n 1 "$scratch/why")"
        return 1
    fi
    mkdir "$copy"
    # (A tracked file deleted by hand is not copied.)
    if ! while IFS= read -r -d '' file; do
        [ ! -e "$root/$file" ] || printf '%s\0' "$file"
    done <"$scratch/tracked" | tar -C "$root" --null -T - -cf - |
        tar -C "$copy" --no-same-owner -xf - 2>"$scratch/why"; then
        WHYNOT="the sources cannot be copied: $(head -n 1 "$scratch/why")"
        rm -rf "$copy"
        return 1
    fi
    chmod -R a+rX "$copy"
}

# Sets RUNNER (the command before the test command that runs it as runner
# $1), TREE (the sources it runs), BASE (a directory of the runner's own)
# and WHO (the runner in words); or sets WHYNOT and fails.  The runners:
#   caller    this user, on the sources themselves;
#   nobody    uid 65534, for root: which needs a directory of this test's
#             that other users can reach (TMPDIR may lie in one closed to
#             them);
#   lessroot  root without CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH,
#             CAP_FOWNER or CAP_LINUX_IMMUTABLE (dropped from its bounding
#             set), for root that can drop them (CAP_SETPCAP).
runner() {
    case $1 in
    caller)
        RUNNER=() TREE=$root BASE=$scratch WHO="this user (uid $(id -u))"
        ;;
    nobody)
        WHO="uid 65534"
        [ "$(id -u)" = 0 ] || { WHYNOT="only root runs a case as another user" && return 1; }
        "${nobody[@]}" true 2>"$scratch/why" ||
            { WHYNOT="cannot run as uid 65534: $(head -n 1 "$scratch/why")" && return 1; }
        sourcesfor "${nobody[@]}" || return 1
        BASE=$scratch/nobody
        mkdir -p "$BASE"
        chown 65534:65534 "$BASE"
        chmod a+x "$scratch" "$builds"
        if ! "${nobody[@]}" test -w "$BASE"; then
            WHYNOT="uid 65534 cannot reach $scratch: a directory above it is closed to other users"
            return 1
        fi
        RUNNER=("${nobody[@]}" env HOME="$BASE" TMPDIR="$BASE")
        ;;
    lessroot)
        WHO="root without CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_LINUX_IMMUTABLE"
        [ "$(id -u)" = 0 ] || { WHYNOT="only root runs the test command as root" && return 1; }
        "${lessroot[@]}" true 2>"$scratch/why" ||
            { WHYNOT="cannot drop capabilities: $(head -n 1 "$scratch/why")" && return 1; }
        sourcesfor "${lessroot[@]}" || return 1
        RUNNER=("${lessroot[@]}") BASE=$scratch
        ;;
    esac
}

# Whether a directory of case kind $1, whose outcome is $2 (removed or
# warned), resists the runner as the case needs: the runner cannot remove
# it as it is, and one that is to stay not even after making it writable.
# Sets WHYNOT otherwise.
resists() {
    local sample=$BASE/sample
    if ! "make_$1" "$sample" 2>"$scratch/why"; then
        WHYNOT="cannot make one: $(head -n 1 "$scratch/why")"
        release "$sample"
        return 1
    fi
    WHYNOT=
    # shellcheck disable=SC2016
    if "${RUNNER[@]}" rm -rf "$sample" 2>/dev/null; then
        WHYNOT="$WHO removes it as it is"
    elif [ "$2" = warned ] &&
        "${RUNNER[@]}" bash -c 'chmod -R u+rwX "$1"; rm -rf "$1"' resists "$sample" 2>/dev/null; then
        WHYNOT="$WHO removes it once made writable"
    fi
    release "$sample"
    [ -z "$WHYNOT" ]
}

index=0
for row in "${cases[@]}"; do
    read -r who kind outcome <<<"$row"
    index=$((index + 1))
    if ! runner "$who" || ! resists "$kind" "$outcome"; then
        echo "skipped: ${what[$kind]}, the run as $WHO: $WHYNOT"
        continue
    fi
    name="${what[$kind]}, the run as $WHO"
    buildroot="$builds/hard $index"
    mkdir -p "$buildroot"
    chown --reference="$BASE" "$buildroot"
    startrun "$buildroot" "${RUNNER[@]}" bash "$TREE/tools/run-tests.sh" --quick
    await_build "$buildroot"
    runtmp=$(tmpdirs "$buildroot")
    [ "$(wc -l <<<"$runtmp")" = 1 ] || fail "$name: the run has not one temporary directory: $runtmp"
    "make_$kind" "$runtmp/left" || fail "$name: cannot put it in $runtmp"
    kill -TERM "$RUN"
    await_end "$name" 30
    [ "$STATUS" = 143 ] || fail "$name: the cleanup changed the exit status to $STATUS: $(tail -n 3 "$LOG")"
    grep -q "^== interrupted by SIGTERM" "$LOG" || fail "$name: no word of the interruption: $(tail -n 3 "$LOG")"
    if [ "$outcome" = removed ]; then
        [ ! -e "$runtmp" ] || fail "$name: the temporary directory was not removed: $(tail -n 3 "$LOG")"
        if grep -q "^== warning" "$LOG"; then
            fail "$name: a warning, though nothing resisted: $(grep "^== warning" "$LOG")"
        fi
        echo "$name: made writable and removed, status $STATUS kept"
    else
        grep -qF "== warning: cannot remove $runtmp" "$LOG" ||
            fail "$name: the directory that resisted removal is not named: $(tail -n 3 "$LOG")"
        release "$runtmp"
        echo "$name: named in a warning, status $STATUS kept"
    fi
    expect_nothing_left "$buildroot" 10 "$name"
done
echo "supervision of the test command: ok"
