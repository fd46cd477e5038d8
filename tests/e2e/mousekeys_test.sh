#!/usr/bin/env bash
# Mouse steering up to the end of a mission on the real game.  A new
# campaign's first mission, on a copy of the content where it sends a single
# enemy down the right edge, is flown with the mouse steering player 1 (O in
# flight) and the pointer held in the window's top-left corner, so that the
# mouse holds player 1's left and up slots in every frame, until the mission
# is decided.  Back on the main menu, nothing the mouse held is left: the
# cursor stays on the first row, and every key slot is clear.
source "$(dirname "$0")/lib.sh"

e2e_need_content levels/0/config.txt

# The enemy comes 30 s of game time after the launch: the flight lasts long
# enough for the mouse to be given to player 1 however slow the machine.
fixture=$E2E_DIR/data
e2e_one_enemy_content "$fixture" 30

# The key slots as the game holds them, "0" or "1" each, and one of them.
keyslots() { e2e_read keys; }
keyslot() {
    local slots
    read -r -a slots <<<"$(keyslots)"
    echo "${slots[${E2E_KEYSLOT[$1]}]:-}"
}

# ---- A new campaign, to the launch of its first mission.
e2e_start "$fixture"
e2e_wait_phase 60 title
e2e_press_to z shop     # New Game
e2e_press_to z checkout # the first ship on offer
e2e_press_to z mainmenu # Buy
e2e_press_to z missionmenu
e2e_press_to z mconfirm
e2e_watch_phases
mark=$(e2e_phasemark)
e2e_press_to z gameplay # Accept Mission

# ---- In flight: the pointer in the window's top-left corner, the mouse
# steering player 1, who is pulled left and up.
xdotool mousemove --window "$E2E_WID" 0 0
e2e_mouse_steers 1 || e2e_fail "the mission ended before the mouse was given to player 1"
start=$SECONDS
until [ "$(keyslot keyp1left)" = 1 ] && [ "$(keyslot keyp1up)" = 1 ]; do
    case $(e2e_phase) in
    gameplay | missionclear | missionfailed) ;;
    *) e2e_fail "the mission ended before the mouse was seen to steer (keys: $(keyslots))" ;;
    esac
    ((SECONDS - start < 60)) || e2e_fail "the mouse never held left and up (keys: $(keyslots))"
    sleep 0.1
done
echo "the mouse steers player 1: keys $(keyslots)"

# ---- The mission decided and its end window over: the main menu, with its
# cursor on the first row for good and no key slot set.
e2e_await_mission_end "$mark"
echo "mission $OUTCOME"
start=$SECONDS
while ((SECONDS - start < 3)); do
    row=$(e2e_read selindex)
    [ "$row" = 0 ] || e2e_fail "the main menu's cursor went to row $row (keys: $(keyslots))"
    sleep 0.1
done
[ "$(e2e_phase)" = mainmenu ] || e2e_fail "the main menu gave way to $(e2e_phase)"
slots=$(keyslots)
[ "$(wc -w <<<"$slots")" = "${E2E_KEYSLOT[numkeyslots]}" ] && [[ ! "$slots" =~ 1 ]] ||
    e2e_fail "key slots left set after the mission: $slots"
[ "$(e2e_read mouseplayer)" = 1 ] || e2e_fail "mouse steering did not keep its player"

e2e_stop_watching
e2e_quit
echo "e2e mouse keys: ok (mission $OUTCOME, the main menu's cursor on its first row)"
