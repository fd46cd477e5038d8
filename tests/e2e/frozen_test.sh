#!/usr/bin/env bash
# A game that freezes fails the test that waits on it within a couple of
# minutes, saying why, however long that test's own waits are.  The played
# campaign (playthrough_test.sh) runs as it does in the test command, and
# some seconds of game time into its first flight its game is stopped
# (SIGSTOP: its frames and its clock stand still, as in a freeze).  The
# flight's loop waits up to 600 s of game time, which a stopped game never
# reaches: the campaign test must fail all the same, within two minutes of
# the stop, naming the stand-still, and leave no game behind.
source "$(dirname "$0")/lib.sh"

e2e_need_content levels/0/config.txt

# The campaign test, in the background, its output in a log of our own.
# Its game names this script as its reader: the kernel (and gamepeek) let a
# process read the game only as its ancestor or as a descendant of the
# reader it named, and this script is neither the campaign test nor one of
# its descendants.
CHILD_LOG=$E2E_DIR/playthrough.log
E2E_GAME_READER=$$ bash "$E2E_SOURCE/tests/e2e/playthrough_test.sh" "$E2E_BINARY" "$E2E_SOURCE" \
    >"$CHILD_LOG" 2>&1 &
child=$!
child_running() { kill -0 "$child" 2>/dev/null; }
# Its scratch directory, kept as that of a failed test, is ours to remove.
remove_child_dir() {
    local dir
    dir=$(sed -n 's/^kept //p' "$CHILD_LOG" 2>/dev/null | tail -n 1)
    case $dir in "$E2E_BUILD"/e2e-runs/playthrough_test.*) rm -rf "$dir" ;; esac
}
cleanup() {
    if child_running; then
        kill -TERM "$child" 2>/dev/null || true
        wait "$child" 2>/dev/null || true
    fi
    if [ -n "$E2E_PID" ]; then kill -KILL "$E2E_PID" 2>/dev/null || true; fi
    remove_child_dir
}
trap 'cleanup; e2e_teardown' EXIT

# Its game, once started: the child's child that runs the game's binary.
start=$SECONDS
until E2E_PID=$(pgrep -P "$child" -x "$(basename "$E2E_BINARY")" | head -n 1) && [ -n "$E2E_PID" ]; do
    child_running || e2e_fail "the campaign test ended before its game started: $(tail -n 20 "$CHILD_LOG")"
    ((SECONDS - start < 120)) || e2e_fail "the campaign test started no game within 120 s"
    sleep 0.2
done
e2e_find_base

# Into its first flight: ten seconds of game time after the launch.
start=$SECONDS
until [ "$(e2e_phase)" = gameplay ]; do
    child_running || e2e_fail "the campaign test ended before its first flight: $(tail -n 20 "$CHILD_LOG")"
    ((SECONDS - start < 600)) || e2e_fail "the campaign test did not reach its first flight in 600 s"
    sleep 0.2
done
launched=$(e2e_read gametime)
until awk -v now="$(e2e_read gametime)" -v t="$launched" 'BEGIN { exit !(now - t >= 10) }'; do
    [ "$(e2e_phase)" = gameplay ] || e2e_fail "the first flight ended within ten seconds"
    ((SECONDS - start < 900)) || e2e_fail "the first flight ran no ten seconds of game time"
    sleep 0.2
done

kill -STOP "$E2E_PID"
stopped=$SECONDS
echo "the game (pid $E2E_PID) stopped $(e2e_read gametime) s into its game time, in flight"

# The campaign test fails, saying why, within two minutes.
status=0
while child_running && ((SECONDS - stopped < 180)); do sleep 0.5; done
child_running && e2e_fail "the campaign test still waits on its stopped game after $((SECONDS - stopped)) s"
wait "$child" || status=$?
took=$((SECONDS - stopped))
echo "the campaign test ended with status $status, $took s after the stop; it said:"
grep '^FAIL:' "$CHILD_LOG" || true
[ "$status" != 0 ] || e2e_fail "the campaign test passed with its game stopped"
((took <= 120)) || e2e_fail "the campaign test took $took s to fail, more than two minutes"
grep -q "^FAIL: the game's clock stood still for [0-9]* s in gameplay" "$CHILD_LOG" ||
    e2e_fail "the campaign test did not say that the game's clock stood still: $(grep '^FAIL:' "$CHILD_LOG")"
# It ended its game: the stopped process is gone, not left behind.
start=$SECONDS
while kill -0 "$E2E_PID" 2>/dev/null && ! grep -q zombie "/proc/$E2E_PID/status" 2>/dev/null; do
    ((SECONDS - start < 10)) || e2e_fail "the campaign test left its stopped game (pid $E2E_PID) behind"
    sleep 0.2
done
E2E_PID=
echo "e2e frozen: ok (a stopped game failed the campaign test in $took s)"
