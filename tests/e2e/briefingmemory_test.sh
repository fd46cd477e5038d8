#!/usr/bin/env bash
# Opening a mission's briefing loads the whole mission, tiles and all, and
# cancelling it must give all of that back: after forty briefings opened and
# cancelled the game holds no more memory than after the first one, give or
# take what the allocator keeps for itself.
source "$(dirname "$0")/lib.sh"

e2e_need_content ships/0/config.txt levels/0/config.txt

BRIEFINGS=40
# Resident memory may end this much above its level after the first briefing
# (kB).  A briefing that kept its mission's tiles would add about a megabyte
# each, several times this over the run.
MARGIN=8192

# The sanitizer build holds freed memory back in quarantine to catch late
# uses, and keeps free pages until told to give them back; here both would
# look like growth, so freed memory is reused and returned as it would be.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0:allocator_release_to_os_interval_ms=500"

SHOTS=$E2E_DIR/shots
mkdir -p "$SHOTS"

# One briefing: opened from the list, the cursor moved to CANCEL, cancelled,
# each step awaited in the game's phase and cursor.  With a tag, the briefing
# and its cursor on CANCEL are kept as screens to compare.
briefing() {
    e2e_press_to z mconfirm
    [ -z "${1:-}" ] || e2e_settle "$SHOTS/briefing$1.png"
    e2e_cursor_to 1
    [ -z "${1:-}" ] || e2e_settle "$SHOTS/cancel$1.png"
    e2e_press_to z missionmenu
}

e2e_start
e2e_wait_console "done detecting levels"

# New Game, the first ship granted, the main menu, the mission list.
for phase in shop checkout mainmenu missionmenu; do e2e_press_to z "$phase"; done

briefing 1
sleep 1
first=$(e2e_rss_kb)
for ((i = 2; i < BRIEFINGS; i++)); do briefing; done
briefing "$BRIEFINGS"
sleep 1
last=$(e2e_rss_kb)

# Every briefing was the same mission's and each cancel went back to the list.
for shot in briefing cancel; do
    e2e_same_pixels "$SHOTS/${shot}1.png" "$SHOTS/$shot$BRIEFINGS.png" ||
        e2e_fail "briefing $BRIEFINGS does not show as the first did ($shot)"
done

echo "resident memory after the first briefing: $first kB, after $BRIEFINGS: $last kB"
[ "$last" -le $((first + MARGIN)) ] ||
    e2e_fail "$BRIEFINGS briefings raised resident memory from $first kB to $last kB"

e2e_quit
echo "e2e briefing memory: ok"
