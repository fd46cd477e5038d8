#!/usr/bin/env bash
# A new campaign on the real game: the title, New Game, the first ship bought
# in the shop, the main menu, the mission list, the briefing and the launch.
# Each screen is photographed and its texts are read back against the
# game's own font.
source "$(dirname "$0")/lib.sh"

# shellcheck source=tests/e2e/screentext.sh
source "$(dirname "$0")/screentext.sh"

# What the content offers a new campaign: the first ship type steered by a
# player, and the first mission open from the start (its third line begins
# with a nonzero flag).
shipfile=$(first_player_ship)
[ -n "$shipfile" ] || e2e_fail "the content has no ship type for a player"
firstship=$(e2e_field "$shipfile" 1)
firstmission=
for ((n = 0; n < 20; n++)); do
    f=$DATA/levels/$n/config.txt
    [ -f "$f" ] || break
    if [ "$(sed -n 3p "$f" | awk '{print $1}')" != 0 ]; then
        firstmission=$(head -n 1 "$f" | tr '\r' ' ' | sed 's/[ \t]*$//')
        break
    fi
done
[ -n "$firstmission" ] || e2e_fail "the content has no mission open from the start"

screentext_start

# Title: the two items and the version line over the title picture.
shoot title
expect_text "$SHOTS/title.png" 256 128 "New Game" $yellow
expect_text "$SHOTS/title.png" 256 96 "Load Game" $yellow
expect_text "$SHOTS/title.png" 0 16 "Version 1.1.62 beta - 2008.6.10" $white
expect_no_text "$SHOTS/title.png" 256 128 "Load Game" $yellow

# New Game: the shop with the player ships, the first on the cursor's row.
e2e_press_to z shop
shoot shop
expect_no_text "$SHOTS/shop.png" 256 128 "New Game" $yellow
expect_text "$SHOTS/shop.png" 64 224 "$firstship" $white

# The checkout of that ship: granted at its own price, so nothing is left.
e2e_press_to z checkout
shoot checkout
expect_text "$SHOTS/checkout.png" 208 416 "$firstship" $white
expect_text "$SHOTS/checkout.png" 176 128 "Buy" $yellow
expect_text "$SHOTS/checkout.png" 176 96 "CANCEL" $pink
expect_text "$SHOTS/checkout.png" $((624 - 48)) 432 "=\$0" $white

# Buy: the main menu, the cash spent.
e2e_press_to z mainmenu
shoot mainmenu
# The game's labels, row by row down from the top.
for ((row = 0; row < E2E_MAINROW[mainentries]; row++)); do
    expect_text "$SHOTS/mainmenu.png" 176 $((352 - 32 * row)) "${E2E_MAINLABEL[$row]}" $white
done
expect_text "$SHOTS/mainmenu.png" 608 464 "0" $white
expect_no_text "$SHOTS/mainmenu.png" 176 288 "Hangar" $white

# Missions: the list with the first open mission on the cursor's row, never
# flown, so light blue.
e2e_press_to z missionmenu
shoot missions
expect_text "$SHOTS/missions.png" 176 224 "$firstmission" $lightblue

# The briefing: its name and rate centred at the top, and the two rows.
e2e_press_to z mconfirm
shoot briefing
title="$firstmission - 0%"
expect_text "$SHOTS/briefing.png" $((320 - 8 * ${#title})) 432 "$title" $white
expect_text "$SHOTS/briefing.png" 176 192 "Accept Mission" $white
expect_text "$SHOTS/briefing.png" 176 160 "CANCEL" $pink

# Accept: the mission is launched and the briefing is gone.
e2e_press_to z gameplay
shoot launch
expect_no_text "$SHOTS/launch.png" 176 192 "Accept Mission" $white
kill -0 "$E2E_PID" || e2e_fail "the game died at the launch"

e2e_quit
echo "e2e campaign: ok"
