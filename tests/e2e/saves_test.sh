#!/usr/bin/env bash
# Save slots on the real game: a new campaign bought and saved, the game quit
# and started again, Load Game from the title, the loaded campaign saved to a
# second slot byte for byte the same as the first; player 2 joins by loading a
# slot and is saved in turn; a damaged slot leads to the corrupt-save message
# in red and, confirmed, back to the title.
source "$(dirname "$0")/lib.sh"

e2e_need_content ships/0/config.txt
SHOTS=$E2E_DIR/shots
mkdir -p "$SHOTS"

# Main menu rows, counted down from "Missions".
SAVEP1=3
LOADP1=4
SAVEP2=5
LOADP2=6

# Confirms, then lets the next screen start its tune, a long first frame in
# the sanitizer build, before the next key.
confirm() {
    e2e_press z
    sleep 0.6
}

# Moves the cursor down $1 rows and confirms.
down_confirm() {
    local i
    for ((i = 0; i < $1; i++)); do e2e_press s; done
    confirm
}

# The share (percent) of pure red pixels in the window rows of the message
# box (three lines of 16 units from plane y 288 down to 240, x 64..528).
red_share() {
    /usr/bin/convert "$1" -crop 464x48+$((64 + WINX))+$((192 + WINY)) +repage \
        -fx '(r > 0.7 && g < 0.3 && b < 0.3) ? 1 : 0' -format '%[fx:int(100 * mean)]' info:
}

started() {
    e2e_wait_console "done detecting levels" 30
    e2e_window_position
    sleep 1
}

# A new campaign: New Game, the first ship bought, then Save P1 on "New File".
e2e_start
started
confirm # New Game
confirm # the first ship on offer
confirm # Buy
down_confirm $SAVEP1
confirm # "New File"
e2e_wait_slot 0
# One hangar ship, 20 ship types, 20 gun types, 20 missions.
size=$(stat -c %s "$E2E_SAVES/0.qvs")
[ "$size" = $((40 + 40 + 20 + 20 + 5 * 20 + 4)) ] || e2e_fail "slot 0 holds $size bytes"
ls "$E2E_SAVES" | grep -qv '^\(0\.qvs\|\.keep\)$' && e2e_fail "more than the slot in data/saves: $(ls "$E2E_SAVES")"
e2e_quit

# Started again: Load Game from the title, then Save P1 to the second slot.
e2e_start
started
down_confirm 1 # Load Game
confirm        # slot 0
down_confirm $SAVEP1
down_confirm 1 # past slot 0 to "New File"
e2e_wait_slot 1
e2e_same_slots 0 1

# Player 2 joins by loading slot 0, and Save P2 (refused without player 2)
# now opens player 2's list: its "New File" writes slot 2.
down_confirm $LOADP2
confirm # slot 0
down_confirm $SAVEP2
down_confirm 2 # past slots 0 and 1 to "New File"
e2e_wait_slot 2
e2e_same_slots 0 2
grep -q "Error" "$E2E_CONSOLE" && e2e_fail "the console reports an error"

# A damaged slot: Load P1 from it shows the corrupt-save message in red.
printf '\x01' | dd of="$E2E_SAVES/1.qvs" bs=1 seek=5 conv=notrunc status=none
e2e_screenshot "$SHOTS/menu.png"
[ "$(red_share "$SHOTS/menu.png")" -lt 1 ] || e2e_fail "red in the message box before the message"
down_confirm $LOADP1
down_confirm 1 # slot 1
e2e_wait_console "Save file data/saves/1.qvs is damaged: its checksum does not match."
sleep 0.5
e2e_screenshot "$SHOTS/corrupt.png"
share=$(red_share "$SHOTS/corrupt.png")
[ "$share" -ge 5 ] || e2e_fail "the corrupt-save message is not shown in red ($share%)"

# Confirmed: the title, from which slot 0 still loads.
confirm
e2e_screenshot "$SHOTS/title.png"
[ "$(red_share "$SHOTS/title.png")" -lt 5 ] || e2e_fail "the message stays after confirming"
down_confirm 1 # Load Game
confirm        # slot 0
down_confirm $SAVEP1
down_confirm 3 # past slots 0, 1 and 2 to "New File"
e2e_wait_slot 3
e2e_same_slots 0 3
kill -0 "$E2E_PID" || e2e_fail "the game died"

e2e_quit
echo "e2e saves: ok"
