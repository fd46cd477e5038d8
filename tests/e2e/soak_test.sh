#!/usr/bin/env bash
# Soak: the real game on the shipped content, driven for SOAK_SECONDS (120 by
# default) by random key presses and mouse moves in every phase -- menus,
# shop, hangar, save and load lists, missions in flight with pause, graphics
# level, full screen, frame-rate display and mouse steering -- but never Esc
# and never the middle mouse button, whose pop-up menu holds Quit: those are
# the only ways to end the game.  At the end the game must still run, must
# have printed nothing that signals a fault, and its resident memory must not
# have grown past its figure after start-up by more than a small margin.
#
# The randomness is seeded (SOAK_SEED, printed) so that a failing run can be
# replayed; the game's own timing still makes two runs differ a little.
# Which screen the game shows is read from its `gamephase` (and cursor and
# pause flag) in /proc/PID/mem, so the keys can be weighted per screen: the
# walk buys a campaign and launches missions instead of wandering the menus.
# Usage: soak_test.sh QUORVANE_BINARY SOURCE_DIR
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

SOAK_SECONDS=${SOAK_SECONDS:-120}
SOAK_SEED=${SOAK_SEED:-$(($(date +%s) % 100000))}
# Growth allowed over the resident memory after start-up (MB).  A mission
# loads its level images and fills its pools of ships, shots and particles;
# the margin holds that once, not a leak that grows with every mission.
SOAK_MARGIN_MB=${SOAK_MARGIN_MB:-48}
RANDOM=$SOAK_SEED
echo "soak: seed $SOAK_SEED, $SOAK_SECONDS s (SOAK_SEED=$SOAK_SEED replays the key choices)"

# A sanitizer build holds freed memory in quarantine, which is growth of
# resident memory by design: keep it small so the memory check stays
# meaningful.
if nm "$E2E_BINARY" 2>/dev/null | grep __asan_init >/dev/null; then
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"
fi

# --- Reading the game's state ------------------------------------------------

# The game's global $1 (an int, read from its memory by the test library),
# into READ_VALUE; -1 once the game no longer runs.
read_int() {
    READ_VALUE=$(e2e_read "$1")
    [ -n "$READ_VALUE" ] || READ_VALUE=-1
}

# Fails unless the game still runs (a zombie, dead but not yet waited for,
# does not count).
expect_alive() {
    local state
    state=$(awk '{ print $3 }' "/proc/$E2E_PID/stat" 2>/dev/null || true)
    if [ -z "$state" ] || [ "$state" = Z ]; then
        E2E_STATUS=0
        wait "$E2E_PID" || E2E_STATUS=$?
        E2E_PID=
        echo "last actions:" >&2
        tail -n 30 "$E2E_DIR/actions.log" >&2
        e2e_fail "the game ended (status $E2E_STATUS) after ${1:-?} s: $2"
    fi
}

# --- Input ---------------------------------------------------------------------

# Keys safe in every screen: player 1's moves, guns and confirm, player 2's
# keys, the gun latches, pause, mouse steering, graphics level, full screen,
# the frame-rate display and the gun level.  Never Escape.
MENU_KEYS=(w s a d Up Down Left Right z x space Return comma)
MISC_KEYS=(g f F1 p o k l plus minus 4 8 6 5 0 period)
MOVE_KEYS=(a d w s Left Right Up Down)

log_action() { echo "$(date +%s) phase $PHASE: $*" >>"$E2E_DIR/actions.log"; }

# Presses keys as the other tests do, each held until the game has run two
# frames with it: the walk's steps towards a mission, which must not be lost
# on a slow machine.
press() {
    log_action "press $*"
    e2e_press "$@"
}

# Presses each key for a short, random time (one xdotool run, so a release
# cannot come late and let the display repeat the key): a slow frame may
# miss it, as a player's quick tap may be missed.
tap() {
    local k
    for k in "$@"; do
        log_action "key $k"
        xdotool keydown --window "$E2E_WID" "$k" sleep "0.0$((RANDOM % 9 + 4))" \
            keyup --window "$E2E_WID" "$k" 2>/dev/null || true
        sleep "0.0$((RANDOM % 9 + 1))"
    done
}

# Holds keys $2... together for $1 seconds.
hold() {
    log_action "hold $*"
    e2e_hold "$@" 2>/dev/null || true
}

pick() {
    local list=("$@")
    echo "${list[RANDOM % ${#list[@]}]}"
}

# Moves the pointer somewhere over the window, now and then with a left or
# right click (never the middle button: its menu quits).
mouse_action() {
    local x=$((RANDOM % 640)) y=$((RANDOM % 480))
    log_action "mouse $x $y"
    xdotool mousemove --window "$E2E_WID" "$x" "$y" 2>/dev/null || true
    local button=$((RANDOM % 4))
    if [ $button = 1 ] || [ $button = 3 ]; then
        log_action "click $button"
        xdotool click --window "$E2E_WID" $button 2>/dev/null || true
    fi
}

# Keeps keyboard focus on the game: a pointer moved off the window, or full
# screen switched, must not send the keys elsewhere.
refocus() { xdotool windowfocus "$E2E_WID" 2>/dev/null || true; }

# A random press that may come anywhere.
any_action() {
    case $((RANDOM % 3)) in
    0) mouse_action ;;
    *) tap "$(pick "${MISC_KEYS[@]}")" ;;
    esac
}

# Menus: mostly confirm and cursor moves, some anything.
menu_action() {
    local r=$((RANDOM % 100))
    if [ $r -lt 30 ]; then
        tap z
    elif [ $r -lt 85 ]; then
        tap "$(pick "${MENU_KEYS[@]}")"
    else
        any_action
    fi
}

# The main menu: a chosen entry, Missions most often, reached by moving the
# cursor and confirmed.
main_menu_action() {
    local r=$((RANDOM % 100)) target
    if [ $r -lt 10 ]; then
        any_action
        return
    fi
    # Until a mission has flown, a third of the time into the run turns the
    # walk to the missions for good: the flight must be reached however the
    # dice fall on a slow machine.
    if [ $r -lt 55 ] || { [ "$MISSIONS" = 0 ] && ((SECONDS - begin > SOAK_SECONDS / 3)); }; then
        target=${E2E_MAINROW[mainmissions]}
    else
        target=$((RANDOM % E2E_MAINROW[mainentries]))
    fi
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        [ "$(e2e_phase)" = mainmenu ] || return 0
        read_int selindex
        [ "$READ_VALUE" = "$target" ] && break
        if [ "$READ_VALUE" -gt "$target" ]; then press w; else press s; fi
    done
    press z
}

# Leaves the screen by its last row, CANCEL or back: up past the top, which
# wraps to the last row, each press awaited, then confirm.  A screen whose
# cursor does not move is confirmed where it stands.
leave_screen() {
    local before start=$SECONDS
    while [ "$(e2e_phase)" = "$PHASE" ] && ((SECONDS - start < 60)); do
        read_int selindex
        before=$READ_VALUE
        press w
        read_int selindex
        [ "$READ_VALUE" -lt "$before" ] || break # wrapped, or a cursor that stands
    done
    [ "$(e2e_phase)" = "$PHASE" ] && press z
    return 0
}

# In flight: steering held for a while, guns latched, pause, mouse steering,
# graphics level, full screen, player 2.
flight_action() {
    local r=$((RANDOM % 100)) a b
    read_int paused
    if [ "$READ_VALUE" = 1 ] && [ $((RANDOM % 2)) = 0 ]; then
        tap p
        return
    fi
    a=$(pick "${MOVE_KEYS[@]}")
    b=$(pick "${MOVE_KEYS[@]}" z x)
    if [ $r -lt 55 ]; then
        hold "$((RANDOM % 2)).$((RANDOM % 10))" "$a" "$b" z
    elif [ $r -lt 65 ]; then
        hold "0.$((RANDOM % 9 + 1))" "$(pick 4 8 6 5)" "$(pick 0 period)"
    elif [ $r -lt 80 ]; then
        mouse_action
    else
        tap "$(pick "${MISC_KEYS[@]}" z x)"
    fi
}

# --- The run -------------------------------------------------------------------

e2e_start
e2e_wait_console "loaded test music"
# The first frames are slow (the software renderer compiles its shaders).
sleep 3
expect_alive 0 "during start-up"
[ "$(e2e_phase)" = title ] || e2e_fail "the game is in $(e2e_phase) after start-up, not on the title"
START_RSS=$(e2e_rss_kb)
PEAK_RSS=$START_RSS
echo "soak: resident memory after start-up $((START_RSS / 1024)) MB"

declare -A SEEN=()
PAUSED_SAMPLES=0
MISSIONS=0
LAST_PHASE=title
STUCK=0
AWAY=0
begin=$SECONDS
next_report=$((begin + 60))
while [ $((SECONDS - begin)) -lt "$SOAK_SECONDS" ]; do
    expect_alive $((SECONDS - begin)) "see the last actions above"
    PHASE=$(e2e_phase)
    SEEN[$PHASE]=$((${SEEN[$PHASE]:-0} + 1))
    if [ "$PHASE" = gameplay ] && [ "$LAST_PHASE" != gameplay ]; then MISSIONS=$((MISSIONS + 1)); fi
    if [ "$PHASE" = "$LAST_PHASE" ]; then STUCK=$((STUCK + 1)); else STUCK=0; fi
    case $PHASE in
    title | mainmenu | missionmenu | mconfirm | gameplay) AWAY=0 ;;
    *) AWAY=$((AWAY + 1)) ;;
    esac
    LAST_PHASE=$PHASE
    case $PHASE in
    title | missionmenu | mconfirm) if [ $((RANDOM % 4)) = 0 ]; then menu_action; else press z; fi ;;
    mainmenu) main_menu_action ;;
    gameplay)
        read_int paused
        [ "$READ_VALUE" = 1 ] && PAUSED_SAMPLES=$((PAUSED_SAMPLES + 1))
        flight_action
        ;;
    *)
        # A random walk may circle inside a screen a long while (confirm
        # does nothing on a stat row), or between screens (the hangar's
        # confirm opens the upgrades, which lead back to the hangar): now
        # and then it leaves the screen, and after a long while away from
        # the way to the flight it leaves screen after screen until the
        # main menu.
        if [ "$STUCK" -gt 12 ] || [ "$AWAY" -gt 30 ]; then
            leave_screen
            STUCK=$((RANDOM % 6))
        else
            menu_action
        fi
        ;;
    esac
    [ $((RANDOM % 8)) = 0 ] && refocus
    rss=$(e2e_rss_kb || echo 0)
    [ "${rss:-0}" -gt "$PEAK_RSS" ] && PEAK_RSS=$rss
    if [ "$SECONDS" -ge "$next_report" ]; then
        echo "soak: $((SECONDS - begin)) s, phase $PHASE," \
            "resident $((rss / 1024)) MB, missions launched $MISSIONS"
        next_report=$((next_report + 60))
    fi
done

# Let the last presses settle, then judge.
for k in a d w s z x Left Right Up Down 4 8 6 5 0 period; do
    xdotool keyup --window "$E2E_WID" "$k" 2>/dev/null || true
done
sleep 2
expect_alive "$SOAK_SECONDS" "at the end"
END_RSS=$(e2e_rss_kb)
summary=""
for p in "${!SEEN[@]}"; do summary="$summary $p:${SEEN[$p]}"; done
echo "soak: actions per phase:$(tr ' ' '\n' <<<"$summary" | sort | tr '\n' ' ')"
echo "soak: missions launched $MISSIONS, paused in flight $PAUSED_SAMPLES times"
echo "soak: resident memory after start-up $((START_RSS / 1024)) MB," \
    "at the end $((END_RSS / 1024)) MB, peak $((PEAK_RSS / 1024)) MB"

e2e_check_sanitizers
# What the game prints when something went wrong: its own error texts
# ("Error ...", "ERROR- ...", "... is damaged", "Aborting."), the C library's
# assertion text and the sanitizers' reports.  One such line comes at every
# start: the effects are loaded until a directory has no score, and the
# search past the last one reports the missing file.
sfxcount=$(find "$E2E_DIR/game/data/sfx" -mindepth 1 -maxdepth 1 -type d | wc -l)
if cat "$E2E_CONSOLE" "$E2E_ERRORS" |
    grep -vxF "ERROR- Failed to find file data/sfx/$sfxcount//channels.txt" |
    grep -nE "Sanitizer|runtime error|Assertion|[Aa]ssert|Error|ERROR|WARNING|Abort|Unhandled|invalid|not a valid|damaged|Failed|failed|screwed" >&2; then
    e2e_fail "the game printed a fault (lines above)"
fi
if [ "$END_RSS" -gt $((START_RSS + SOAK_MARGIN_MB * 1024)) ]; then
    e2e_fail "resident memory grew from $((START_RSS / 1024)) MB to $((END_RSS / 1024)) MB" \
        "(margin $SOAK_MARGIN_MB MB)"
fi
if [ "$SOAK_SECONDS" -ge 60 ] && [ "$MISSIONS" = 0 ]; then
    e2e_fail "no mission was launched in $SOAK_SECONDS s: the walk did not reach the flight"
fi
echo "e2e soak: ok"
