#!/usr/bin/env bash
# The end of a mission on the real game, on a copy of the game's content whose
# first mission sends a single enemy straight down the right edge: it escapes
# through the bottom while the player flies and fires on the left, and the
# mission is cleared, though not in full.  Under the level's tune, then the
# clear jingle, play runs on for the 5 s (of game time) of the end window,
# and then the game is back in the main menu, whose tune follows the jingle
# by the time those 5 s took.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/missionlib.sh"

e2e_need_content levels/0/config.txt
DATA=$E2E_SOURCE/data

fixture=$E2E_DIR/data
e2e_one_enemy_content "$fixture"

launch_first_mission "$fixture"
# Fly left, firing on the latched trigger (K), while the enemy falls, until
# the game is back on the main menu.  No fire key is held down: one held on
# into the main menu would launch the mission again.
e2e_press k
e2e_hold 3 a
e2e_await_mission_end 0
[ "$OUTCOME" = clear ] || e2e_fail "the mission with one escaping enemy ended $OUTCOME, not clear"
# The end window lasted 5 s of game time (not 10: the enemy escaped).
window=$(e2e_read transtime)
awk -v t="$window" 'BEGIN { exit !(t >= 5 && t < 5.5) }' ||
    e2e_fail "the end window lasted $window s of game time, not 5"
# How long it lasted on the clock, as the phase watcher saw it.
wall=$(awk -v a="$(e2e_seen_at missionclear)" -v b="$(e2e_seen_at mainmenu)" 'BEGIN { printf "%.2f", b - a }')
sleep 3 # the main menu's tune, heard past the clip the recording is searched for
e2e_quit

# The enemy escaped, so the plain clear jingle plays, once, after the
# level's tune.
tune=$(expect_tune "$DATA/chiptunes/patrol/" -l)
jingle=$(expect_tune "$DATA/chiptunes/mission_clear/" "")
[ "$jingle" -gt "$tune" ] || e2e_fail "the jingle came before the level's tune"
menu=$(expect_tune "$DATA/chiptunes/main_menu/" -l)
# Game time never runs ahead of the clock, and runs behind it when frames
# are slow: the main menu's tune follows the jingle by at least the 5 s of
# the end window, and by no more than the window lasted on the clock (with a
# margin for the watcher's sampling).
gap=$(awk -v j="$jingle" -v m="$menu" 'BEGIN { printf "%.2f", (m - j) / 44100 }')
awk -v d="$gap" -v w="$wall" 'BEGIN { exit !(d >= 4.5 && d <= w + 1.5) }' ||
    e2e_fail "the main menu's tune came $gap s after the jingle; the end window took $wall s"
echo "e2e mission end: ok (the main menu's tune $gap s after the jingle; the end window took $wall s)"
