#!/usr/bin/env bash
# Builds the game twice, as released and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test of both builds on a private
# Xvfb display (Mesa's software renderer) with OpenAL Soft's null output.
#
# Usage: tools/run-tests.sh [--quick] [extra ctest arguments, e.g. -R saveload]
#   --quick   the release build and its unit tests only: no sanitizer build,
#             no end-to-end, fuzz or real-time audio tests (a few minutes)
#
# The builds go to BUILD_ROOT (by default build-tests/ in the repository):
# BUILD_ROOT/release and BUILD_ROOT/sanitizer, configured by this script
# alone, so a developer's own build/ keeps its settings.
#
# The order makes the most of a small machine.  The end-to-end tests drive
# the real game in real time, and a game waits for its frames and the tests
# for the game, so they leave the processor idle at times: they run in the
# background at normal priority while the builds and the unit tests run at a
# lower one and fill the gaps.  The sanitizer build comes first, as its
# end-to-end run is the longest.  The recordings of real-time audio (label
# `realtime`) run last, one at a time, on an otherwise idle machine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
quick=
if [ "${1:-}" = --quick ]; then
    quick=yes
    shift
fi
extra=("$@")
buildroot=${BUILD_ROOT:-$root/build-tests}
mkdir -p "$buildroot"
buildroot=$(cd "$buildroot" && pwd)
release=$buildroot/release
sanitizer=$buildroot/sanitizer

# The sanitizer run preloads Mesa's software driver (see below): without it
# the run would end in reports that say nothing of the cause.
swrast=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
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
clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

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

# shellcheck source=tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"
background=()
cleanup() {
    local pid
    for pid in "${background[@]}"; do kill "$pid" 2>/dev/null || true; done
    stop_private_xvfb
    rm -rf "$logs"
}
trap cleanup EXIT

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
    [ -z "$quick" ] || skip='display|realtime|e2e|fuzz'
    (unset DISPLAY && runctest -j "$jobs" -LE "$skip") || result=1
    runctest -j "$jobs" -L display --repeat until-pass:3 || result=1
    return $result
}
realtimetests() { runctest -L realtime; }

# The end-to-end tests start their own displays, one at a time within a
# build.
e2etests() { runctest -L e2e; }

# The sanitizer build's environment, for a subshell.
sanitizerenv() {
    # Mesa's driver and libGLX keep allocations to process exit and are
    # unloaded before the leak report; preloading the driver keeps their frames
    # resolvable so the suppressions in the file can match them.
    export LSAN_OPTIONS="suppressions=$root/tests/sanitizer.supp:print_suppressions=0"
    export ASAN_OPTIONS="verify_asan_link_order=0:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LD_PRELOAD="$swrast"
}

# Runs the end-to-end tests of build directory $1 ("release" or "sanitizer"
# in $2) in the background, at the priority this script started with, as
# soon as the build is done (the file built-$2 in the logs); their output goes
# to a log printed at the end.  A build that failed (failed-$2) ends them.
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
start_private_xvfb
if [ -n "$quick" ]; then
    step "release build" build release || exit 1
    step "unit tests, release build" releaseunits || status=1
else
    e2eafterbuild "$sanitizer" sanitizer
    e2eafterbuild "$release" release
    # Everything else shares the machine with the games: a lower priority.
    renice -n 10 -p $$ >/dev/null
    built=yes
    step "sanitizer build" build sanitizer || built=
    step "release build" build release || built=
    if [ -n "$built" ]; then
        step "unit tests, sanitizer build" sanitizerunits || status=1
        step "unit tests, release build" releaseunits || status=1
    fi
    echo "== waiting for the end-to-end tests (from $(clock $((SECONDS - begin))))"
    for pid in "${background[@]}"; do wait "$pid" || status=1; done
    background=()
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

# The failures again, each with what it printed: from its result line to the
# next test's line.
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
fi
echo "== steps (start, end, time; min:s from the beginning)"
while IFS=$'\t' read -r name from to; do
    printf '  %6s %6s %6s  %s\n' "$(clock "$from")" "$(clock "$to")" "$(clock $((to - from)))" "$name"
done <"$logs/timeline"
echo "== total $(clock $((SECONDS - begin))): $([ $status = 0 ] && echo passed || echo FAILED)"
exit $status
