#!/usr/bin/env bash
# The end of a mission on the real game, on a copy of the game's content whose
# first mission sends a single enemy straight down the right edge: it escapes
# through the bottom while the player flies and fires on the left, and the
# mission is cleared, though not in full.  Under the level's tune, then the
# clear jingle, play runs on for the 5 s of the end window, and then the game
# is back in the main menu, whose tune follows the jingle by those 5 s.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/missionlib.sh"

e2e_need_content levels/0/config.txt
DATA=$E2E_SOURCE/data

fixture=$E2E_DIR/data
e2e_one_enemy_content "$fixture"

launch_first_mission "$fixture"
# Fly left, firing on the latched trigger (K), while the enemy falls; then
# wait out the end window.  No fire key is held down: one held on into the
# main menu would repeat there and launch the mission again.
e2e_press k
e2e_hold 3 a
sleep 9
kill -0 "$E2E_PID" || e2e_fail "the game died at the end of the mission"
e2e_quit

# The enemy escaped, so the plain clear jingle plays, once, after the
# level's tune.
tune=$(expect_tune "$DATA/chiptunes/patrol/" -l)
jingle=$(expect_tune "$DATA/chiptunes/mission_clear/" "")
[ "$jingle" -gt "$tune" ] || e2e_fail "the jingle came before the level's tune"
menu=$(expect_tune "$DATA/chiptunes/main_menu/" -l)
# Game time runs a little slower than the clock when frames are slow.
gap=$(awk -v j="$jingle" -v m="$menu" 'BEGIN { printf "%.2f", (m - j) / 44100 }')
awk -v d="$gap" 'BEGIN { exit !(d >= 4.5 && d <= 8) }' ||
    e2e_fail "the main menu's tune came $gap s after the jingle, not 5 s"
echo "e2e mission end: ok (the main menu's tune $gap s after the jingle)"
