#!/usr/bin/env bash
# A mission in flight at each graphics level on the real game: mission 0 of a
# new campaign is launched with the first ship bought, flown for a moment and
# paused, so that the frames differ in their lighting only; the G key then
# cycles the level (start-up on the test display reaches level 2, the light
# colour), and each level's frame is kept (shots/level0.png, level1.png,
# level2.png in the test's directory; E2E_KEEP=1 keeps it).  From the pixels:
# the three levels light the frame differently; at level 0 the player's ship
# is its image, unlit; at levels 1 and 2 its pixels whose normals lean
# towards the mission's light keep more of that brightness than those that
# lean away from it; at level 2 the light's colour tints it against level 1;
# and a third G brings back the first frame.
source "$(dirname "$0")/lib.sh"

# shellcheck source=tests/e2e/screentext.sh
source "$(dirname "$0")/screentext.sh"

LEVEL=$DATA/levels/0/config.txt
[ -f "$LEVEL" ] || e2e_fail "the content has no mission 0 ($LEVEL)"
mission=$(head -n 1 "$LEVEL" | tr -d '\r' | sed 's/[ \t]*$//')
shipfile=$(first_player_ship)
[ -n "$shipfile" ] || e2e_fail "the content has no ship type for a player"
shipname=$(e2e_field "$shipfile" 1)
# The ship as flown level, the first of its images, and its normal map (the
# first of the player colours' normal maps).
SPRITE=$(dirname "$shipfile")/0.png
NORMALS=$(dirname "$shipfile")/6.png

# The level's header after its name and briefing: open flag, unlock count n,
# the n unlocks, reward, tune, scroll time, three layer heights and speeds,
# the layers under the ships, then the light's position and colour.
header() { tail -n +3 "$LEVEL" | tr -s ' \t\r\n' '\n\n\n\n' | sed '/^$/d' | sed -n "${1}p"; }
unlocks=$(header 2)
read -r lightx lighty < <(echo "$(header $((unlocks + 13))) $(header $((unlocks + 14)))")
read -r red green blue < <(echo "$(header $((unlocks + 16))) $(header $((unlocks + 17))) \
$(header $((unlocks + 18)))")
[ -n "$blue" ] || e2e_fail "cannot read the light of mission 0"


# The share (percent) of the screen's pixels that differ between two shots.
differing() {
    local count
    count=$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1 >/dev/null) || true
    awk -v n="${count%% *}" 'BEGIN { printf "%d", 100 * n / (640 * 480) }'
}

# Finds the player's ship in the level-0 frame (the screen region around its
# launch point where its image fits best) and measures it in the three
# frames: only pixels whose whole 3x3 neighbourhood in the image is opaque
# count, so that no edge blends with the ground.  Each such pixel's
# brightness at levels 1 and 2 is taken relative to level 0, and averaged
# over the pixels whose normal leans towards the light, seen from the ship's
# centre on the screen, and over those whose normal leans away from it (by
# more than 0.15 of a unit either way; the flat plates between count in
# neither; each side needs ten pixels at least, or nothing is measured).
# How much relief a ship has is the art's choice; which way its slopes are
# lit is the lighting's.  Prints "fit", "toward1", "away1",
# "toward2", "away2" (the averages), "towardpixels1" ... "awaypixels2" (how
# many pixels each average is taken over) and "red", "green", "blue" (each
# channel's sum at level 2 over level 1), one "name value" a line.
measureship() {
    launchregions "$SPRITE" "$SHOTS/level0.png" "$SHOTS/level1.png" "$SHOTS/level2.png"
    /usr/bin/convert "$NORMALS" -depth 8 rgba:- | od -An -v -tu1 | tr -s ' \n' '\n' |
        sed '/^$/d' >"$SHOTS/normals.txt"
    local width=$SPRITEW height=$SPRITEH left=$LAUNCHLEFT top=$LAUNCHTOP
    awk -v sw="$width" -v sh="$height" -v reach="$REACH" -v left="$left" -v top="$top" \
        -v lx="$lightx" -v ly="$lighty" -v shots="$SHOTS" "$SPRITE_AWK"'
    function lum(l, k) { return 0.299 * px[l, 3 * k] + 0.587 * px[l, 3 * k + 1] + 0.114 * px[l, 3 * k + 2] }
    BEGIN {
        n = loadsprite(shots "/sprite.txt", sw, sh)
        k = 0
        while ((getline v < (shots "/normals.txt")) > 0) nrm[k++] = v
        for (l = 0; l < 3; l++) loadregion(l, shots "/launch" l ".txt")
        rw = sw + 2 * reach
        if (n < 50) { print "fit 999"; exit }
        fit = bestfit(n, sw, rw, reach)
        bx = BX; by = BY
        # The light seen from the ship centre, in window pixels (rows down).
        cx = left - reach + bx + sw / 2
        cy = 479 - (top - reach + by + sh / 2)
        tx = lx - cx; ty = -(ly - cy)
        d = sqrt(tx * tx + ty * ty); tx /= d; ty /= d
        for (l = 1; l < 3; l++) {
            toward = away = nt = na = 0
            for (q = 0; q < n; q++) {
                k = (mj[q] + by) * rw + mi[q] + bx
                r = (lum(l, k) + 1) / (lum(0, k) + 1)
                # The normal in window pixels: red along +x, green up the
                # screen, so against the rows.
                o = 4 * (mj[q] * sw + mi[q])
                lean = (nrm[o] - 127.5) / 127.5 * tx - (nrm[o + 1] - 127.5) / 127.5 * ty
                if (lean > 0.15) { toward += r; nt++ }
                else if (lean < -0.15) { away += r; na++ }
            }
            printf "toward%d %.4f\naway%d %.4f\n", l, nt ? toward / nt : 0, l, na ? away / na : 0
            printf "towardpixels%d %d\nawaypixels%d %d\n", l, nt, l, na
        }
        for (c = 0; c < 3; c++) { sum[1, c] = 0; sum[2, c] = 0 }
        for (q = 0; q < n; q++) {
            k = (mj[q] + by) * rw + mi[q] + bx
            for (l = 1; l < 3; l++) for (c = 0; c < 3; c++) sum[l, c] += px[l, 3 * k + c]
        }
        printf "red %.4f\ngreen %.4f\nblue %.4f\n", sum[2, 0] / sum[1, 0], sum[2, 1] / sum[1, 1], sum[2, 2] / sum[1, 2]
        printf "fit %.2f\n", fit
    }'
}

screentext_start
grep -qF "Light coloration possible!" "$E2E_CONSOLE" ||
    e2e_fail "start-up did not reach graphics level 2 on the test display"
sleep 1

# A new campaign: the first ship bought, mission 0 briefed and accepted.
shoot title
expect_text "$SHOTS/title.png" 256 128 "New Game" $yellow
advance z "$SHOTS/shop.png" 64 224 "$shipname" $white
advance z "$SHOTS/checkout.png" 176 128 "Buy" $yellow
advance z "$SHOTS/mainmenu.png" 176 352 "Missions" $white
advance z "$SHOTS/missions.png" 176 224 "$mission" $lightblue
advance z "$SHOTS/briefing.png" 176 192 "Accept Mission" $white
press_until z textgone "$SHOTS/flight.png" 176 192 "Accept Mission" $white

# Fly a moment, the ship left where it was launched, then pause: the frame
# then stands still and only the G key changes it.
sleep 2
shoot flight
e2e_press_until p paused 1
shoot level2
expect_text "$SHOTS/level2.png" 256 312 "[PAUSED]" $white
e2e_settle "$SHOTS/level2.png"
# The coloured light to the flat level, to white light and back.
e2e_press_until g GFX_LEVEL "${E2E_GFX[gfxflat]}"
await_shot "$SHOTS/level0.png" "$SHOTS/level2.png" differs || e2e_fail "G did not change the frame"
e2e_settle "$SHOTS/level0.png"
e2e_press_until g GFX_LEVEL "${E2E_GFX[gfxbumptiles]}"
await_shot "$SHOTS/level1.png" "$SHOTS/level0.png" differs ||
    e2e_fail "a second G did not change the frame"
e2e_settle "$SHOTS/level1.png"
e2e_press_until g GFX_LEVEL "${E2E_GFX[gfxlightcolor]}"
await_shot "$SHOTS/level2again.png" "$SHOTS/level2.png" ||
    e2e_fail "a third G did not bring back the frame of level 2"
kill -0 "$E2E_PID" || e2e_fail "the game died in flight"

# The ground is lit too: most of the screen changes from level to level.
for pair in "0 1" "1 2" "0 2"; do
    read -r a b <<<"$pair"
    share=$(differing "$SHOTS/level$a.png" "$SHOTS/level$b.png")
    echo "levels $a and $b: $share% of the pixels differ"
    [ "$share" -ge 25 ] || e2e_fail "levels $a and $b differ in $share% of the screen only"
done

measureship >"$SHOTS/measures.txt"
cat "$SHOTS/measures.txt"
awk -v r="$red" -v g="$green" -v b="$blue" '
    { m[$1] = $2 }
    function fail(text) { print "FAIL: " text > "/dev/stderr"; bad = 1 }
    function near(got, want) { return got > want - 0.03 && got < want + 0.03 }
    END {
        if (m["fit"] > 3) fail("the ship is not its own image at level 0 (mean difference " m["fit"] ")")
        for (l = 1; l <= 2; l++)
            if (m["towardpixels" l] < 10 || m["awaypixels" l] < 10)
                fail("at level " l " too few pixels of the ship lean either way to tell how it is lit (" m["towardpixels" l] " towards the light, " m["awaypixels" l] " away)")
            else if (m["toward" l] < 1.2 * m["away" l])
                fail("at level " l " the slopes towards the light keep " m["toward" l] " of their brightness, those away from it " m["away" l])
        # Level 2 differs from level 1 by the colour of the light alone.
        if (!near(m["green"] / m["red"], g / r) || !near(m["blue"] / m["red"], b / r))
            fail("level 2 tints the ship by " m["red"] " " m["green"] " " m["blue"] ", the light is " r " " g " " b)
        exit bad
    }' "$SHOTS/measures.txt" || e2e_fail "the ship is not lit from the mission's light"

e2e_quit
echo "e2e in flight: ok (frames at each graphics level in $SHOTS)"
