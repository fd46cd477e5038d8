#!/usr/bin/env bash
# A mission flies on the real game: mission 0 of a new campaign is launched
# and flown with the keys for a few seconds, and the level's own tune streams
# from the first frame of the flight, heard sample for sample in the
# recording of the game's audio.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/missionlib.sh"

e2e_need_content levels/0/config.txt
DATA=$E2E_SOURCE/data
tune=$(level_tune "$DATA/levels/0/config.txt")
[ -n "$tune" ] || e2e_fail "cannot read the tune of level 0"

launch_first_mission "$DATA"
# Fly: left and firing, then right with both guns, then up and down.
e2e_hold 1.5 a z
e2e_hold 1.5 d z x
e2e_hold 1 w
e2e_hold 1 s
kill -0 "$E2E_PID" || e2e_fail "the game died in flight"

e2e_quit

at=$(expect_tune "$DATA/chiptunes/$tune/" -l)
echo "e2e mission: ok (the tune $tune streamed, its second second at frame $at)"
