#!/usr/bin/env bash
# A second ship on the real game: a new campaign is saved, given cash and a
# second ship type on sale in its slot (the game's own save stream and key,
# through the setcash helper), and loaded.  The second ship is bought for the
# price the checkout shows, upgraded in the hangar (armour raised, its first
# gun exchanged for another type the campaign may mount) and the changes
# confirmed for the cost the upgrade screen shows; it is selected for the
# mission, and the mission flown is flown in that ship: its own picture at
# the launch point, not the first ship's.  The cash is followed on every
# screen.  Every screen is read back against the game's own font.
source "$(dirname "$0")/lib.sh"
# shellcheck source=tests/e2e/screentext.sh
source "$(dirname "$0")/screentext.sh"

SETCASH=$(dirname "$E2E_BINARY")/setcash
[ -x "$SETCASH" ] || e2e_fail "the setcash helper is not built beside the game ($SETCASH)"
CASH=500000

# The two ship types: the one a new campaign buys, and the next one a player
# can steer (behaviour ainone, the twelfth field), which the slot puts on sale.
firstfile=$(first_player_ship)
[ -n "$firstfile" ] || e2e_fail "the content has no ship type for a player"
firstname=$(e2e_field "$firstfile" 1)
first=$(basename "$(dirname "$firstfile")")
second=$(e2e_ship_type ainone $((first + 1)))
[ -n "$second" ] || e2e_fail "the content has only one ship type for a player"
secondfile=$DATA/ships/$second/config.txt
secondname=$(e2e_field "$secondfile" 1)
armor=$(e2e_field "$secondfile" 6)

# The gun types the campaign may mount: those of the first ship (and the
# empty gun when its second is empty).  The slot of the second ship to
# exchange, and the type to put there: the first type its list offers other
# than the mounted one.  A slot's list holds the types that fit it in type
# order (the empty gun never in the first slot), then CANCEL.
mountable=$( (
    e2e_field "$firstfile" 10
    e2e_field "$firstfile" 11
    [ "$(e2e_field "$firstfile" 11)" != 0 ] || echo 0
) | sort -n -u)
# A row of the gun list: its text and colour name.
gunrowtext() { if [ "$1" = 0 ]; then echo "No Equip"; else echo "$(gunname "$1") (1)"; fi; }
gunrowcolour() { if [ "$1" = 0 ]; then echo pink; else echo white; fi; }
slot='' target='' listed=()
for s in 1 2; do
    mounted=$(e2e_field "$secondfile" $((9 + s)))
    listed=()
    for g in $mountable; do
        { [ "$s" = 2 ] || [ "$g" != 0 ]; } && [ $(($(gunslots "$g") & s)) != 0 ] || continue
        listed+=("$g")
        if [ -z "$target" ] && [ "$g" != "$mounted" ]; then target=$g; fi
    done
    if [ -n "$target" ]; then
        slot=$s
        break
    fi
done
[ -n "$slot" ] || e2e_fail "the campaign can mount no gun type the second ship lacks"
targetname=$(gunname "$target")
targetlabel="Gun$slot: $targetname ($([ "$target" = 0 ] && echo 0 || echo 1))"
echo "second ship: $secondname; gun slot $slot to become $targetname"

iceblue="0.8 0.8 1"
# shellcheck disable=SC2034 # read through ${!colour}
paleblue="0.7 0.7 1"

# The upgrade screen's rows (from Armor at the top; the cursor wraps round),
# and where the bar stands on row $1.
GUN1=${E2E_UPGRADEROW[upgradegun1]}
CONFIRM=${E2E_UPGRADEROW[upgradeconfirm]}
SELECT=${E2E_UPGRADEROW[upgradeselect]}
upgradebar() { echo 500 $((360 - 32 * $1)); }
# The main menu's bar on row $1.
menubar() { echo 290 $((360 - 32 * $1)); }

# Moves a screen's cursor with key $2 to row $4, each press awaited in the
# game's cursor, and checks that the bar stands at the place $3 gives for
# that row (in colour $5).  Screenshot $1.
#   step SHOT KEY PLACE ROW R G B
step() {
    e2e_cursor_to "$4" "$2"
    shoot "$1"
    # shellcheck disable=SC2046
    expect_bar "$SHOTS/$1.png" $("$3" "$4") "${@:5}"
}

# The change a cost readout at the right of line 448 shows (a figure in the
# format "$%i" or "($%i)"): a cost the cash covers in pink, one it does not
# in red, nothing in white, a refund in pale blue.  Prints it as a number,
# negative for a cost, once the screenshot shows it whole in its colour.
readout() {
    local shot=$1 figure colour
    for colour in pink red white paleblue; do
        # shellcheck disable=SC2086
        figure=$(read_right "$shot" 624 448 ${!colour})
        if [[ "$figure" =~ ^\(?\$(-?[0-9]+)\)?$ ]]; then
            # shellcheck disable=SC2086
            textshown "$shot" $((624 - 16 * ${#figure})) 448 "$figure" ${!colour} || continue
            case "$colour/${BASH_REMATCH[1]}" in
            pink/-* | red/-* | white/0 | paleblue/[1-9]*) ;;
            *) e2e_fail "$(basename "$shot"): the readout $figure is in $colour" ;;
            esac
            echo "${BASH_REMATCH[1]}"
            return 0
        fi
    done
    e2e_fail "$(basename "$shot"): no cost readout"
}

# Fails unless the cash corner of screenshot $1 shows $2 (in the format
# $3, "%i" by default).
expect_cash() {
    local text
    # shellcheck disable=SC2059
    printf -v text "${3:-%i}" "$2"
    expect_text "$1" $((624 - 16 * ${#text})) 464 "$text" $white
}

# How well the picture $2 of a ship fits screenshot $1 at the launch point:
# the smallest mean difference (0..255 a channel) between the picture's
# opaque inner pixels and the screen, over every place within the reach of
# the point where a new ship is launched.
launch_fit() {
    launchregions "$2" "$1"
    awk -v sw="$SPRITEW" -v sh="$SPRITEH" -v reach="$REACH" -v shots="$SHOTS" "$SPRITE_AWK"'
    BEGIN {
        n = loadsprite(shots "/sprite.txt", sw, sh)
        loadregion(0, shots "/launch0.txt")
        if (n < 50) { print 999; exit }
        printf "%.2f", bestfit(n, sw, sw + 2 * reach, reach)
    }'
}

# ---- A new campaign saved to slot 0, then given the cash and the second
# ship type on sale.
screentext_start
advance z "$SHOTS/shop.png" 64 224 "$firstname" $white
advance z "$SHOTS/checkout.png" 176 128 "Buy" $yellow
advance z "$SHOTS/mainmenu.png" 176 256 "Save P1" $white
expect_cash "$SHOTS/mainmenu.png" 0
step tosave s menubar "${E2E_MAINROW[mainsavep1]}" $olive
advance z "$SHOTS/savelist.png" 208 232 "New File" $white
advance z "$SHOTS/saved.png" 176 352 "Missions" $white
e2e_wait_slot 0
e2e_quit
"$SETCASH" "$E2E_SAVES/0.qvs" "$CASH" "$second" || e2e_fail "setcash could not rewrite slot 0"

# ---- Loaded: the cash on the slot list and the main menu.
screentext_start
shoot title2
expect_bar "$SHOTS/title2.png" 392 136 $blue
press_until s offbar "$SHOTS/title2.png" 392 136 $blue
advance z "$SHOTS/loadlist.png" 208 232 "\$$CASH" $white
advance z "$SHOTS/loaded.png" 176 352 "Missions" $white
cash=$(cash_of "$SHOTS/loaded.png")
[ "$cash" = "$CASH" ] || e2e_fail "the loaded campaign shows \$$cash, the slot holds \$$CASH"
expect_cash "$SHOTS/loaded.png" "$cash"

# ---- The shop offers the second ship; the checkout shows its price, and
# buying it takes exactly that.
step toshop s menubar "${E2E_MAINROW[mainshop]}" $olive
advance z "$SHOTS/shop2.png" 64 224 "$secondname" $white
expect_cash "$SHOTS/shop2.png" "$cash"
advance z "$SHOTS/checkout2.png" 176 128 "Buy" $yellow
expect_text "$SHOTS/checkout2.png" 208 416 "$secondname" $white
change=$(readout "$SHOTS/checkout2.png")
price=$((-change))
[ "$price" -gt 0 ] && [ "$price" -le "$cash" ] ||
    e2e_fail "the checkout's readout says $change against \$$cash"
expect_text "$SHOTS/checkout2.png" 208 384 "\$$price" $white
left=$((cash - price))
expect_text "$SHOTS/checkout2.png" $((624 - 16 * (${#left} + 2))) 432 "=\$$left" $white
expect_cash "$SHOTS/checkout2.png" "$cash" "\$%i"
advance z "$SHOTS/bought.png" 176 352 "Missions" $white
expect_cash "$SHOTS/bought.png" "$left"
[ "$(cash_of "$SHOTS/bought.png")" = "$left" ] || e2e_fail "the cash after the purchase is not \$$left"
cash=$left
echo "bought $secondname for \$$price: \$$cash left"

# ---- The hangar: the first ship flown (light yellow), the second below it.
step onhangar s menubar "${E2E_MAINROW[mainhangar]}" $olive
advance z "$SHOTS/hangar.png" 208 224 "$firstname" $lightyellow
expect_text "$SHOTS/hangar.png" 208 192 "$secondname" $white
expect_cash "$SHOTS/hangar.png" "$cash"
advance s "$SHOTS/onsecond.png" 208 224 "$secondname" $white

# Its upgrade screen: the price it was bought for, and for sale.
advance z "$SHOTS/upgrade.png" 176 352 "Armor       $armor" $white
expect_text "$SHOTS/upgrade.png" 208 416 "$secondname (\$$price)" $white
expect_text "$SHOTS/upgrade.png" 176 96 "Sell (\$$((price / 4)))" $yellow
expect_text "$SHOTS/upgrade.png" 592 448 "\$0" $white

# Armour raised.
advance d "$SHOTS/raised.png" 176 352 "Armor       $((armor + 10))" $iceblue
armourchange=$(readout "$SHOTS/raised.png")
[ "$armourchange" -lt 0 ] || e2e_fail "raising the armour costs nothing ($armourchange)"

# The gun slot's list: the other type chosen.
gunrow=$((GUN1 + slot - 1))
step ongun s upgradebar $gunrow $blue
colour=$(gunrowcolour "${listed[0]}")
# shellcheck disable=SC2086
advance z "$SHOTS/guns.png" 48 224 "$(gunrowtext "${listed[0]}")" ${!colour}
for ((row = 1; row < ${#listed[@]}; row++)); do
    [ "${listed[row - 1]}" != "$target" ] || break
    colour=$(gunrowcolour "${listed[row]}")
    # shellcheck disable=SC2086
    advance s "$SHOTS/guns.png" 48 224 "$(gunrowtext "${listed[row]}")" ${!colour}
done
gunchange=$(readout "$SHOTS/guns.png")
echo "armour raised: $armourchange; the gun exchanged on its list: $gunchange"
advance z "$SHOTS/gunchosen.png" 176 $((192 - 32 * (slot - 1))) "$targetlabel" $white

# What the changes cost, as the upgrade screen shows it, and the cash that
# would be left.
change=$(readout "$SHOTS/gunchosen.png")
[ "$change" != "$armourchange" ] || e2e_fail "exchanging the gun changed nothing in the cost"
after=$((cash + change))
[ "$after" -ge 0 ] || e2e_fail "the changes cost more than the cash ($change, \$$cash)"
expect_text "$SHOTS/gunchosen.png" $((624 - 16 * (${#after} + 2))) 432 "=\$$after" $white

# Confirm Changes: the hangar, the cash less exactly that cost.
step onconfirm w upgradebar $CONFIRM $blue
advance z "$SHOTS/confirmed.png" 208 224 "$firstname" $lightyellow
expect_cash "$SHOTS/confirmed.png" "$after"
[ "$(cash_of "$SHOTS/confirmed.png")" = "$after" ] || e2e_fail "the cash after confirming is not \$$after"
cash=$after
echo "changes confirmed for $change: \$$cash left"

# The second ship keeps its changes, and is selected for the mission.
advance s "$SHOTS/onsecond2.png" 208 224 "$secondname" $white
advance z "$SHOTS/upgrade2.png" 176 352 "Armor       $((armor + 10))" $white
expect_text "$SHOTS/upgrade2.png" 176 $((192 - 32 * (slot - 1))) "$targetlabel" $white
expect_text "$SHOTS/upgrade2.png" 592 448 "\$0" $white
step onselect w upgradebar $SELECT $blue
advance z "$SHOTS/selected.png" 208 192 "$secondname" $lightyellow
expect_text "$SHOTS/selected.png" 208 224 "$firstname" $white
expect_cash "$SHOTS/selected.png" "$cash"

# The hangar's CANCEL, the main menu, the first mission launched.
advance w "$SHOTS/oncancel.png" 176 224 CANCEL $pink
advance z "$SHOTS/menu.png" 176 352 "Missions" $white
expect_cash "$SHOTS/menu.png" "$cash"
mission=$(head -n 1 "$DATA/levels/0/config.txt" | tr -d '\r' | sed 's/[ \t]*$//')
advance z "$SHOTS/missions.png" 176 224 "$mission" $lightblue
advance z "$SHOTS/briefing.png" 176 192 "Accept Mission" $white
press_until z textgone "$SHOTS/flight.png" 176 192 "Accept Mission" $white

# ---- In flight, paused a moment after the launch and drawn unlit (the G
# key takes start-up's graphics level, the coloured light, to the flat one):
# the cash, and the ship at the launch point is the second ship's picture,
# not the first's.
grep -qF "Light coloration possible!" "$E2E_CONSOLE" ||
    e2e_fail "start-up did not reach graphics level 2 on the test display"
sleep 2
e2e_press_until p paused 1
shoot paused
expect_text "$SHOTS/paused.png" 256 312 "[PAUSED]" $white
e2e_settle "$SHOTS/paused.png"
e2e_press_until g GFX_LEVEL "${E2E_GFX[gfxflat]}"
await_shot "$SHOTS/unlit.png" "$SHOTS/paused.png" differs || e2e_fail "G did not change the frame"
e2e_settle "$SHOTS/unlit.png"
expect_cash "$SHOTS/unlit.png" "$cash"
secondfit=$(launch_fit "$SHOTS/unlit.png" "$DATA/ships/$second/0.png")
firstfit=$(launch_fit "$SHOTS/unlit.png" "$DATA/ships/$first/0.png")
echo "the launch point against $secondname's picture: $secondfit, against $firstname's: $firstfit"
awk -v s="$secondfit" -v f="$firstfit" 'BEGIN { exit !(s <= 3 && f > 3 * (s + 1)) }' ||
    e2e_fail "the ship flown is not $secondname (fit $secondfit, $firstname $firstfit)"
kill -0 "$E2E_PID" || e2e_fail "the game died in flight"

e2e_quit
echo "e2e fleet: ok"
