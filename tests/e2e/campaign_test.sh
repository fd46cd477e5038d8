#!/usr/bin/env bash
# A new campaign on the real game: the title, New Game, the first ship bought
# in the shop, the main menu, the mission list, the briefing and the launch.
# Each screen is photographed and its texts are read back against the
# game's own font: every nearly opaque pixel of each glyph must show in the
# screenshot in the text's colour (its shadow pixels dark), wherever the
# camera puts it on the window.
source "$(dirname "$0")/lib.sh"

DATA=$E2E_SOURCE/data
if [ ! -f "$DATA/ships/0/config.txt" ]; then
    echo "SKIP: the campaign test needs the game's content ($DATA/ships/0/config.txt is missing)"
    exit 0
fi

SHOTS=$E2E_DIR/shots
mkdir -p "$SHOTS"

press() { e2e_press "$@"; }

shoot() {
    sleep 0.4
    e2e_screenshot "$SHOTS/$1.png"
}

# The share (percent) of the glyph pixels of `text`, drawn with its first
# glyph's lower-left corner at play-plane point (x, y) in colour (r, g, b)
# (0..1), that the screenshot shows as the game would draw them.
#   textscore SHOT X Y TEXT R G B
textscore() {
    local shot=$1 x=$2 y=$3 text=$4 r=$5 g=$6 b=$7 i codes="" glyphs=""
    for ((i = 0; i < ${#text}; i++)); do
        local code
        code=$(printf '%d' "'${text:i:1}")
        codes="$codes $code"
        local dump=$SHOTS/glyph$code.txt
        [ -f "$dump" ] || /usr/bin/convert "$DATA/font/$code.png" -depth 8 rgba:- |
            od -An -v -tu1 | tr -s ' \n' '\n' | sed '/^$/d' >"$dump"
        glyphs="$glyphs $dump"
    done
    # The window region under the text, with a margin, and where it lies on
    # the screen (the window may stand a little off the screen's corner).
    local left=$((x - 4)) top=$((480 - y - 20)) width=$((16 * ${#text} + 8)) height=24
    [ $((left + WINX)) -lt 0 ] && left=$((-WINX))
    [ $((top + WINY)) -lt 0 ] && top=$((-WINY))
    /usr/bin/convert "$shot" -crop "${width}x${height}+$((left + WINX))+$((top + WINY))" +repage \
        -depth 8 rgb:- |
        od -An -v -tu1 | tr -s ' \n' '\n' | sed '/^$/d' >"$SHOTS/region.txt"
    awk -v x="$x" -v y="$y" -v r="$r" -v g="$g" -v b="$b" -v left="$left" -v top="$top" \
        -v width="$width" -v height="$height" -v codes="$codes" -v glyphs="$glyphs" '
    BEGIN {
        # The camera (45 degrees from 58 units over the plane scaled by 0.1)
        # shows 480.49 plane units over the 480 window rows, centred on
        # (320, 240).  tan(22.5 degrees) = 0.41421356.
        s = 480 / (2 * 58 * 0.41421356237309503 * 10)
        split(r " " g " " b, colour, " ")
        n = split(codes, code, " ")
        split(glyphs, file, " ")
        for (c = 1; c <= n; c++) {
            k = 0
            while ((getline v < file[c]) > 0) glyph[c, k++] = v
            close(file[c])
        }
        k = 0
        while ((getline v < "'"$SHOTS/region.txt"'") > 0) pix[k++] = v
        good = 0; total = 0
        for (row = 0; row < height; row++) {
            for (col = 0; col < width; col++) {
                wx = left + col; wy = 479 - (top + row)   # window pixel, GL rows from the bottom
                px = 320 + (wx + 0.5 - 320) / s
                py = 240 + (wy + 0.5 - 240) / s
                cell = int((px - x) / 16)
                if (px < x || cell >= n) continue
                tx = int(px - x - 16 * cell)
                ty = int(y + 16 - py)          # texel row, 0 at the glyph top
                if (py < y || ty < 0 || ty > 15) continue
                o = 4 * (ty * 16 + tx)
                a = glyph[cell + 1, o + 3]
                if (a < 200) continue
                total++
                ok = 1
                for (ch = 0; ch < 3; ch++) {
                    lo = glyph[cell + 1, o + ch] * colour[ch + 1] * a / 255
                    hi = lo + 255 * (1 - a / 255)
                    got = pix[3 * (row * width + col) + ch]
                    if (got < lo - 24 || got > hi + 24) ok = 0
                }
                good += ok
            }
        }
        print (total ? int(100 * good / total) : 0)
    }'
}

# A slow machine may still be between screens when the screenshot is taken:
# a check that does not hold yet takes the screenshot again, for up to 15 s.
retake() {
    sleep 0.5
    e2e_screenshot "$1"
}

# Fails unless the screenshot shows the text (90% of its glyph pixels).
expect_text() {
    local score tries
    for ((tries = 0; tries < 30; tries++)); do
        score=$(textscore "$@")
        [ "$score" -ge 90 ] && return 0
        retake "$1"
    done
    e2e_fail "$(basename "$1"): \"$4\" at ($2, $3) matches only $score%"
}

# Fails when the screenshot shows the text: proves the check can tell texts apart.
expect_no_text() {
    local score tries
    for ((tries = 0; tries < 30; tries++)); do
        score=$(textscore "$@")
        [ "$score" -lt 60 ] && return 0
        retake "$1"
    done
    e2e_fail "$(basename "$1"): \"$4\" at ($2, $3) should not be there ($score%)"
}

# Field n (from 1) of a blank-separated data file.
field() { tr -s ' \t\r\n' '\n\n\n\n' <"$1" | sed '/^$/d' | sed -n "${2}p"; }

# What the content offers a new campaign: the first ship type steered by a
# player (behaviour code 0, the twelfth field), and the first mission open
# from the start (its third line begins with a nonzero flag).
firstship=
for ((n = 0; n < 20; n++)); do
    f=$DATA/ships/$n/config.txt
    [ -f "$f" ] || break
    if [ "$(field "$f" 12)" = 0 ]; then
        firstship=$(field "$f" 1)
        break
    fi
done
[ -n "$firstship" ] || e2e_fail "the content has no ship type for a player"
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

white="1 1 1"
yellow="1 1 0"
pink="1 0.5 0.5"
lightblue="0.5 0.5 1"

e2e_start
e2e_wait_console "done loading font" 30
e2e_wait_console "done detecting levels" 30
position=$(xdotool getwindowgeometry "$E2E_WID" | sed -n 's/.*Position: \(-\?[0-9]*\),\(-\?[0-9]*\).*/\1 \2/p')
read -r WINX WINY <<<"$position"
[ -n "$WINY" ] || e2e_fail "cannot tell where the window is"
sleep 1

# Title: the two items and the version line over the title picture.
shoot title
expect_text "$SHOTS/title.png" 256 128 "New Game" $yellow
expect_text "$SHOTS/title.png" 256 96 "Load Game" $yellow
expect_text "$SHOTS/title.png" 0 16 "Version 1.1.62 beta - 2008.6.10" $white
expect_no_text "$SHOTS/title.png" 256 128 "Load Game" $yellow

# New Game: the shop with the player ships, the first on the cursor's row.
press z
shoot shop
expect_no_text "$SHOTS/shop.png" 256 128 "New Game" $yellow
expect_text "$SHOTS/shop.png" 64 224 "$firstship" $white

# The checkout of that ship: granted at its own price, so nothing is left.
press z
shoot checkout
expect_text "$SHOTS/checkout.png" 208 416 "$firstship" $white
expect_text "$SHOTS/checkout.png" 176 128 "Buy" $yellow
expect_text "$SHOTS/checkout.png" 176 96 "CANCEL" $pink
expect_text "$SHOTS/checkout.png" $((624 - 48)) 432 "=\$0" $white

# Buy: the main menu, the cash spent.
press z
shoot mainmenu
for entry in "352 Missions" "320 Hangar" "288 Shop" "256 Save P1" "224 Load P1" \
    "192 Save P2" "160 Load P2" "128 P2 Off"; do
    expect_text "$SHOTS/mainmenu.png" 176 "${entry%% *}" "${entry#* }" $white
done
expect_text "$SHOTS/mainmenu.png" 608 464 "0" $white
expect_no_text "$SHOTS/mainmenu.png" 176 288 "Hangar" $white

# Missions: the list with the first open mission on the cursor's row, never
# flown, so light blue.
press z
shoot missions
expect_text "$SHOTS/missions.png" 176 224 "$firstmission" $lightblue

# The briefing: its name and rate centred at the top, and the two rows.
press z
shoot briefing
title="$firstmission - 0%"
expect_text "$SHOTS/briefing.png" $((320 - 8 * ${#title})) 432 "$title" $white
expect_text "$SHOTS/briefing.png" 176 192 "Accept Mission" $white
expect_text "$SHOTS/briefing.png" 176 160 "CANCEL" $pink

# Accept: the mission is launched and the briefing is gone.
press z
shoot launch
expect_no_text "$SHOTS/launch.png" 176 192 "Accept Mission" $white
kill -0 "$E2E_PID" || e2e_fail "the game died at the launch"

e2e_key Escape
e2e_wait_exit 20
[ "$E2E_STATUS" = 0 ] || e2e_fail "Esc ended the game with status $E2E_STATUS"
echo "e2e campaign: ok"
