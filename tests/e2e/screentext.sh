# shellcheck shell=bash disable=SC2034
# Reading the real game's screens back: screenshots, and texts checked
# against the game's own font.  Every nearly opaque pixel of each glyph must
# show in the screenshot in the text's colour (its shadow pixels dark),
# wherever the camera puts it on the window.  Sourced after lib.sh by the end-to-end tests that drive the
# campaign screens (a test run without the game's content is skipped here);
# they start the game with screentext_start.

e2e_need_content ships/0/config.txt
DATA=$E2E_SOURCE/data
SHOTS=$E2E_DIR/shots
mkdir -p "$SHOTS"

# Starts the game, waits until its content is loaded and finds where its
# window stands.
screentext_start() {
    e2e_start "$@"
    e2e_wait_console "done loading font"
    e2e_wait_console "done detecting levels"
    e2e_window_position
    sleep 1
}

# Takes screenshot $SHOTS/$1.png once the screen has had time to settle.
shoot() {
    sleep 0.4
    e2e_screenshot "$SHOTS/$1.png"
}

# Appends to GLYPHS the file that holds the font image of each character of
# $1, one byte value a line (RGBA rows), each made once.  (No subshells: a
# text is read back character by character.)
addglyphs() {
    local i code dump
    for ((i = 0; i < ${#1}; i++)); do
        printf -v code '%d' "'${1:i:1}"
        dump=$SHOTS/glyph$code.txt
        [ -f "$dump" ] || /usr/bin/convert "$DATA/font/$code.png" -depth 8 rgba:- |
            od -An -v -tu1 | tr -s ' \n' '\n' | sed '/^$/d' >"$dump"
        GLYPHS="$GLYPHS $dump"
    done
}

# The window region of $3 x $4 pixels whose top left corner is window pixel
# ($1, $2) (both moved into the screen when the window stands off its
# corner), from screenshot $5, as one byte value a line (RGB rows), into
# $SHOTS/region.txt.  Sets REGION_LEFT and REGION_TOP to the corner used.
cropregion() {
    REGION_LEFT=$1 REGION_TOP=$2
    [ $((REGION_LEFT + WINX)) -lt 0 ] && REGION_LEFT=$((-WINX))
    [ $((REGION_TOP + WINY)) -lt 0 ] && REGION_TOP=$((-WINY))
    /usr/bin/convert "$5" -crop "${3}x${4}+$((REGION_LEFT + WINX))+$((REGION_TOP + WINY))" \
        +repage -depth 8 rgb:- |
        od -An -v -tu1 | tr -s ' \n' '\n' | sed '/^$/d' >"$SHOTS/region.txt"
}

# What both readers below share, as awk functions: the camera's mapping of
# window pixels to the play plane (it looks from 58 units over the plane,
# scaled by 0.1, through 45 degrees, so 480.49 plane units span the 480
# window rows, centred on (320, 240); tan(22.5 degrees) = 0.41421356), the
# glyph files and the cropped region, and the test of one pixel.  They read
# the awk variables left, top, width and colour[1..3].
SCREEN_AWK='
function planex(wx) { return 320 + (wx + 0.5 - 320) / (480 / (2 * 58 * 0.41421356237309503 * 10)) }
function planey(wy) { return 240 + (wy + 0.5 - 240) / (480 / (2 * 58 * 0.41421356237309503 * 10)) }

# Loads the glyph files of the blank-separated list into glyph[c, k] (c from
# 1) and the region into pix[k]; returns the number of glyphs.
function load(glyphs, region,    file, n, c, k, v) {
    n = split(glyphs, file, " ")
    for (c = 1; c <= n; c++) {
        k = 0
        while ((getline v < file[c]) > 0) glyph[c, k++] = v
        close(file[c])
    }
    k = 0
    while ((getline v < region) > 0) pix[k++] = v
    return n
}

# Finds which of `cells` glyph cells of a text at plane point (x, y) the
# region pixel (col, row) shows: sets CELL (from 0) and TEXEL (the offset of
# its texel in a glyph file); 0 when it shows none.
function locate(col, row, x, y, cells,    px, py, tx, ty) {
    px = planex(left + col)
    py = planey(479 - (top + row))    # window rows count from the bottom
    CELL = int((px - x) / 16)
    if (px < x || CELL >= cells) return 0
    tx = int(px - x - 16 * CELL)
    ty = int(y + 16 - py)             # texel row, 0 at the glyph top
    if (py < y || ty < 0 || ty > 15) return 0
    TEXEL = 4 * (ty * 16 + tx)
    return 1
}

# Whether the region pixel (col, row) shows the texel TEXEL of glyph c drawn
# in the colour, over black when `onblack`, else over anything.
function shows(c, col, row, onblack,    a, ch, lo, hi, got) {
    a = glyph[c, TEXEL + 3]
    for (ch = 0; ch < 3; ch++) {
        lo = glyph[c, TEXEL + ch] * colour[ch + 1] * a / 255
        hi = onblack ? lo : lo + 255 * (1 - a / 255)
        got = pix[3 * (row * width + col) + ch]
        if (got < lo - 24 || got > hi + 24) return 0
    }
    return 1
}
'

# The share (percent) of the glyph pixels of `text`, drawn with its first
# glyph's lower-left corner at play-plane point (x, y) in colour (r, g, b)
# (0..1), that the screenshot shows as the game would draw them.
#   textscore SHOT X Y TEXT R G B
textscore() {
    local shot=$1 x=$2 y=$3 text=$4
    GLYPHS=""
    addglyphs "$text"
    # The window region under the text, with a margin.
    local width=$((16 * ${#text} + 8)) height=24
    cropregion $((x - 4)) $((480 - y - 20)) "$width" "$height" "$shot"
    awk -v x="$x" -v y="$y" -v rgb="$5 $6 $7" -v left="$REGION_LEFT" -v top="$REGION_TOP" \
        -v width="$width" -v height="$height" -v glyphs="$GLYPHS" \
        -v region="$SHOTS/region.txt" "$SCREEN_AWK"'
    BEGIN {
        split(rgb, colour, " ")
        n = load(glyphs, region)
        good = 0; total = 0
        for (row = 0; row < height; row++) {
            for (col = 0; col < width; col++) {
                if (!locate(col, row, x, y, n) || glyph[CELL + 1, TEXEL + 3] < 200) continue
                total++
                good += shows(CELL + 1, col, row, 0)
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

# True when the screenshot shows the text (90% of its glyph pixels); the
# arguments of textscore.
textshown() { [ "$(textscore "$@")" -ge 90 ]; }

# Presses KEY until CHECK (textshown, onbar or another test given the
# remaining arguments, the screenshot first) holds on a fresh screenshot.  A
# press can go by unseen while the game is busy in one long frame, such as
# the first frame of a new tune in a sanitizer build: the key is down and up
# again before the frame reads it.  Only a press that changed nothing after
# several seconds is repeated.
#   press_until KEY CHECK SHOT ...
press_until() {
    local key=$1 check=$2 tries i
    shift 2
    for ((tries = 0; tries < 3; tries++)); do
        e2e_press "$key"
        for ((i = 0; i < 12; i++)); do
            retake "$1"
            "$check" "$@" && return 0
        done
    done
    e2e_fail "$(basename "$1"): key $key never brought $check ${*:2}"
}

# Presses KEY until the screen it opens shows the text (the arguments of
# expect_text).
#   advance KEY SHOT X Y TEXT R G B
advance() { press_until "$1" textshown "${@:2}"; }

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

# Whether the screenshot shows a highlight bar of colour (r, g, b) at
# play-plane point (x, y).  The bar's picture shades it, so the pixel need
# only be bright enough and in the colour's proportions.
#   onbar SHOT X Y R G B
onbar() {
    local wx wy rgb
    read -r wx wy < <(awk -v x="$2" -v y="$3" 'BEGIN {
        s = 480 / (2 * 58 * 0.41421356237309503 * 10)
        printf "%d %d", 320 + (x - 320) * s, 479 - int(240 + (y - 240) * s) }')
    rgb=$(e2e_pixel "$1" $((wx + WINX)) $((wy + WINY)))
    awk -v rgb="$rgb" -v want="$4 $5 $6" 'BEGIN {
        split(rgb, got, ","); split(want, w, " ")
        top = got[1]; wtop = w[1]
        for (c = 2; c <= 3; c++) { if (got[c] > top) top = got[c]; if (w[c] > wtop) wtop = w[c] }
        if (top < 60) exit 1
        for (c = 1; c <= 3; c++) {
            d = got[c] / top - w[c] / wtop
            if (d > 0.15 || d < -0.15) exit 1
        }
    }'
}

# Fails unless the screenshot shows the bar at (x, y): where a screen's cursor
# stands.
#   expect_bar SHOT X Y R G B
expect_bar() {
    local tries
    for ((tries = 0; tries < 30; tries++)); do
        onbar "$@" && return 0
        retake "$1"
    done
    e2e_fail "$(basename "$1"): no highlight bar at ($2, $3)"
}

# Reads a figure drawn in colour (r, g, b) on black that ends at x = $2 on
# line y = $3, one cell at a time from the right: each cell is the glyph of
# "0-9", "$", "-", "=", "(" or ")" whose whole cell (the glyph over black)
# matches best, as long as that glyph's own opaque pixels show; an empty cell
# ends the figure.  Callers check the figure they read as a line with
# expect_text.
#   read_right SHOT RIGHT Y R G B
read_right() {
    local shot=$1 right=$2 y=$3 chars='0123456789$-=()' cells=14
    GLYPHS=""
    addglyphs "$chars"
    local x=$((right - 16 * cells)) width=$((16 * cells + 8)) height=24
    cropregion $((x - 4)) $((480 - y - 20)) "$width" "$height" "$shot"
    awk -v x="$x" -v y="$y" -v rgb="$4 $5 $6" -v left="$REGION_LEFT" -v top="$REGION_TOP" \
        -v width="$width" -v height="$height" -v glyphs="$GLYPHS" -v chars="$chars" \
        -v cells="$cells" -v region="$SHOTS/region.txt" "$SCREEN_AWK"'
    BEGIN {
        split(rgb, colour, " ")
        n = load(glyphs, region)
        for (row = 0; row < height; row++) {
            for (col = 0; col < width; col++) {
                if (!locate(col, row, x, y, cells)) continue
                for (c = 1; c <= n; c++) {
                    ok = shows(c, col, row, 1)
                    whole[CELL, c] += ok; wholen[CELL, c]++
                    if (glyph[c, TEXEL + 3] >= 200) { lit[CELL, c] += ok; litn[CELL, c]++ }
                }
            }
        }
        text = ""
        for (cell = cells - 1; cell >= 0; cell--) {
            best = 0; bestscore = -1
            for (c = 1; c <= n; c++) {
                score = wholen[cell, c] ? whole[cell, c] / wholen[cell, c] : 0
                if (score > bestscore) { best = c; bestscore = score }
            }
            if (!litn[cell, best] || lit[cell, best] / litn[cell, best] < 0.8) break
            text = substr(chars, best, 1) text
        }
        printf "%s", text
    }'
}

# Field n (from 1) of a blank-separated data file.
field() { tr -s ' \t\r\n' '\n\n\n\n' <"$1" | sed '/^$/d' | sed -n "${2}p"; }

# The file of the first ship type a player can steer (behaviour code 0, the
# twelfth field): the ship a new campaign buys first.  Empty when there is none.
first_player_ship() {
    local n f
    for ((n = 0; n < 20; n++)); do
        f=$DATA/ships/$n/config.txt
        [ -f "$f" ] || return 0
        if [ "$(field "$f" 12)" = 0 ]; then
            echo "$f"
            return 0
        fi
    done
}

# The name of gun type $1 as the menus show it, and the slots it fits (1 the
# first, 2 the second, 3 both); type 0 is the empty gun, "No Equip".
gunname() { if [ "$1" = 0 ]; then echo "No Equip"; else field "$DATA/guns/$1/config.txt" 1; fi; }
gunslots() { if [ "$1" = 0 ]; then echo 3; else field "$DATA/guns/$1/config.txt" 2; fi; }

# Takes screenshot $1 until its pixels are the same as those of screenshot
# $2 or, with "differs", until they are not; up to 15 s (with "once", one
# try for the same pixels).
await_shot() {
    local shot=$1 ref=$2 want=${3:-same} try tries=30
    [ "$want" = once ] && tries=1
    /usr/bin/convert "$ref" -depth 8 "rgb:$SHOTS/ref.rgb"
    for ((try = 0; try < tries; try++)); do
        retake "$shot"
        /usr/bin/convert "$shot" -depth 8 "rgb:$SHOTS/now.rgb"
        if cmp -s "$SHOTS/ref.rgb" "$SHOTS/now.rgb"; then
            [ "$want" != differs ] && return 0
        else
            [ "$want" = differs ] && return 0
        fi
    done
    return 1
}

# Retakes screenshot $1 until two in a row are the same.
settle() {
    local tries
    for ((tries = 0; tries < 10; tries++)); do
        await_shot "$SHOTS/again.png" "$1" once && return 0
        mv "$SHOTS/again.png" "$1"
    done
    e2e_fail "$(basename "$1"): the paused frame keeps changing"
}

# Where a new ship is launched (plane units, its lower-left corner) and how
# far from there the search for it on the screen reaches (pixels).
LAUNCHX=320
LAUNCHY=10
REACH=16

# The ship picture $1 as byte values (RGBA rows) into $SHOTS/sprite.txt, and
# from each screenshot after it the window region where the picture may stand
# when launched (RGB rows, the picture's size and the reach on every side)
# into $SHOTS/launch0.txt, launch1.txt ...  Sets SPRITEW and SPRITEH.
launchregions() {
    local sprite=$1 k=0 shot left top
    shift
    SPRITEW=$(identify -format %w "$sprite")
    SPRITEH=$(identify -format %h "$sprite")
    /usr/bin/convert "$sprite" -depth 8 rgba:- | od -An -v -tu1 | tr -s ' \n' '\n' |
        sed '/^$/d' >"$SHOTS/sprite.txt"
    # The launch point's window pixel, less the reach: the camera maps plane
    # units nearly one to one, centred on (320, 240), rows from the top.
    left=$((LAUNCHX - REACH)) top=$((479 - LAUNCHY - SPRITEH - REACH))
    for shot in "$@"; do
        /usr/bin/convert "$shot" \
            -crop "$((SPRITEW + 2 * REACH))x$((SPRITEH + 2 * REACH))+$((left + WINX))+$((top + WINY))" \
            +repage -depth 8 rgb:- | od -An -v -tu1 | tr -s ' \n' '\n' | sed '/^$/d' \
            >"$SHOTS/launch$k.txt"
        k=$((k + 1))
    done
}

# What the readers of ship pictures share, as awk functions over the files
# launchregions writes.
SPRITE_AWK='
# Loads the picture (sw x sh) into img[] and lists in mi[], mj[] its pixels
# whose whole 3x3 neighbourhood is opaque, so that no edge blends with the
# ground; returns their number.
function loadsprite(file, sw, sh,    k, v, i, j, a, b, solid, n) {
    k = 0
    while ((getline v < file) > 0) img[k++] = v
    close(file)
    n = 0
    for (j = 1; j < sh - 1; j++)
        for (i = 1; i < sw - 1; i++) {
            solid = 1
            for (b = -1; b <= 1; b++)
                for (a = -1; a <= 1; a++)
                    if (img[4 * ((j + b) * sw + i + a) + 3] < 255) solid = 0
            if (solid) { mi[n] = i; mj[n] = j; n++ }
        }
    return n
}

# Loads region l into px[l, k].
function loadregion(l, file,    k, v) {
    k = 0
    while ((getline v < file) > 0) px[l, k++] = v
    close(file)
}

# Where the n listed pixels of the picture (sw wide) fit region 0 (rw wide)
# best, the picture moved by up to twice the reach: sets BX and BY and returns
# the mean difference there (0..255 a channel).
function bestfit(n, sw, rw, reach,    fit, dx, dy, s, q, k, o, c, d) {
    fit = 1e9
    for (dy = 0; dy <= 2 * reach; dy++)
        for (dx = 0; dx <= 2 * reach; dx++) {
            s = 0
            for (q = 0; q < n; q++) {
                k = (mj[q] + dy) * rw + mi[q] + dx
                o = 4 * (mj[q] * sw + mi[q])
                for (c = 0; c < 3; c++) { d = px[0, 3 * k + c] - img[o + c]; s += d < 0 ? -d : d }
            }
            s /= 3 * n
            if (s < fit) { fit = s; BX = dx; BY = dy }
        }
    return fit
}
'

# The menus' colours, for the tests that source this file.
white="1 1 1"
yellow="1 1 0"
pink="1 0.5 0.5"
red="1 0 0"
lightblue="0.5 0.5 1"
lightyellow="1 1 0.5"
olive="0.5 0.5 0"
blue="0.1 0.1 1"
