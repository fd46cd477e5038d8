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

resident() { awk '/^VmRSS:/ {print $2}' "/proc/$E2E_PID/status"; }

# The screen's raw pixels into file $1.  The game draws the same frame the
# same way to the bit, so two shots of one screen are equal byte for byte.
grab() { import -window root -depth 8 "rgb:$1"; }

# Grabs the screen into $1 until it is the same as $2 or, with "differs",
# until it is not; up to 10 s, as loading a mission takes a while.
await() {
    local shot=$1 ref=$2 want=${3:-same} tries
    for ((tries = 0; tries < 100; tries++)); do
        grab "$shot"
        if cmp -s "$ref" "$shot"; then
            [ "$want" = same ] && return 0
        else
            [ "$want" = differs ] && return 0
        fi
        sleep 0.1
    done
    return 1
}

# Presses key $1 (player 1's: down s, confirm z) until the screen turns as `await` with the other arguments
# expects, up to three times: a press that begins and ends while the game is
# busy (a mission loading on a loaded machine) never reaches a screen.
act() {
    local key=$1 tries
    shift
    for ((tries = 0; tries < 3; tries++)); do
        e2e_press "$key"
        await "$@" && return 0
    done
    return 1
}

# One briefing: opened from the list, the cursor moved to CANCEL, cancelled.
briefing() {
    act z "$SHOTS/briefing$1.rgb" "$LIST" differs || e2e_fail "briefing $1 never opened"
    act s "$SHOTS/cancel$1.rgb" "$SHOTS/briefing$1.rgb" differs ||
        e2e_fail "the cursor of briefing $1 never moved"
    act z "$SHOTS/back.rgb" "$LIST" || e2e_fail "briefing $1 was not cancelled"
}

e2e_start
e2e_wait_console "done detecting levels" 30
# The title, once it stands still.
grab "$SHOTS/title.rgb"
for ((i = 0; i < 50; i++)); do
    sleep 0.2
    grab "$SHOTS/title2.rgb"
    cmp -s "$SHOTS/title.rgb" "$SHOTS/title2.rgb" && break
    mv "$SHOTS/title2.rgb" "$SHOTS/title.rgb"
done

# New Game, the first ship granted, the main menu, the mission list.
previous=title
for screen in shop checkout mainmenu list; do
    act z "$SHOTS/$screen.rgb" "$SHOTS/$previous.rgb" differs || e2e_fail "no $screen screen"
    previous=$screen
done
LIST=$SHOTS/list.rgb

briefing 1
sleep 1
first=$(resident)
for ((i = 2; i <= BRIEFINGS; i++)); do briefing "$i"; done
sleep 1
last=$(resident)

# Every briefing was the same mission's and each cancel went back to the list.
for shot in briefing cancel; do
    cmp -s "$SHOTS/${shot}1.rgb" "$SHOTS/$shot$BRIEFINGS.rgb" ||
        e2e_fail "briefing $BRIEFINGS does not show as the first did ($shot)"
done

echo "resident memory after the first briefing: $first kB, after $BRIEFINGS: $last kB"
[ "$last" -le $((first + MARGIN)) ] ||
    e2e_fail "$BRIEFINGS briefings raised resident memory from $first kB to $last kB"

e2e_quit
echo "e2e briefing memory: ok"
