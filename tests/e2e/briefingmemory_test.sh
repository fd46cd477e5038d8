#!/usr/bin/env bash
# Opening a mission's briefing loads the whole mission, tiles and all, and
# cancelling it must give all of that back: after forty briefings opened and
# cancelled the game holds no more memory than after the first one, give or
# take what the allocator keeps for itself.
source "$(dirname "$0")/lib.sh"

DATA=$E2E_SOURCE/data
if [ ! -f "$DATA/ships/0/config.txt" ] || [ ! -f "$DATA/levels/0/config.txt" ]; then
    echo "SKIP: the briefing memory test needs the game's content"
    exit 0
fi

BRIEFINGS=40
# Resident memory may end this much above its level after the first briefing
# (kB).  A briefing that kept its mission's tiles would add about a megabyte
# each, several times this over the run.
MARGIN=8192

# The sanitizer build holds freed memory back in quarantine to catch late
# uses; here that would look like growth, so it is switched off.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"

SHOTS=$E2E_DIR/shots
mkdir -p "$SHOTS"

# The sanitizer run preloads the GL driver for the game; loaded into xdotool
# as well it makes each call take most of a second, long enough for the
# display to repeat a held key.
xdo() { env -u LD_PRELOAD xdotool "$@"; }

# Player 1's keys: down s, confirm z.  Held for a few frames, so the press
# cannot fall between two frames and be lost.
press() {
    local k
    for k in "$@"; do
        xdo keydown --window "$E2E_WID" "$k" 2>/dev/null || xdo keydown "$k"
        sleep 0.15
        xdo keyup --window "$E2E_WID" "$k" 2>/dev/null || xdo keyup "$k"
        sleep 0.2
    done
}

resident() { awk '/^VmRSS:/ {print $2}' "/proc/$E2E_PID/status"; }

shoot() {
    sleep 0.5
    e2e_screenshot "$SHOTS/$1.png"
}

# Pixels that differ between two screenshots.
differing() { (/usr/bin/compare -metric AE "$1" "$2" null: 2>&1 || true) | awk '{printf "%d", $1 + 0}'; }

e2e_start
e2e_wait_console "done detecting levels" 30
sleep 1

# New Game, the first ship granted, the main menu, the mission list.
press z z z z
shoot list
# The first briefing, cancelled.
press z
shoot briefing1
press s z
shoot list1
sleep 1
first=$(resident)

for ((i = 2; i <= BRIEFINGS; i++)); do press z s z; done
sleep 1
last=$(resident)

# The presses landed where they were meant to: the list and the briefing look
# different, and one more briefing opened now looks like the first.
[ "$(differing "$SHOTS/list.png" "$SHOTS/briefing1.png")" -gt 500 ] ||
    e2e_fail "the briefing never opened"
[ "$(differing "$SHOTS/list.png" "$SHOTS/list1.png")" -lt 50 ] ||
    e2e_fail "cancelling the first briefing did not return to the mission list"
press z
shoot briefinglast
[ "$(differing "$SHOTS/briefing1.png" "$SHOTS/briefinglast.png")" -lt 50 ] ||
    e2e_fail "after $BRIEFINGS briefings the next one does not show as the first did"

echo "resident memory after the first briefing: $first kB, after $BRIEFINGS: $last kB"
[ "$last" -le $((first + MARGIN)) ] ||
    e2e_fail "$BRIEFINGS briefings raised resident memory from $first kB to $last kB"

e2e_key Escape
e2e_wait_exit 20
[ "$E2E_STATUS" = 0 ] || e2e_fail "Esc ended the game with status $E2E_STATUS"
echo "e2e briefing memory: ok"
