#!/usr/bin/env bash
# The hangar loop on the real game: a new campaign's first ship bought, the
# main menu's Hangar opened, armour raised and the second gun's level raised
# on the gun choice screen, the cost followed from screen to screen and
# refused with no cash to pay it (a new campaign spends all its cash on its
# first ship), the changes taken back and confirmed, the ship selected for
# the mission, the hangar left and the mission launched.  Every screen is
# read back against the game's own font.
source "$(dirname "$0")/lib.sh"

# shellcheck source=tests/e2e/screentext.sh
source "$(dirname "$0")/screentext.sh"

# The ship a new campaign buys, from its file: name, agility, speed, armour,
# shield, allowance, slots and its two gun types.
shipfile=$(first_player_ship)
[ -n "$shipfile" ] || e2e_fail "the content has no ship type for a player"
name=$(e2e_field "$shipfile" 1)
agility=$(e2e_field "$shipfile" 4 | sed 's/\..*//')
speed=$(e2e_field "$shipfile" 5 | sed 's/\..*//')
armor=$(e2e_field "$shipfile" 6)
shield=$(e2e_field "$shipfile" 7)
mods=$(e2e_field "$shipfile" 8)
slots=$(e2e_field "$shipfile" 9)
gun1=$(e2e_field "$shipfile" 10)
gun2=$(e2e_field "$shipfile" 11)
[ "$gun2" -gt 0 ] && [ $(($(gunslots "$gun2") & 2)) != 0 ] && [ "$mods" -gt 1 ] &&
    [ "$slots" -gt 2 ] || e2e_fail "the first ship needs a second gun, modifications and slots"
# The second slot's list: the types the first purchase unlocks (the ship's own
# two, and No Equip when one of them is empty) that fit the slot, in type order.
listed=$( (
    echo "$gun1"
    echo "$gun2"
    if [ "$gun1" = 0 ]; then echo 0; fi
) | sort -n -u | while read -r g; do
    if [ $(($(gunslots "$g") & 2)) != 0 ]; then echo "$g"; fi
done)
gun2row=$(echo "$listed" | grep -n -x "$gun2" | cut -d: -f1)
gun2row=$((gun2row - 1))
gun2desc=$(sed -n 's/^[^*]*\*//p' "$DATA/guns/$gun2/config.txt" | head -n 1 | sed 's/\\.*//')

iceblue="0.8 0.8 1"
# The upgrade screen's rows.
ARMOR=${E2E_UPGRADEROW[upgradearmor]}
GUN2=${E2E_UPGRADEROW[upgradegun2]}
CONFIRM=${E2E_UPGRADEROW[upgradeconfirm]}
SELECT=${E2E_UPGRADEROW[upgradeselect]}
mods_colour() { awk -v l="$1" -v m="$mods" 'BEGIN { f = l / m; print 1, f, f }'; }

screentext_start

# New Game and the first ship, each screen awaited before its key: the main
# menu, no cash left.
shoot title
expect_text "$SHOTS/title.png" 256 128 "New Game" $yellow
advance z "$SHOTS/shop.png" 64 224 "$name" $white
advance z "$SHOTS/checkout.png" 176 128 "Buy" $yellow
advance z "$SHOTS/mainmenu.png" 176 320 "Hangar" $white
expect_text "$SHOTS/mainmenu.png" 608 464 "0" $white

# Hangar: the ship, the ship flown, in light yellow on the bar; CANCEL below.
press_until s onbar "$SHOTS/onhangar.png" 290 328 $olive
advance z "$SHOTS/hangar.png" 208 224 "$name" $lightyellow
expect_text "$SHOTS/hangar.png" 176 192 "CANCEL" 0.95 0.475 0.475
expect_no_text "$SHOTS/hangar.png" 176 320 "Hangar" $white

# The upgrade screen of that ship.
advance z "$SHOTS/upgrade.png" 176 352 "Armor       $armor" $white
expect_text "$SHOTS/upgrade.png" 176 320 "Shield      $shield" $white
expect_text "$SHOTS/upgrade.png" 176 288 "Speed       $speed" $white
expect_text "$SHOTS/upgrade.png" 176 256 "Agility     $agility" $white
expect_text "$SHOTS/upgrade.png" 176 224 "Exp. Slots  $slots" $white
expect_text "$SHOTS/upgrade.png" 176 192 "Gun1: $(gunname "$gun1") (1)" $white
expect_text "$SHOTS/upgrade.png" 176 160 "Gun2: $(gunname "$gun2") (1)" $white
expect_text "$SHOTS/upgrade.png" 176 128 "Confirm Changes" $yellow
expect_text "$SHOTS/upgrade.png" 176 96 "Can't sell Flagship" $red
expect_text "$SHOTS/upgrade.png" 176 64 "Select for Mission" $yellow
expect_text "$SHOTS/upgrade.png" 176 32 "CANCEL" $pink
expect_text "$SHOTS/upgrade.png" 208 384 "Mods Left: $mods" $white
expect_text "$SHOTS/upgrade.png" 16 352 "Use { }" $blue
expect_text "$SHOTS/upgrade.png" 576 432 "=\$0" $white
expect_text "$SHOTS/upgrade.png" 592 464 "\$0" $white

# Armour raised: one modification spent, a cost the empty purse cannot pay.
advance d "$SHOTS/raised.png" 176 352 "Armor       $((armor + 10))" $iceblue
# shellcheck disable=SC2046
expect_text "$SHOTS/raised.png" 208 384 "Mods Left: $((mods - 1))" $(mods_colour $((mods - 1)))
armourcost=$(read_right "$SHOTS/raised.png" 624 448 $red)
[[ "$armourcost" =~ ^\$-([0-9]+)$ ]] || e2e_fail "the raised armour's readout reads \"$armourcost\""
n=${BASH_REMATCH[1]}
expect_text "$SHOTS/raised.png" $((624 - 16 * (${#n} + 2))) 448 "\$-$n" $red
expect_text "$SHOTS/raised.png" $((624 - 16 * (${#n} + 3))) 432 "=\$-$n" $pink

# The second gun's list: the mounted type at its level, its description, and
# the cash that the raised armour would leave.
e2e_cursor_to "$GUN2"
shoot ongun2
expect_text "$SHOTS/ongun2.png" 16 160 "Use {}/~" $blue
advance z "$SHOTS/guns.png" 48 224 "$(gunname "$gun2") (1)" $white
expect_text "$SHOTS/guns.png" $((624 - 16 * (${#n} + 1))) 464 "-$n" $white
e2e_cursor_to "$gun2row"
shoot guns
expect_text "$SHOTS/guns.png" 48 224 "$(gunname "$gun2") (1)" $white
[ -z "$gun2desc" ] || expect_text "$SHOTS/guns.png" 384 400 "$gun2desc" $lightyellow
expect_text "$SHOTS/guns.png" $((624 - 16 * 4)) 448 "(\$0)" $white
expect_text "$SHOTS/guns.png" $((624 - 16 * (${#n} + 5))) 432 "=(\$-$n)" $pink

# Its level raised on the list: the readout adds the gun's cost.
advance d "$SHOTS/gunraised.png" 48 224 "$(gunname "$gun2") (2)" $white
guncost=$(read_right "$SHOTS/gunraised.png" 624 448 $red)
[[ "$guncost" =~ ^\(\$-([0-9]+)\)$ ]] || e2e_fail "the raised gun's readout reads \"$guncost\""
m=${BASH_REMATCH[1]}
expect_text "$SHOTS/gunraised.png" $((624 - 16 * (${#m} + 4))) 448 "(\$-$m)" $red
sum=$((n + m))
expect_text "$SHOTS/gunraised.png" $((624 - 16 * (${#sum} + 5))) 432 "=(\$-$sum)" $pink

# Chosen: the upgrade screen carries the raised gun, and its cost now counts
# in the ship's price (weighed by the ship's size, so not exactly the gun
# list's figure).
advance z "$SHOTS/gunchosen.png" 176 160 "Gun2: $(gunname "$gun2") (2)" $white
bothcost=$(read_right "$SHOTS/gunchosen.png" 624 448 $red)
[[ "$bothcost" =~ ^\$-([0-9]+)$ ]] || e2e_fail "the upgraded ship's readout reads \"$bothcost\""
total=${BASH_REMATCH[1]}
[ "$total" -gt "$n" ] || e2e_fail "the raised gun added nothing to the cost ($total, $n before)"
expect_text "$SHOTS/gunchosen.png" $((624 - 16 * (${#total} + 2))) 448 "\$-$total" $red
expect_text "$SHOTS/gunchosen.png" $((624 - 16 * (${#total} + 3))) 432 "=\$-$total" $pink

# Confirm Changes without the cash is refused: the screen stays.
e2e_cursor_to "$CONFIRM"
shoot onconfirm
expect_bar "$SHOTS/onconfirm.png" 500 136 $blue
e2e_press z
shoot refused
expect_text "$SHOTS/refused.png" 176 128 "Confirm Changes" $yellow
expect_text "$SHOTS/refused.png" $((624 - 16 * (${#total} + 2))) 448 "\$-$total" $red
expect_no_text "$SHOTS/refused.png" 208 224 "$name" $lightyellow
expect_bar "$SHOTS/refused.png" 500 136 $blue

# Both changes taken back: nothing to pay, and Confirm Changes goes through.
e2e_cursor_to "$ARMOR"
advance a "$SHOTS/armourback.png" 176 352 "Armor       $armor" $white
e2e_cursor_to "$GUN2"
advance a "$SHOTS/undone.png" 176 160 "Gun2: $(gunname "$gun2") (1)" $white
expect_text "$SHOTS/undone.png" 176 352 "Armor       $armor" $white
expect_text "$SHOTS/undone.png" 176 160 "Gun2: $(gunname "$gun2") (1)" $white
expect_text "$SHOTS/undone.png" 208 384 "Mods Left: $mods" $white
expect_text "$SHOTS/undone.png" 592 448 "\$0" $white
expect_text "$SHOTS/undone.png" 16 160 "Use {}/~" $blue
e2e_cursor_to "$CONFIRM"
advance z "$SHOTS/confirmed.png" 208 224 "$name" $lightyellow
expect_text "$SHOTS/confirmed.png" 608 464 "0" $white
expect_no_text "$SHOTS/confirmed.png" 176 128 "Confirm Changes" $yellow

# Selected for the mission, from a fresh upgrade screen: back in the hangar.
advance z "$SHOTS/again.png" 176 352 "Armor       $armor" $white
e2e_cursor_to "$SELECT"
shoot onselect
expect_bar "$SHOTS/onselect.png" 500 72 $blue
advance z "$SHOTS/selected.png" 208 224 "$name" $lightyellow

# The hangar's CANCEL: the main menu, then the first mission launched.
e2e_cursor_to "$(e2e_hangar_cancel)"
advance z "$SHOTS/menu.png" 176 352 "Missions" $white
expect_no_text "$SHOTS/menu.png" 208 224 "$name" $lightyellow
e2e_press_to z missionmenu
advance z "$SHOTS/briefing.png" 176 192 "Accept Mission" $white
e2e_press_to z gameplay
shoot launch
expect_no_text "$SHOTS/launch.png" 176 192 "Accept Mission" $white
kill -0 "$E2E_PID" || e2e_fail "the game died at the launch"

e2e_quit
echo "e2e hangar: ok"
