#!/usr/bin/env bash
# A trial of the test command's supervision in the middle of its end-to-end
# tests on a slow machine on purpose, run by hand (it needs both builds in
# its build directory, which a run of the test command leaves there):
# `tools/run-tests.sh --slow -R '^e2e\.'` is started on the processors
# given, and some seconds after its first game starts the script is sent a
# signal, SIGKILL by default, which it cannot catch.  A minute later nothing
# of the run may be left: no build, test, game, X server or busy loop, and
# no temporary directory.
#
# Usage: [BUILD_ROOT=DIR] [CPUS=LIST] bash tests/testrun/e2ekill_trial.sh [SECONDS] [SIGNAL]
#   BUILD_ROOT  the test command's build directory (build-tests/ by default)
#   CPUS        the processors the run is pinned to (taskset; the first two
#               of this process's by default)
#   SECONDS     how long after the first game starts the signal comes (30)
#   SIGNAL      KILL, TERM, INT, HUP or QUIT (KILL)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
buildroot=${BUILD_ROOT:-$root/build-tests}
mkdir -p "$buildroot"
buildroot=$(cd "$buildroot" && pwd)
cpus=${CPUS:-$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }' | head -n 2 | paste -sd,)}
into=${1:-30}
signal=${2:-KILL}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# shellcheck source=tests/testrun/runstate.sh
source "$root/tests/testrun/runstate.sh"

log=$(mktemp)
echo "== tools/run-tests.sh --slow -R '^e2e\\.' on processors $cpus, build directory $buildroot"
BUILD_ROOT=$buildroot taskset -c "$cpus" bash "$root/tools/run-tests.sh" --slow -R '^e2e\.' \
    >"$log" 2>&1 &
run=$!
start=$SECONDS

# The first game of the run.
until leftovers "$buildroot" | grep -q " [^ ]*/quorvane "; do
    kill -0 "$run" 2>/dev/null || fail "the run ended before a game started: $(tail -n 5 "$log")"
    ((SECONDS - start < 3600)) || fail "no game started within an hour"
    sleep 1
done
echo "== the first game started $((SECONDS - start)) s into the run; SIG$signal in $into s"
sleep "$into"
echo "== the run's processes before the signal:"
leftovers "$buildroot" | sed 's/^/   /'
kill -"$signal" "$run"
signalled=$SECONDS
wait "$run" 2>/dev/null || true
echo "== the script ended $((SECONDS - signalled)) s after the signal"
while [ -n "$(leftovers "$buildroot")$(tmpdirs "$buildroot")" ] && ((SECONDS - signalled < 60)); do
    sleep 0.2
done
[ -n "$(leftovers "$buildroot")$(tmpdirs "$buildroot")" ] ||
    echo "== nothing of the run left $((SECONDS - signalled)) s after the signal"
left=$((60 - (SECONDS - signalled)))
((left <= 0)) || sleep "$left"
left=$(leftovers "$buildroot")
dirs=$(tmpdirs "$buildroot")
tail -n 3 "$log"
rm -f "$log"
[ -z "$left$dirs" ] || fail "60 s after SIG$signal the run left: $left $dirs"
echo "== 60 s after SIG$signal nothing of the run is left: trial passed"
