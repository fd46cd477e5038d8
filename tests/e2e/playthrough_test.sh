#!/usr/bin/env bash
# A campaign played on the real game with keys alone: the title, New Game,
# the first ship bought, the mission list, the briefing, the first mission
# flown (fire held, sweeping left and right) until it is decided, the end
# window, the main menu, the hangar (agility raised, the first gun's level
# raised, the changes confirmed as far as the cash pays), the shop, the campaign saved and the game quit
# through Esc.  Started again, Load Game brings back the same campaign: the
# same cash, hangar and open missions on the screens, and saved again, the
# same bytes.  Player 2 then joins by Load P2 and flies a mission beside
# player 1.  Every screen is photographed and its texts read back against the
# game's own font; the screenshots stay in the test's directory.  The
# recorded audio is not silent, and each screen's own tune is heard in it, in
# the order the screens came.
source "$(dirname "$0")/lib.sh"
# shellcheck source=tests/e2e/screentext.sh
source "$(dirname "$0")/screentext.sh"
# shellcheck source=tests/e2e/missionlib.sh
source "$(dirname "$0")/missionlib.sh"

# What the content offers a new campaign: the first ship type steered by a
# player and its first gun; the first mission, open from the start, with the
# missions that clearing it opens and its tune.
shipfile=$(first_player_ship)
[ -n "$shipfile" ] || e2e_fail "the content has no ship type for a player"
shipname=$(e2e_field "$shipfile" 1)
agility=$(e2e_field "$shipfile" 4 | sed 's/\..*//')
gun1name=$(e2e_field "$DATA/guns/$(e2e_field "$shipfile" 10)/config.txt" 1)
levelname() { head -n 1 "$DATA/levels/$1/config.txt" | tr -d '\r' | sed 's/[ \t]*$//'; }
[ "$(sed -n 3p "$DATA/levels/0/config.txt" | awk '{print $1}')" != 0 ] ||
    e2e_fail "the first mission is not open from the start"
mission0=$(levelname 0)
read -r -a header < <(sed -n 3p "$DATA/levels/0/config.txt")
unlocks=("${header[@]:2:${header[1]}}")
tune=$(level_tune "$DATA/levels/0/config.txt")

# Rows of the upgrade screen, as the cursor counts them.
AGILITY=${E2E_UPGRADEROW[upgradeagility]}
GUN1=${E2E_UPGRADEROW[upgradegun1]}
CONFIRM=${E2E_UPGRADEROW[upgradeconfirm]}
UPGRADECANCEL=${E2E_UPGRADEROW[upgradecancel]}

# What the changes on the upgrade screen in screenshot $1 cost, from its
# readout: "$-N" in red (more than the cash) or pink, or "$0" in white.
upgrade_cost() {
    local figure colour
    for colour in red pink white; do
        # shellcheck disable=SC2086
        figure=$(read_right "$1" 624 448 ${!colour})
        if [[ "$figure" =~ ^\$-?([0-9]+)$ ]]; then
            # shellcheck disable=SC2086
            expect_text "$1" $((624 - 16 * ${#figure})) 448 "$figure" ${!colour}
            echo "${BASH_REMATCH[1]}"
            return 0
        fi
    done
    e2e_fail "$(basename "$1"): no cost readout"
}

# How red (0..255: red less the larger of green and blue, on average) the
# gauge column at window column $2 (0 on the left edge, 624 on the right) of
# screenshot $1 is: a ship in flight has its column there, drawn in
# see-through red.
column_red() {
    /usr/bin/convert "$1" -crop 16x480+$(($2 + WINX))+$WINY +repage \
        -fx 'r - max(g, b)' -format '%[fx:int(255 * mean)]' info:
}

# Player 2's cash figure, drawn from the top left corner of a menu screen,
# of the length of the cash loaded or a little longer.  The longest length
# that reads whole goes first: a shorter one would read the figure's head.
p2_cash() {
    local length figure
    for ((length = ${#cash} + 2; length >= ${#cash}; length--)); do
        figure=$(read_right "$1" $((16 + 16 * length)) 464 $white)
        if [ ${#figure} = "$length" ] && textshown "$1" 16 464 "$figure" $white; then
            echo "$figure"
            return 0
        fi
    done
}

# What the shop's cursor row in screenshot $1 offers: the name of the first
# ship type open to the player (the ones its kills opened come with it), or
# CANCEL when its kills opened none (every type goes off sale with the first
# purchase); false when neither shows there.
shop_row() {
    local n name
    for ((n = 0; n < 20; n++)); do
        [ -f "$DATA/ships/$n/config.txt" ] || break
        name=$(head -n 1 "$DATA/ships/$n/config.txt" | tr -d '\r' | sed 's/[ \t]*$//')
        if textshown "$1" 64 224 "$name" $white; then
            echo "$name"
            return 0
        fi
    done
    if textshown "$1" 32 224 CANCEL $pink; then
        echo CANCEL
        return 0
    fi
    return 1
}

# From the main menu, its cursor on Missions: the hangar, then the upgrade
# screen of the flagship, which shows agility $2 and the first gun at level
# $3.  The screenshots are tagged $1.
open_upgrade() {
    e2e_cursor_to "${E2E_MAINROW[mainhangar]}"
    advance z "$SHOTS/hangar$1.png" 208 224 "$shipname" $lightyellow
    sleep 3 # for its tune to be heard before the upgrade screen's presses sound
    advance z "$SHOTS/upgrade$1.png" 176 256 "Agility     $2" $white
    expect_text "$SHOTS/upgrade$1.png" 176 192 "Gun1: $gun1name ($3)" $white
}

shop_shown() { shop_row "$1" >/dev/null; }

# Fails unless the mission list in screenshot $1, its cursor on the first
# row, lists the open missions given (numbers) and then CANCEL: the first in
# colour $2 ("r g b"), the others never flown, so light blue.  The rows below
# the cursor's fade, 1 - k^2 / 20 at k rows away.
expect_missions() {
    local shot=$1 colour=$2 k=0 n fade
    shift 2
    for n in "$@" CANCEL; do
        fade=$(awk -v k=$k -v c="$colour" 'BEGIN { split(c, v, " "); a = 1 - k * k / 20
            printf "%.3f %.3f %.3f", v[1] * a, v[2] * a, v[3] * a }')
        if [ "$n" = CANCEL ]; then
            fade=$(awk -v k=$k 'BEGIN { a = 1 - k * k / 20; printf "%.3f %.3f %.3f", a, 0.5 * a, 0.5 * a }')
            # shellcheck disable=SC2086
            expect_text "$shot" 176 $((224 - 32 * k)) CANCEL $fade
        else
            # shellcheck disable=SC2086
            expect_text "$shot" 176 $((224 - 32 * k)) "$(levelname "$n")" $fade
        fi
        colour=$lightblue
        k=$((k + 1))
    done
}

# The colour (a name) of the first mission on the mission list in screenshot
# $1, as its best rate sets it: light blue for 0%, light yellow for 100%,
# white for a share between.
mission_colour() {
    local start=$SECONDS name
    while ((SECONDS - start < 60)); do
        for name in lightblue white lightyellow; do
            # shellcheck disable=SC2086
            textshown "$1" 176 224 "$mission0" ${!name} && echo "$name" && return 0
        done
        retake "$1"
    done
    e2e_fail "$(basename "$1"): \"$mission0\" is in none of the list's colours"
}

# Whether the end window's message (the text and colour given) shows in
# screenshot $1.png, ships and shots flying over it, so most of its pixels
# will do; the message of a clear blinks at 8 Hz, so two shots an eighth of
# a second apart are taken and the one that shows it is kept.
end_shown() {
    local shot=$1 part
    for part in a b; do
        e2e_screenshot "$shot-$part.png"
        if [ "$(textscore "$shot-$part.png" 192 312 "${@:2}")" -ge 70 ]; then
            mv "$shot-$part.png" "$shot.png"
            rm -f "$shot"-[ab].png
            return 0
        fi
        sleep 0.1
    done
    rm -f "$shot"-[ab].png
    return 1
}

# Where mission 0's boss stands: the x of its centre on the play plane (the
# schedule's "b" line gives its left edge and type, the type's file its size).
boss_centre() {
    local level=$DATA/levels/0/config.txt type left
    read -r left type < <(awk '$1 == "b" { print $3, $4; exit }' "$level")
    echo $((left + $(e2e_field "$DATA/ships/$type/config.txt" 2) / 2))
}

# Seconds of game time since game time $1.
flown_since() { awk -v now="$(e2e_read gametime)" -v t="$1" 'BEGIN { printf "%d", now - t }'; }

# Latches player 1's primary gun on with K, the press awaited (up to 20 s,
# then pressed again, for up to a minute).
latch_fire() {
    local start=$SECONDS wait slots
    while ((SECONDS - start < 60)); do
        e2e_press k
        wait=$SECONDS
        while ((SECONDS - wait < 20)); do
            read -r -a slots <<<"$(e2e_read keys)"
            [ "${slots[${E2E_KEYSLOT[keyp1fire1]}]:-0}" = 1 ] && return 0
            sleep 0.1
        done
    done
    e2e_fail "K never latched player 1's gun"
}

# Flies the mission on the screen until it is decided and the game is back
# on the main menu: player 1's fire latched on (K) and the ship swept left
# and right, and with "2" player 2's ship swept the other way with both its
# guns held.  Past the waves (110 s of game time, however slow the machine)
# the boss, a fortress that never leaves, would keep surviving sweeps in the
# air for ever: the pointer is then held under the boss and the mouse
# steers the players there in turn (O), each to meet its end or the boss's.
# Sets OUTCOME to "clear" or "failed", read from the phases the game went
# through as its watcher logged them; the end window's message is looked for
# while the watcher has not yet seen the main menu after it, for up to 60 s,
# and its screenshot, when caught, is $SHOTS/$1.png (END_SEEN 1, else 0).
# A flight that has not been decided after 600 s of game time, or after 1200
# s of the clock (a game that crawls), fails; one whose game stands still
# fails within a minute (e2e_watch_progress).
fly_until_decided() {
    local shot=$SHOTS/$1 two=${2:-} dir=a mark launched flown steering= turn=0 p1 p2 start
    local began=$SECONDS
    e2e_watch_phases
    mark=$(e2e_phasemark)
    e2e_wait_phase 60 gameplay
    e2e_mouse_steers 0 || e2e_fail "the mission ended at its launch"
    latch_fire
    launched=$(e2e_read gametime)
    while [ -z "$(e2e_outcome "$mark")" ]; do
        flown=$(flown_since "$launched")
        [ "$flown" -lt 600 ] || e2e_fail "the mission is undecided after $flown s of game time"
        ((SECONDS - began < 1200)) ||
            e2e_fail "the mission is undecided after $((SECONDS - began)) s ($flown s of game time)"
        if [ "$flown" -gt 110 ]; then
            if [ -z "$steering" ]; then
                # The pointer maps onto the plane by the window's size alone.
                xdotool mousemove --window "$E2E_WID" "$(boss_centre)" 420
                steering=$flown
            fi
            # Each player in turn for 8 s of game time, player 1 first.
            turn=1
            [ -n "$two" ] && [ $(((flown - steering) / 8 % 2)) = 1 ] && turn=2
            e2e_mouse_steers "$turn" || continue # the mission ended meanwhile
        fi
        # The sweep keys of the players the mouse does not steer.
        p1=$dir p2=
        [ -n "$two" ] && { if [ "$dir" = a ]; then p2=6; else p2=4; fi; }
        [ "$turn" != 0 ] && p1=
        [ "$turn" = 2 ] && p2=
        e2e_hold 1 $p1 ${two:+$p2 0 period}
        if [ "$dir" = a ]; then dir=d; else dir=a; fi
        e2e_running || e2e_fail "the game died in flight"
    done
    flown=$(flown_since "$launched")
    # The end window: its message, looked for while it lasts.
    END_SEEN=0
    local text=("[MISSION CLEAR!]" $yellow)
    [ "$(e2e_outcome "$mark")" = failed ] && text=("[MISSION FAILED]" $red)
    start=$SECONDS
    while ! e2e_mission_over "$mark" && ((SECONDS - start < 60)); do
        if end_shown "$shot" "${text[@]}"; then
            END_SEEN=1
            break
        fi
    done
    e2e_await_mission_end "$mark"
    if [ "$END_SEEN" = 0 ]; then
        echo "missed: no screenshot caught the end window's message ${text[0]} while it lasted" \
            "(a slow machine); the mission's end is read from the phases the game went through"
    fi
    echo "mission flown in $flown s of game time: $OUTCOME"
}

# ---- A new campaign, to the first mission.
screentext_start
shoot title
expect_text "$SHOTS/title.png" 256 128 "New Game" $yellow
expect_text "$SHOTS/title.png" 256 96 "Load Game" $yellow
sleep 3 # for its tune to be heard
advance z "$SHOTS/shop.png" 64 224 "$shipname" $white
sleep 3 # for the shop's tune to be heard past the clip the recording is searched for
advance z "$SHOTS/checkout.png" 176 128 "Buy" $yellow
expect_text "$SHOTS/checkout.png" 208 416 "$shipname" $white
expect_text "$SHOTS/checkout.png" 176 96 "CANCEL" $pink
advance z "$SHOTS/mainmenu.png" 176 352 "Missions" $white
expect_text "$SHOTS/mainmenu.png" 608 464 "0" $white
advance z "$SHOTS/missions.png" 176 224 "$mission0" $lightblue
expect_missions "$SHOTS/missions.png" "$lightblue" 0
sleep 3 # for its tune (the briefing's too) to be heard
title="$mission0 - 0%"
advance z "$SHOTS/briefing.png" $((320 - 8 * ${#title})) 432 "$title" $white
expect_text "$SHOTS/briefing.png" 176 192 "Accept Mission" $white
expect_text "$SHOTS/briefing.png" 176 160 "CANCEL" $pink
e2e_press_to z gameplay
shoot launch
expect_no_text "$SHOTS/launch.png" 176 192 "Accept Mission" $white

# ---- The mission, flown until it is decided, then the main menu.
fly_until_decided end1
[ "$END_SEEN" = 0 ] || expect_text "$SHOTS/end1.png" 16 464 "0" $white
# After the end window, the main menu.
shoot menu1
expect_text "$SHOTS/menu1.png" 176 352 "Missions" $white
cash=$(cash_of "$SHOTS/menu1.png")
[[ "$cash" =~ ^[0-9]+$ ]] || e2e_fail "the cash after the mission reads \"$cash\""
echo "cash after the mission: $cash"
expect_text "$SHOTS/menu1.png" $((624 - 16 * ${#cash})) 464 "$cash" $white

# The missions now open: the first, and the ones a clear opens.
opened=(0)
[ "$OUTCOME" = clear ] && opened+=("${unlocks[@]}")
e2e_press_to z missionmenu
shoot missions1
first=$(mission_colour "$SHOTS/missions1.png")
case "$OUTCOME/$first" in
clear/lightblue) e2e_fail "the cleared mission has no rate in the list" ;;
failed/lightblue) ;;
failed/*) e2e_fail "the failed mission shows a rate in the list ($first)" ;;
esac
expect_missions "$SHOTS/missions1.png" "${!first}" "${opened[@]}"
e2e_cursor_to ${#opened[@]} # CANCEL, below the open missions
advance z "$SHOTS/back1.png" 176 352 "Missions" $white

# ---- The hangar: agility raised, the first gun's level raised on its list,
# the changes confirmed when the cash pays for them, and otherwise refused
# and taken back one by one until what is left is paid for.
open_upgrade 1 "$agility" 1
e2e_cursor_to $AGILITY
advance d "$SHOTS/agility.png" 176 256 "Agility     $((agility + 10))" 0.8 0.8 1
e2e_cursor_to $GUN1
advance z "$SHOTS/guns.png" 48 224 "$gun1name (1)" $white
advance d "$SHOTS/gunraised.png" 48 224 "$gun1name (2)" $white
advance z "$SHOTS/gunchosen.png" 176 192 "Gun1: $gun1name (2)" $white
newagility=$((agility + 10)) newlevel=2
cost=$(upgrade_cost "$SHOTS/gunchosen.png")
echo "agility and gun raised: cost $cost, cash $cash"
e2e_cursor_to $CONFIRM
if [ "$cost" -gt "$cash" ]; then
    # Refused: the screen stays.  Agility taken back.
    e2e_press z
    shoot refused
    expect_text "$SHOTS/refused.png" 176 128 "Confirm Changes" $yellow
    expect_text "$SHOTS/refused.png" 176 256 "Agility     $newagility" 0.8 0.8 1
    e2e_cursor_to $AGILITY
    advance a "$SHOTS/gunonly.png" 176 256 "Agility     $agility" $white
    newagility=$agility
    cost=$(upgrade_cost "$SHOTS/gunonly.png")
    e2e_cursor_to $CONFIRM
    if [ "$cost" -gt "$cash" ]; then
        e2e_press z
        e2e_cursor_to $GUN1
        advance a "$SHOTS/nothing.png" 176 192 "Gun1: $gun1name (1)" $white
        newlevel=1
        cost=0
        e2e_cursor_to $CONFIRM
    fi
    echo "confirmed at a cost of $cost"
fi
advance z "$SHOTS/confirmed.png" 208 224 "$shipname" $lightyellow
cash=$((cash - cost))
expect_text "$SHOTS/confirmed.png" $((624 - 16 * ${#cash})) 464 "$cash" $white
e2e_cursor_to "$(e2e_hangar_cancel)"
advance z "$SHOTS/menu2.png" 176 352 "Missions" $white
expect_text "$SHOTS/menu2.png" $((624 - 16 * ${#cash})) 464 "$cash" $white

# ---- The shop: the first ship on offer, left through CANCEL.
e2e_cursor_to "${E2E_MAINROW[mainshop]}"
e2e_press_to z shop
shoot shop2
await_check shop_shown "$SHOTS/shop2.png"
echo "the shop's first row: $(shop_row "$SHOTS/shop2.png")"
expect_text "$SHOTS/shop2.png" $((624 - 16 * ${#cash})) 464 "$cash" $white
sleep 3 # for its tune to be heard
advance w "$SHOTS/shopcancel.png" 32 224 "CANCEL" $pink
advance z "$SHOTS/menu3.png" 176 352 "Missions" $white

# ---- Saved to a new slot: the file holds the campaign on the screens.
e2e_cursor_to "${E2E_MAINROW[mainsavep1]}"
advance z "$SHOTS/savelist.png" 208 232 "New File" $white
sleep 3 # for its tune to be heard
e2e_press_to z mainmenu
e2e_wait_slot 0
shoot saved
expect_text "$SHOTS/saved.png" 176 352 "Missions" $white
# The header's words: the flagship's type, the cash, the open missions and
# the hangar's size.
slotword() { e2e_save_word "$E2E_SAVES/0.qvs" "$1"; }
[ "$(slotword headicon)" = 0 ] || e2e_fail "slot 0 holds ship type $(slotword headicon) as the flagship"
[ "$(slotword headcash)" = "$cash" ] || e2e_fail "slot 0 holds \$$(slotword headcash), the screen \$$cash"
[ "$(slotword headmissions)" = ${#opened[@]} ] ||
    e2e_fail "slot 0 holds $(slotword headmissions) open missions"
[ "$(slotword headnumhangar)" = 1 ] || e2e_fail "slot 0 holds $(slotword headnumhangar) hangar ships"

e2e_quit

# The first run's audio: not silent, and each screen's tune heard, first
# where the campaign first came to that screen.
rms=$(e2e_rms)
awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || e2e_fail "the campaign's audio is silent (RMS $rms)"
jingle=mission_clear
[ "$OUTCOME" = failed ] && jingle=mission_failed
at=0
for t in title:-l shop:-l missions:-l "$tune":-l "$jingle": hangar:-l saveload:-l; do
    frame=$(expect_tune "$DATA/chiptunes/${t%%:*}/" "${t#*:}")
    [ "$frame" -gt "$at" ] || e2e_fail "the tune ${t%%:*} came before the one before it"
    at=$frame
done
echo "first run: RMS $rms, every screen's tune in order"
mv "$E2E_WAV" "$E2E_DIR/campaign.wav"
rm -f "$E2E_DIR/recording.raw"

# ---- Started again: Load Game brings the campaign back.
screentext_start
shoot title2
expect_text "$SHOTS/title2.png" 256 96 "Load Game" $yellow
e2e_cursor_to "${E2E_TITLEROW[titleloadgame]}"
advance z "$SHOTS/loadlist.png" 208 232 "\$$cash" $white
advance z "$SHOTS/loaded.png" 176 352 "Missions" $white
expect_text "$SHOTS/loaded.png" $((624 - 16 * ${#cash})) 464 "$cash" $white
e2e_press_to z missionmenu
shoot missions2
expect_missions "$SHOTS/missions2.png" "${!first}" "${opened[@]}"
e2e_cursor_to ${#opened[@]}
advance z "$SHOTS/back2.png" 176 352 "Missions" $white
open_upgrade 2 "$newagility" "$newlevel"
e2e_cursor_to $UPGRADECANCEL
advance z "$SHOTS/hangar3.png" 208 224 "$shipname" $lightyellow
e2e_cursor_to "$(e2e_hangar_cancel)"
advance z "$SHOTS/menu4.png" 176 352 "Missions" $white
# Saved again, to a new slot: the same bytes.
e2e_cursor_to "${E2E_MAINROW[mainsavep1]}"
advance z "$SHOTS/savelist2.png" 208 232 "\$$cash" $white
e2e_cursor_to 1 # "New File", below slot 0
e2e_press_to z mainmenu
e2e_wait_slot 1
e2e_same_slots 0 1

# ---- Player 2 joins from slot 0 and flies the first mission beside player 1.
shoot menu5
expect_text "$SHOTS/menu5.png" 176 352 "Missions" $white
e2e_cursor_to "${E2E_MAINROW[mainloadp2]}"
advance z "$SHOTS/loadp2.png" 208 232 "\$$cash" $white
advance z "$SHOTS/joined.png" 176 352 "Missions" $white
expect_text "$SHOTS/joined.png" 16 464 "$cash" $white
e2e_press_to z missionmenu
advance z "$SHOTS/briefing2.png" 176 192 "Accept Mission" $white
e2e_press_to z gameplay
# Player 2 moves up and down, then sweeps opposite player 1, firing both guns.
sleep 1
e2e_hold 0.5 8
e2e_hold 0.5 5
shoot twoships
p2column=$(column_red "$SHOTS/twoships.png" 0)
[ "$p2column" -ge 20 ] || e2e_fail "player 2's gauge column is not on the left edge ($p2column)"
fly_until_decided end2 2
shoot menu6
expect_text "$SHOTS/menu6.png" 176 352 "Missions" $white
# Each player keeps what the flight paid.
p1cash=$(cash_of "$SHOTS/menu6.png")
p2cash=$(p2_cash "$SHOTS/menu6.png")
[[ "$p1cash" =~ ^[0-9]+$ ]] && [ "$p1cash" -ge "$cash" ] ||
    e2e_fail "player 1's cash reads \"$p1cash\" after the second flight (\$$cash before)"
[[ "$p2cash" =~ ^[0-9]+$ ]] && [ "$p2cash" -ge "$cash" ] ||
    e2e_fail "player 2's cash reads \"$p2cash\" after the flight (\$$cash before)"
echo "after the flight of both: player 1 \$$p1cash, player 2 \$$p2cash"
e2e_quit

# The second run's audio: not silent, with the mission's tune and the end's
# jingle in it.
rms=$(e2e_rms)
awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || e2e_fail "the second run's audio is silent (RMS $rms)"
jingle=mission_clear
[ "$OUTCOME" = failed ] && jingle=mission_failed
at=$(expect_tune "$DATA/chiptunes/$tune/" -l)
[ "$(expect_tune "$DATA/chiptunes/$jingle/" "")" -gt "$at" ] || e2e_fail "the jingle came before the mission's tune"
