#!/usr/bin/env bash
# Builds the fuzz targets of the readers of outside data with clang
# (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) into BUILDDIR and
# runs each named TARGET (all of them when none is named) for SECONDS (30 by
# default), one after another.  Each starts from seeds made from the game's
# own data/, the seeds in tests/fuzz/seeds/<target>/ and the corpus it kept in
# BUILDDIR/corpus/<target> from earlier runs.  Arguments after "--" go to
# libFuzzer.  The test command runs every target briefly; run them longer by
# hand:
#   bash tests/fuzz/run.sh build-fuzz 3600 levelfile
# A failing input is written to BUILDDIR as <target>-crash-* (or -leak-,
# -timeout-, -oom-); pass it alone to BUILDDIR/<target>_fuzz to see it again.
#   --build-only   build and run nothing
#   --no-build     run what an earlier --build-only built
# Targets: savefile gunfile shipfile levelfile channels image.
set -Eeuo pipefail
trap 'echo "$0: line $LINENO failed (status $?)" >&2' ERR

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
alltargets=(savefile gunfile shipfile levelfile channels image)

build=yes run=yes
case ${1:-} in
--build-only) run=no && shift ;;
--no-build) build=no && shift ;;
esac
if [ $# -lt 1 ]; then
    echo "usage: $0 [--build-only | --no-build] BUILDDIR [SECONDS [TARGET...]] [-- ARGS]" >&2
    exit 2
fi
mkdir -p "$1"
builddir=$(cd "$1" && pwd)
shift
seconds=30
if [ $# -gt 0 ] && [ "$1" != -- ]; then
    seconds=$1
    shift
fi
targets=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    targets+=("$1")
    shift
done
[ $# -gt 0 ] && shift
[ ${#targets[@]} -gt 0 ] || targets=("${alltargets[@]}")

if [ $build = yes ]; then
    clang=$(command -v clang++-14 || command -v clang++ || true)
    if [ -z "$clang" ]; then
        echo "clang++ is not installed (packages clang-14, libclang-rt-14-dev):" \
            "run tools/install-deps.sh" >&2
        exit 1
    fi
    cmake -S "$here" -B "$builddir" -DCMAKE_CXX_COMPILER="$clang" >/dev/null
    cmake --build "$builddir" -j "$(nproc)" >/dev/null
fi
[ $run = yes ] || exit 0

# Copies the game's own files that a target reads into DIR, one file each; a
# score becomes one input: channels.txt, then each channel file after a zero
# byte.
dataseeds() {
    local target=$1 dir=$2 d
    case $target in
    gunfile | shipfile | levelfile)
        for d in "$root/data/${target%file}s"/*/; do
            [ -f "$d/config.txt" ] && cp "$d/config.txt" "$dir/$(basename "$d").txt"
        done
        ;;
    channels)
        for d in "$root/data/chiptunes"/*/ "$root/data/sfx"/*/; do
            [ -f "$d/channels.txt" ] || continue
            {
                cat "$d/channels.txt"
                local c=0
                while [ -f "$d/channel$c.ctc" ]; do
                    printf '\0'
                    cat "$d/channel$c.ctc"
                    c=$((c + 1))
                done
            } >"$dir/$(basename "$(dirname "$d")")-$(basename "$d")"
        done
        ;;
    image)
        # A few small images of each kind the game draws.  (Not `| head`:
        # under pipefail the list's writer, cut off by head, would fail the
        # script now and then.)
        local small f
        for d in ships guns levels particles; do
            mapfile -t small < <(find "$root/data/$d" -name '*.png' -size -2k | sort)
            for f in "${small[@]:0:4}"; do cp "$f" "$dir/$d-$(basename "$f")"; done
        done
        ;;
    esac
}

maxlen() {
    case $1 in
    channels) echo 16384 ;;
    levelfile) echo 8192 ;;
    *) echo 4096 ;;
    esac
}

status=0
for target in "${targets[@]}"; do
    program=$builddir/${target}_fuzz
    if [ ! -x "$program" ]; then
        echo "no fuzz target $target (known: ${alltargets[*]})" >&2
        status=1
        continue
    fi
    seeds=$builddir/seeds/$target
    rm -rf "$seeds"
    mkdir -p "$seeds" "$builddir/corpus/$target"
    dataseeds "$target" "$seeds"
    [ -d "$here/seeds/$target" ] && cp "$here/seeds/$target"/* "$seeds/"
    log=$builddir/$target.log
    result=0
    # An input that takes ten seconds is a hang.
    # The paths are absolute: the targets that write files work in a
    # directory of their own.  The readers' console messages (standard
    # output) would only slow the run down.
    "$program" -max_total_time="$seconds" -max_len="$(maxlen "$target")" -timeout=10 \
        -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$builddir/$target-" "$@" \
        "$builddir/corpus/$target" "$seeds" >"$log" 2>&1 || result=$?
    if [ "$result" -ne 0 ]; then
        tail -n 60 "$log"
        echo "the $target reader failed under fuzzing (status $result); the input is in $builddir" >&2
        status=1
        continue
    fi
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)|INFO: seed corpus|Done " "$log"
    echo "fuzzed the $target reader for $seconds s"
done
exit $status
