#!/usr/bin/env bash
# Builds the save reader's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into BUILDDIR and runs it for SECONDS (60 by
# default), starting from the saved files in tests/fuzz/seeds/ and the corpus
# it kept in BUILDDIR/corpus from earlier runs.  Further arguments go to
# libFuzzer.  The test command runs it for a minute; run it longer by hand:
#   bash tests/fuzz/run.sh build-fuzz 3600
# A failing input is written to BUILDDIR as crash-*; pass it alone to
# BUILDDIR/savefile_fuzz to see it again.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))

clang=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$clang" ]; then
    echo "clang++ is not installed (packages clang-14, libclang-rt-14-dev):" \
        "run tools/install-deps.sh" >&2
    exit 1
fi
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$clang" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

mkdir -p "$build/corpus"
log=$build/fuzz.log
status=0
(cd "$build" && ./savefile_fuzz -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    "$@" corpus "$here/seeds") >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "the save reader failed under fuzzing (status $status); the input is in $build" >&2
    exit 1
fi
grep -E "^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)|INFO: seed corpus|Done " "$log"
echo "fuzzed the save reader for $seconds s"
