#!/usr/bin/env bash
# A save slot with a newline after its checksum, on the real game, as a text
# tool or a copy leaves it.  A new campaign is saved to slot 0 and given cash
# there (the game's own save stream and key, through the setcash helper);
# then a newline is appended to the file.  Started again, Load Game reads the
# slot: the campaign loads (the main menu, not the corrupt-save screen) with
# the cash it was saved with, and saved again to a new slot it gives the
# bytes the slot held before the newline.  Every step waits for the game's
# phase or cursor.
source "$(dirname "$0")/lib.sh"

e2e_need_content ships/0/config.txt
SETCASH=$(dirname "$E2E_BINARY")/setcash
[ -x "$SETCASH" ] || e2e_fail "the setcash helper is not built beside the game ($SETCASH)"
CASH=4321

SAVEP1=${E2E_MAINROW[mainsavep1]}

# ---- A new campaign saved to slot 0 through "New File".
e2e_start
e2e_wait_phase 60 title
e2e_press_to z shop     # New Game
e2e_press_to z checkout # the first ship on offer
e2e_press_to z mainmenu # Buy
e2e_cursor_to $SAVEP1
e2e_press_to z savep1
e2e_cursor_to 0 # "New File": there is no slot yet
e2e_press_to z mainmenu
e2e_wait_slot 0
e2e_quit

# Cash in the slot, then a newline after its checksum.
"$SETCASH" "$E2E_SAVES/0.qvs" "$CASH" || e2e_fail "setcash could not rewrite slot 0"
cp "$E2E_SAVES/0.qvs" "$E2E_DIR/saved.qvs"
printf '\n' >>"$E2E_SAVES/0.qvs"
[ "$(stat -c %s "$E2E_SAVES/0.qvs")" = $(($(stat -c %s "$E2E_DIR/saved.qvs") + 1)) ] ||
    e2e_fail "the newline was not appended"

# ---- Started again: Load Game, slot 0.
e2e_start
e2e_wait_phase 60 title
e2e_cursor_to "${E2E_TITLEROW[titleloadgame]}"
e2e_press_to z loadp1
e2e_cursor_to 0 # slot 0
e2e_press_to z mainmenu
cash=$(e2e_read p1cash)
[ "$cash" = "$CASH" ] || e2e_fail "the loaded campaign has \$$cash, the slot \$$CASH"
grep -q "damaged" "$E2E_CONSOLE" && e2e_fail "the console calls the slot damaged"

# ---- Saved again to a new slot: the bytes the slot held before the newline.
e2e_cursor_to $SAVEP1
e2e_press_to z savep1
e2e_cursor_to 1 # "New File", after slot 0
e2e_press_to z mainmenu
e2e_wait_slot 1
cmp -s "$E2E_DIR/saved.qvs" "$E2E_SAVES/1.qvs" ||
    e2e_fail "saved again, the campaign gives other bytes than the slot held"
[ "$(e2e_phase)" = mainmenu ] || e2e_fail "the game left the main menu for $(e2e_phase)"

e2e_quit
echo "e2e save tail: ok (\$$cash loaded from a slot with a trailing newline, saved back the same)"
