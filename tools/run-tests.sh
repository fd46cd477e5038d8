#!/usr/bin/env bash
# Builds the game twice, as released and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test of both builds on a private
# Xvfb display (Mesa's software renderer) with OpenAL Soft's null output.
# Usage: tools/run-tests.sh [extra ctest arguments, e.g. -R Image]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
extra=("$@")

configure_and_build() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

# The sanitizer run preloads Mesa's software driver (see below): without it
# the run would end in reports that say nothing of the cause.
swrast=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
if [ -z "$swrast" ]; then
    echo "Mesa's software driver swrast_dri.so is not installed (package libgl1-mesa-dri):" \
        "the tests need it; run tools/install-deps.sh" >&2
    exit 1
fi

# Our own code must build without a warning here.
configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=Release -DQV_WERROR=ON
configure_and_build "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=ON \
    -DQV_BENCH=OFF -DQV_WERROR=ON

# shellcheck source=tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"
start_private_xvfb

export ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=0
status=0

# Every ctest run is also kept in a log, so that the failures, with what the
# failing tests printed, can be repeated at the very end, where a reader of
# only the last lines of a long run will see them.
logs=$(mktemp -d)
trap 'stop_private_xvfb; rm -rf "$logs"' EXIT
runctest() {
    local log
    log=$(mktemp "$logs/ctest.XXXXXX")
    basename "$(pwd)" >"$log"
    ctest --output-on-failure "$@" "${extra[@]}" 2>&1 | tee -a "$log"
}

# The logic tests get one try: a test that fails now and then is a fault to
# find, not to retry.  They run without a display, so a test program that
# opens a window and is not labelled `display` fails every time, not only
# when the display is busy.  A test that opens a window on the shared display
# (label `display`) may be turned away by the display under load, and GLUT
# ends that program at once; such a test gets up to two more tries, and a real
# failure fails all three.  The tests that record audio in real time (label
# `realtime`) run after the others, one at a time, on an idle machine.
unittests() {
    local result=0
    (unset DISPLAY && runctest -j "$jobs" -LE 'display|realtime|e2e') || result=1
    runctest -j "$jobs" -L display --repeat until-pass:3 || result=1
    runctest -L realtime || result=1
    return $result
}

# The end-to-end tests start their own displays and drive the real game in
# real time, one at a time within a build.  The two builds' runs go side by
# side: each game is one process with a display of its own, and the machine
# has room for two.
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

echo "== release build"
(cd "$root/build" && unittests) || status=1

echo "== sanitizer build"
(cd "$root/build-asan" && sanitizerenv && unittests) || status=1

echo "== end-to-end tests of both builds, side by side"
e2elogs=$(mktemp -d)
(cd "$root/build" && e2etests) >"$e2elogs/release" 2>&1 &
releasepid=$!
(cd "$root/build-asan" && sanitizerenv && e2etests) >"$e2elogs/sanitizer" 2>&1 &
sanitizerpid=$!
wait "$releasepid" || status=1
wait "$sanitizerpid" || status=1
echo "== end-to-end, release build"
cat "$e2elogs/release"
echo "== end-to-end, sanitizer build"
cat "$e2elogs/sanitizer"
rm -rf "$e2elogs"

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
exit $status
