#!/usr/bin/env bash
# Builds the game twice, as released and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test of both builds on a private
# Xvfb display (Mesa's software renderer) with OpenAL Soft's null output.
#
# Usage: tools/run-tests.sh [--quick] [--slow] [extra ctest arguments, e.g. -R saveload]
#   --quick   the release build and its unit tests only: no sanitizer build,
#             no end-to-end, fuzz, real-time audio or test-command tests (a
#             few minutes)
#   --slow    a slow machine on purpose: every screenshot takes 3 s longer,
#             every X server starts 20 s late, and a busy loop runs on each
#             processor the run may use, at the priority of everything else
#             (pin the run with taskset on a shared machine: the loops take
#             the processors they are given, and only those)
#
# The builds go to BUILD_ROOT (by default build-tests/ in the repository):
# BUILD_ROOT/release and BUILD_ROOT/sanitizer, configured by this script
# alone, so a developer's own build/ keeps its settings.  A failed end-to-end
# test keeps its files in BUILD_ROOT/<build>/e2e-runs/ until the next run.
#
# The run is a session of processes of its own, apart from the shell that
# started it, and every process of it carries the run's mark in its
# environment (tools/testrun/session.sh).  This script supervises it.
# SIGTERM, SIGINT (Ctrl-C), SIGHUP or SIGQUIT to this script, whenever it
# comes, ends the whole run within seconds: every build, test, game, X
# server and busy loop of it, not only its direct children, and no further
# step starts.  Should this script be gone without ending the run (SIGKILL),
# its reaper (tools/testrun/reaper.sh) ends the run at once.  Its temporary
# files go to a directory of its own under BUILD_ROOT (TMPDIR for every
# process of the run), removed when the run ends, however it ends; the exit
# status is the run's (0 passed, 1 failed) or that of the signal (130 INT,
# 143 TERM, 129 HUP, 131 QUIT), whatever the cleanup meets.
#
# The order makes the most of a small machine.  The end-to-end tests drive
# the real game in real time, and a game waits for its frames and the tests
# for the game, so they leave the processor idle at times: they run in the
# background at normal priority while the builds and the unit tests run at a
# lower one and fill the gaps.  The sanitizer build comes first, as its
# end-to-end run is the longest.  The recordings of real-time audio (label
# `realtime`) run last, one at a time, on an otherwise idle machine.
set -euo pipefail

# A shell that starts a command in the background without job control has it
# ignore SIGINT; the script takes the signals' usual actions again, so that
# SIGINT stops it however it was started.  (The mark is this process's own
# pid, which exec keeps: a mark inherited from another run does not count.)
if [ "${QV_TEST_SIGNALS:-}" != "$$" ]; then
    QV_TEST_SIGNALS=$$ exec env --default-signal=INT,QUIT,TERM,HUP bash "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
# The run is this script again, started by its supervisor with the run's
# mark as its first argument (after "--run-of"), the supervisor's pid first
# in it.  Anything else, an environment inherited from another run or set by
# hand included, starts a supervisor of a run of its own.
runof=
if [ "${1:-}" = --run-of ]; then
    # A run whose supervisor is already gone (killed before the run got
    # here: the run's parent is then another process) starts nothing: its
    # reaper ends what is left.
    if [ -z "${2:-}" ] || [ "${2%%.*}" != "$PPID" ]; then
        echo "== the supervisor of run ${2:-?} is gone: the run starts nothing" >&2
        exit 1
    fi
    runof=$2
    shift 2
fi
quick=
slow=
while [ $# -gt 0 ]; do
    case $1 in
    --quick) quick=yes ;;
    --slow) slow=yes ;;
    *) break ;;
    esac
    shift
done
extra=("$@")
buildroot=${BUILD_ROOT:-$root/build-tests}
mkdir -p "$buildroot"
buildroot=$(cd "$buildroot" && pwd)
release=$buildroot/release
sanitizer=$buildroot/sanitizer
clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# ---- The supervisor: starts the run in a session of its own and ends it ----
if [ -z "$runof" ]; then
    # shellcheck source=tools/testrun/session.sh
    source "$root/tools/testrun/session.sh"
    # A signal is acted on as it comes: the run is told to end at once, and
    # the loop below, which wakes ten times a second, ends it all.
    signalled=
    run=
    onsignal() {
        signalled=$1
        if [ -n "$run" ]; then kill -TERM -- "$run" -"$run" 2>/dev/null || true; fi
    }
    for signal in INT TERM HUP QUIT; do
        # shellcheck disable=SC2064
        trap "onsignal $signal" "$signal"
    done
    mark="$$.$(date +%s%N)"
    runtmp=$(mktemp -d "$buildroot/tmp.XXXXXX")
    # Other users may pass through it (not list it) to a directory that a
    # test made theirs, to run a step as an ordinary user; what each process
    # makes in it is its own (mktemp makes it private).
    chmod go+x "$runtmp"
    # The reaper ends the run should this script be gone without ending it
    # (SIGKILL): it waits, in a session of its own, on a pipe that only this
    # script holds open for writing, which ends when this script does.
    exec {lifeline}> >(exec setsid bash "$root/tools/testrun/reaper.sh" "$mark" "$runtmp")
    # What the loop below waits on: a pipe that never speaks.
    exec {tick}<> <(:)
    # What failed end-to-end tests kept in the last run.
    removetree "$release/e2e-runs"
    removetree "$sanitizer/e2e-runs"
    if [ -z "$signalled" ]; then
        QV_TEST_RUN="${QV_TEST_RUN:+$QV_TEST_RUN }$mark" TMPDIR=$runtmp \
            setsid bash "$0" --run-of "$mark" ${quick:+--quick} ${slow:+--slow} "${extra[@]}" \
            </dev/null {lifeline}>&- {tick}>&- &
        run=$!
        # (In a subshell: should the reaper be gone, the write's SIGPIPE ends
        # the subshell, not the supervisor.)
        (echo "run $run" >&"$lifeline") 2>/dev/null || true
        # A signal that came while the run was being started.
        [ -z "$signalled" ] || kill -TERM -- "$run" -"$run" 2>/dev/null || true
    fi
    begin=$SECONDS
    while [ -z "$signalled" ] && [ -n "$run" ] && kill -0 "$run" 2>/dev/null; do
        read -r -t 0.1 -u "$tick" || true
    done
    # From here on nothing may change the verdict but the run itself (or a
    # signal that came before it ended).
    set +e
    interrupted=$signalled
    status=0
    if [ -z "$interrupted" ]; then
        wait "$run"
        status=$?
    fi
    endrun "$mark" "$run"
    removetree "$runtmp"
    if [ -n "$interrupted" ]; then
        # Interrupted, the end-to-end tests' scratch directories are not kept.
        removetree "$release/e2e-runs"
        removetree "$sanitizer/e2e-runs"
        echo "== interrupted by SIG$interrupted after $(clock $((SECONDS - begin))):" \
            "every process of the run ended, its temporary files" \
            "$([ -e "$runtmp" ] && echo "not all removed (see the warning)" || echo removed)" || true
        case $interrupted in
        INT) status=130 ;;
        TERM) status=143 ;;
        QUIT) status=131 ;;
        *) status=129 ;;
        esac
    elif [ "$status" -gt 1 ]; then
        echo "== the run ended with status $status (killed from outside?): failed" || true
        status=1
    fi
    (echo done >&"$lifeline") 2>/dev/null || true
    exit "$status"
fi

# ---- The run ----------------------------------------------------------------
jobs=$(nproc)

# The sanitizer build's environment, for a subshell.  It preloads Mesa's
# software driver: without it the run would end in reports that say nothing
# of the cause.
# shellcheck source=tools/testrun/sanitizerenv.sh
source "$root/tools/testrun/sanitizerenv.sh"
swrast=$(swrastdriver)
if [ -z "$swrast" ]; then
    echo "Mesa's software driver swrast_dri.so is not installed (package libgl1-mesa-dri):" \
        "the tests need it; run tools/install-deps.sh" >&2
    exit 1
fi

logs=$(mktemp -d)
begin=$SECONDS

# Each step's name, start and end (seconds from the beginning), one a line,
# printed as a table at the end; a step that ran in the background shows
# beside the ones it overlapped.
timeline() {
    local name=$1 start=$2
    printf '%s\t%d\t%d\n' "$name" $((start - begin)) $((SECONDS - begin)) >>"$logs/timeline"
}

# Runs step $1 (the rest of the arguments: a command) and notes its times.
step() {
    local name=$1 start=$SECONDS result=0
    shift
    echo "== $name (from $(clock $((SECONDS - begin))))"
    "$@" || result=$?
    timeline "$name" "$start"
    echo "== $name: $([ $result = 0 ] && echo done || echo FAILED) in $(clock $((SECONDS - start)))"
    return $result
}

configure_and_build() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

# Our own code must build without a warning here.  The sanitizer build is
# optimised lightly and keeps line tables only: its reports still name file
# and line, and it builds in far less time than a full debug build.
buildrelease() { configure_and_build "$release" -DCMAKE_BUILD_TYPE=Release -DQV_WERROR=ON; }
buildsanitizer() {
    configure_and_build "$sanitizer" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DQV_SANITIZE=ON -DQV_BENCH=OFF \
        -DQV_WERROR=ON
}

# A slow machine on purpose (--slow): the screen grabber and the X server
# are slowed by wrappers put first on PATH, and a busy loop runs on each
# processor of the run.
slowdown() {
    local bin=$TMPDIR/slowmachine cpu
    mkdir -p "$bin"
    # The wrappers wait in the shell itself (a read that times out), so that
    # the process waiting is the one that then becomes the program.
    printf '#!/usr/bin/env bash\nread -r -t 3 <> <(:) || true\nexec %q "$@"\n' \
        "$(command -v import)" >"$bin/import"
    printf '#!/usr/bin/env bash\nread -r -t 20 <> <(:) || true\nexec %q "$@"\n' \
        "$(command -v Xvfb)" >"$bin/Xvfb"
    chmod +x "$bin/import" "$bin/Xvfb"
    export PATH="$bin:$PATH"
    for cpu in $(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
        awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }'); do
        taskset -c "$cpu" bash -c 'while :; do :; done' &
    done
    echo "== a slow machine: screenshots 3 s late, X servers 20 s late, busy loops on" \
        "processors $(taskset -pc $$ | sed 's/.*: //')"
}

# shellcheck source=tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"

export ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=0
# Mesa's software renderer draws on threads of its own, one for each of the
# machine's processors by default; on a machine shared by the builds, the
# unit tests and two games, drawing on the calling thread gives the same
# pictures for less processor time.
export LP_NUM_THREADS=0

# Every ctest run is also kept in a log, so that the failures, with what the
# failing tests printed, can be repeated at the very end, where a reader of
# only the last lines of a long run will see them.
runctest() {
    local log
    log=$(mktemp "$logs/ctest.XXXXXX")
    basename "$(pwd)" >"$log"
    ctest --output-on-failure "$@" "${extra[@]}" 2>&1 | tee -a "$log"
}

# The logic tests get one try: a test that fails now and then is a fault to
# find, not to retry.  They run without a display, so a test program that
# opens a window and is not labelled `display` fails every time, not only
# when the display is busy.  A test program that opens a window on the
# shared display (label `display`) may be turned away by the display under
# load, and GLUT ends that program at once; such a program gets up to two
# more tries, and a real failure fails all three.
unittests() {
    local result=0 skip='display|realtime|e2e'
    [ -z "$quick" ] || skip='display|realtime|e2e|fuzz|testcommand'
    (unset DISPLAY && runctest -j "$jobs" -LE "$skip") || result=1
    runctest -j "$jobs" -L display --repeat until-pass:3 || result=1
    return $result
}
realtimetests() { runctest -L realtime; }

# The end-to-end tests start their own displays, one at a time within a
# build.
e2etests() { runctest -L e2e; }

sanitizerenv() { sanitizerenvof "$root" "$swrast"; }

# Runs the end-to-end tests of build directory $1 ("release" or "sanitizer"
# in $2) in the background, at the priority this script started with, as
# soon as the build is done (the file built-$2 in the logs); their output goes
# to a log printed at the end.  A build that failed (failed-$2) ends them.
background=()
e2eafterbuild() {
    local dir=$1 kind=$2
    (
        until [ -e "$logs/built-$kind" ]; do
            [ -e "$logs/failed-$kind" ] && exit 1
            sleep 1
        done
        start=$SECONDS
        echo "== end-to-end tests of the $kind build started in the background" \
            "(at $(clock $((SECONDS - begin))))"
        cd "$dir"
        [ "$kind" != sanitizer ] || sanitizerenv
        result=0
        e2etests >"$logs/e2e-$kind" 2>&1 || result=1
        timeline "end-to-end tests, $kind build (in the background)" "$start"
        exit $result
    ) &
    background+=($!)
}

# Builds one build ("release" or "sanitizer" in $1) and marks it done.
build() {
    if build$1; then
        touch "$logs/built-$1"
    else
        touch "$logs/failed-$1"
        return 1
    fi
}

releaseunits() { (cd "$release" && unittests); }
sanitizerunits() { (cd "$sanitizer" && sanitizerenv && unittests); }
realtimeboth() {
    (cd "$release" && realtimetests) && (cd "$sanitizer" && sanitizerenv && realtimetests)
}

status=0
[ -z "$slow" ] || slowdown
start_private_xvfb
if [ -n "$quick" ]; then
    step "release build" build release || exit 1
    step "unit tests, release build" releaseunits || status=1
else
    e2eafterbuild "$sanitizer" sanitizer
    e2eafterbuild "$release" release
    # Everything else shares the machine with the games: a lower priority
    # (on a slow machine on purpose, the same as the busy loops).
    [ -n "$slow" ] || renice -n 10 -p $$ >/dev/null
    built=yes
    step "sanitizer build" build sanitizer || built=
    step "release build" build release || built=
    if [ -n "$built" ]; then
        step "unit tests, sanitizer build" sanitizerunits || status=1
        step "unit tests, release build" releaseunits || status=1
    fi
    echo "== waiting for the end-to-end tests (from $(clock $((SECONDS - begin))))"
    for pid in "${background[@]}"; do wait "$pid" || status=1; done
    if [ -n "$built" ]; then
        step "real-time audio tests, both builds" realtimeboth || status=1
    else
        status=1
    fi
    for kind in release sanitizer; do
        [ -f "$logs/e2e-$kind" ] || continue
        echo "== end-to-end, $kind build"
        cat "$logs/e2e-$kind"
    done
fi
stop_private_xvfb

# The failures again, each with what it printed: from its result line to the
# next test's line.  A failed end-to-end test names the directory it kept.
if [ $status -ne 0 ]; then
    echo "== failures"
    for log in "$logs"/ctest.*; do
        awk 'NR == 1 { dir = $0; next }
             /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { keep = ($0 !~ /(Passed|\*\*\*Skipped) +[0-9.]+ sec$/) }
             /^ *Start +[0-9]+: / || /^[0-9]+% tests passed/ { keep = 0 }
             /^The following tests FAILED:/ { keep = 1 }
             /^Errors while running CTest/ { keep = 0 }
             keep { print dir ": " $0 }' "$log" | tail -n 400
    done
    for kind in release sanitizer; do
        [ -d "$buildroot/$kind/e2e-runs" ] || continue
        find "$buildroot/$kind/e2e-runs" -mindepth 1 -maxdepth 1 -type d |
            sed 's/^/== kept by a failed end-to-end test: /'
    done
fi
echo "== steps (start, end, time; min:s from the beginning)"
while IFS=$'\t' read -r name from to; do
    printf '  %6s %6s %6s  %s\n' "$(clock "$from")" "$(clock "$to")" "$(clock $((to - from)))" "$name"
done <"$logs/timeline"
echo "== total $(clock $((SECONDS - begin))): $([ $status = 0 ] && echo passed || echo FAILED)"
exit $status
