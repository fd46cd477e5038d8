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
SAVEP1=${E2E_MAINROW[mainsavep1]}
LOADP1=${E2E_MAINROW[mainloadp1]}
SAVEP2=${E2E_MAINROW[mainsavep2]}
LOADP2=${E2E_MAINROW[mainloadp2]}

# The number of types in the content's folder $1: its numbered directories
# from 0 on (from 1 on with $2 = 1, for guns: type 0, the empty gun, is
# built in).
types() {
    local n=${2:-0}
    while [ -f "$E2E_SOURCE/data/$1/$n/config.txt" ]; do n=$((n + 1)); done
    echo "$n"
}

# Moves the cursor to row $1 and confirms, which must lead to phase $2.
choose() {
    e2e_cursor_to "$1"
    e2e_press_to z "$2"
}

# The share (percent) of pure red pixels in the window rows of the message
# box (three lines of 16 units from plane y 288 down to 240, x 64..528).
red_share() {
    /usr/bin/convert "$1" -crop 464x48+$((64 + WINX))+$((192 + WINY)) +repage \
        -fx '(r > 0.7 && g < 0.3 && b < 0.3) ? 1 : 0' -format '%[fx:int(100 * mean)]' info:
}

# Takes screenshot $1 until its red share is at least $2 ("more") or below
# it ("less"): the screens stay until a key is pressed, so the test waits
# for them to be drawn, up to 60 s.
red_until() {
    local shot=$1 limit=$2 want=$3 share start=$SECONDS
    while ((SECONDS - start < 60)); do
        e2e_screenshot "$shot"
        share=$(red_share "$shot")
        if [ "$want" = more ]; then [ "$share" -ge "$limit" ] && return 0; fi
        if [ "$want" = less ]; then [ "$share" -lt "$limit" ] && return 0; fi
        sleep 0.5
    done
    e2e_fail "$(basename "$shot"): red in the message box $share%, wanted $want than $limit%"
}

started() {
    e2e_wait_phase 60 title
    e2e_window_position
}

# A new campaign: New Game, the first ship bought, then Save P1 on "New File".
e2e_start
started
e2e_press_to z shop     # New Game
e2e_press_to z checkout # the first ship on offer
e2e_press_to z mainmenu # Buy
choose $SAVEP1 savep1
choose 0 mainmenu # "New File"
e2e_wait_slot 0
# One hangar ship, a flag per ship type, per gun type (the empty gun, type
# 0, among them) and per mission.
slotword() { e2e_save_word "$E2E_SAVES/0.qvs" "$1"; }
for count in "headnumhangar 1" "headnumshopships $(types ships)" "headnumshopguns $(types guns 1)" \
    "headnummissions $(types levels)"; do
    read -r word want <<<"$count"
    [ "$(slotword "$word")" = "$want" ] || e2e_fail "slot 0 holds $(slotword "$word") as $word, not $want"
done
size=$(stat -c %s "$E2E_SAVES/0.qvs")
[ "$size" = $((E2E_SAVESIZE[header] + E2E_SAVESIZE[shiprecord] + $(types ships) + $(types guns 1) +
    E2E_SAVESIZE[mission] * $(types levels) + E2E_SAVESIZE[checksum])) ] ||
    e2e_fail "slot 0 holds $size bytes"
ls "$E2E_SAVES" | grep -qv '^\(0\.qvs\|\.keep\)$' && e2e_fail "more than the slot in data/saves: $(ls "$E2E_SAVES")"
e2e_quit

# Started again: Load Game from the title, then Save P1 to the second slot.
e2e_start
started
choose "${E2E_TITLEROW[titleloadgame]}" loadp1
choose 0 mainmenu # slot 0
choose $SAVEP1 savep1
choose 1 mainmenu # past slot 0 to "New File"
e2e_wait_slot 1
e2e_same_slots 0 1

# Player 2 joins by loading slot 0, and Save P2 (refused without player 2)
# now opens player 2's list: its "New File" writes slot 2.
choose $LOADP2 loadp2
choose 0 mainmenu # slot 0
choose $SAVEP2 savep2
choose 2 mainmenu # past slots 0 and 1 to "New File"
e2e_wait_slot 2
e2e_same_slots 0 2
grep -q "Error" "$E2E_CONSOLE" && e2e_fail "the console reports an error"

# A damaged slot: a byte of its cash changed behind the checksum's back.
# Load P1 from it shows the corrupt-save message in red.
e2e_flip_byte "$E2E_SAVES/1.qvs" $((E2E_SAVEWORD[headcash] * E2E_SAVESIZE[word]))
red_until "$SHOTS/menu.png" 1 less
choose $LOADP1 loadp1
choose 1 corruptsave # slot 1
e2e_wait_console "Save file data/saves/1.qvs is damaged: its checksum does not match."
red_until "$SHOTS/corrupt.png" 5 more

# Confirmed: the title, from which slot 0 still loads.
e2e_press_to z title
red_until "$SHOTS/title.png" 5 less
choose "${E2E_TITLEROW[titleloadgame]}" loadp1
choose 0 mainmenu # slot 0
choose $SAVEP1 savep1
choose 3 mainmenu # past slots 0, 1 and 2 to "New File"
e2e_wait_slot 3
e2e_same_slots 0 3
kill -0 "$E2E_PID" || e2e_fail "the game died"

e2e_quit
echo "e2e saves: ok"
