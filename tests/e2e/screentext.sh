# shellcheck shell=bash disable=SC2034
# Reading the real game's screens back: screenshots, and texts checked
# against the game's own font.  Every nearly opaque pixel of each glyph must
# show in the screenshot in the text's colour (its shadow pixels dark),
# wherever the camera puts it on the window.  The screenread helper, built
# beside the game, does the reading.  Sourced after lib.sh by the end-to-end
# tests that drive the campaign screens (a test run without the game's
# content is skipped here); they start the game with screentext_start.

e2e_need_content ships/0/config.txt
DATA=$E2E_SOURCE/data
SHOTS=$E2E_DIR/shots
mkdir -p "$SHOTS"
SCREENREAD=$E2E_BUILD/screenread
[ -x "$SCREENREAD" ] || e2e_fail "the screenread helper is not built beside the game ($SCREENREAD)"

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

# The share (percent) of the glyph pixels of `text`, drawn with its first
# glyph's lower-left corner at play-plane point (x, y) in colour (r, g, b)
# (0..1), that the screenshot shows as the game would draw them.
#   textscore SHOT X Y TEXT R G B
textscore() { "$SCREENREAD" text "$1" "$DATA/font" "$2" "$3" "$4" "$5" "$6" "$7" "$WINX" "$WINY"; }

# A slow machine may still be between screens when the screenshot is taken:
# a check that does not hold yet takes the screenshot again, for up to 60 s.
retake() {
    sleep 0.5
    e2e_screenshot "$1"
}

# Fails unless the screenshot shows the text (90% of its glyph pixels).
expect_text() {
    local score start=$SECONDS
    while :; do
        score=$(textscore "$@")
        [ "$score" -ge 90 ] && return 0
        ((SECONDS - start < 60)) || e2e_fail "$(basename "$1"): \"$4\" at ($2, $3) matches only $score%"
        retake "$1"
    done
}

# True when the screenshot shows the text (90% of its glyph pixels); the
# arguments of textscore.  textgone: the opposite.
textshown() { [ "$(textscore "$@")" -ge 90 ]; }
textgone() { ! textshown "$@"; }

# Presses KEY once, then takes screenshots until CHECK (textshown, textgone,
# onbar, offbar or another test given the remaining arguments, the
# screenshot first) holds, for up to 60 s.  The press is held until the game
# has run frames with it (e2e_press), so it is not lost; pressed again it
# could go astray.
#   press_until KEY CHECK SHOT ...
press_until() {
    local key=$1
    shift
    e2e_press "$key"
    retake "$2"
    await_check "$@"
}

# Takes screenshot SHOT again until CHECK (given the screenshot and the
# remaining arguments) holds, for up to 60 s: a screen that stays is drawn
# in time however slow the machine.
#   await_check CHECK SHOT ...
await_check() {
    local check=$1 start=$SECONDS
    shift
    until "$check" "$@"; do
        ((SECONDS - start < 60)) ||
            e2e_fail "$(basename "$1"): $check ${*:2} never held (the game is in $(e2e_phase))"
        retake "$1"
    done
}

# Presses KEY until the screen it opens shows the text (the arguments of
# expect_text).
#   advance KEY SHOT X Y TEXT R G B
advance() { press_until "$1" textshown "${@:2}"; }

# Fails when the screenshot shows the text, taken again for up to 60 s:
# proves the check can tell texts apart.
expect_no_text() {
    local score start=$SECONDS
    while :; do
        score=$(textscore "$@")
        [ "$score" -lt 60 ] && return 0
        ((SECONDS - start < 60)) ||
            e2e_fail "$(basename "$1"): \"$4\" at ($2, $3) should not be there ($score%)"
        retake "$1"
    done
}

# Whether the screenshot shows a highlight bar of colour (r, g, b) at
# play-plane point (x, y).  The bar's picture shades it, so the pixel need
# only be bright enough and in the colour's proportions.
#   onbar SHOT X Y R G B
onbar() { "$SCREENREAD" bar "$1" "$2" "$3" "$4" "$5" "$6" "$WINX" "$WINY"; }
offbar() { ! onbar "$@"; }

# Fails unless the screenshot shows the bar at (x, y), taken again for up to
# 60 s: where a screen's cursor stands.
#   expect_bar SHOT X Y R G B
expect_bar() { await_check onbar "$@"; }

# Reads a figure drawn in colour (r, g, b) on black that ends at x = $2 on
# line y = $3, one cell at a time from the right: each cell is the glyph of
# "0-9", "$", "-", "=", "(" or ")" whose whole cell (the glyph over black)
# matches best, as long as that glyph's own opaque pixels show; an empty cell
# ends the figure.  Callers check the figure they read as a line with
# expect_text.
#   read_right SHOT RIGHT Y R G B
read_right() { "$SCREENREAD" right "$1" "$DATA/font" "$2" "$3" "$4" "$5" "$6" "$WINX" "$WINY"; }

# The cash figure in the top right corner of a menu screen.
cash_of() { read_right "$1" 624 464 $white; }

# The file of the first ship type a player can steer (behaviour ainone, the
# twelfth field): the ship a new campaign buys first.  Empty when there is none.
first_player_ship() {
    local n
    n=$(e2e_ship_type ainone)
    [ -z "$n" ] || echo "$DATA/ships/$n/config.txt"
}

# The name of gun type $1 as the menus show it, and the slots it fits (1 the
# first, 2 the second, 3 both); type 0 is the empty gun, "No Equip", built
# into the game.
gunname() { if [ "$1" = 0 ]; then echo "No Equip"; else e2e_field "$DATA/guns/$1/config.txt" 1; fi; }
gunslots() {
    if [ "$1" = 0 ]; then echo "$E2E_EMPTYGUNSLOTS"; else e2e_field "$DATA/guns/$1/config.txt" 2; fi
}

# Takes screenshot $1 until its pixels are the same as those of screenshot
# $2 or, with "differs", until they are not; up to 60 s.
await_shot() {
    local shot=$1 ref=$2 want=${3:-same} start=$SECONDS
    while ((SECONDS - start < 60)); do
        retake "$shot"
        if e2e_same_pixels "$ref" "$shot"; then
            [ "$want" != differs ] && return 0
        else
            [ "$want" = differs ] && return 0
        fi
    done
    return 1
}

# How far from the launch point the search for a new ship on the screen
# reaches (pixels).
REACH=16

# The ship picture $1 as byte values (RGBA rows) into $SHOTS/sprite.txt, and
# from each screenshot after it the window region where the picture may stand
# when launched (RGB rows, the picture's size and the reach on every side)
# into $SHOTS/launch0.txt, launch1.txt ...  Sets SPRITEW and SPRITEH, and
# LAUNCHLEFT and LAUNCHTOP, the window pixel of the regions' top left corner.
launchregions() {
    local sprite=$1 k=0 shot
    shift
    SPRITEW=$(identify -format %w "$sprite")
    SPRITEH=$(identify -format %h "$sprite")
    /usr/bin/convert "$sprite" -depth 8 rgba:- | od -An -v -tu1 | tr -s ' \n' '\n' |
        sed '/^$/d' >"$SHOTS/sprite.txt"
    # The window pixel of the launch point (the picture's lower-left corner,
    # rows from the top), less the reach.
    read -r LAUNCHLEFT LAUNCHTOP < <("$SCREENREAD" pixel "${E2E_LAUNCH[x]}" "${E2E_LAUNCH[y]}")
    LAUNCHLEFT=$((LAUNCHLEFT - REACH)) LAUNCHTOP=$((LAUNCHTOP + 1 - SPRITEH - REACH))
    for shot in "$@"; do
        /usr/bin/convert "$shot" -crop \
            "$((SPRITEW + 2 * REACH))x$((SPRITEH + 2 * REACH))+$((LAUNCHLEFT + WINX))+$((LAUNCHTOP + WINY))" \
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
