# shellcheck shell=bash
# End-to-end harness: runs the real game binary in a scratch directory that
# holds a copy of the data, on a private Xvfb display, and drives it with
# xdotool.  Sourced by the tests/e2e/*_test.sh scripts, which get the binary
# and the source directory as their two arguments.  The helper programs built
# beside the game give the tests the game's facts (gamefacts) and its state
# while it runs (gamepeek), both from the game's own headers.
set -euo pipefail

# The harness's own tools (awk, printf) work in the C locale, where a
# decimal has a point, as the helpers read their arguments; the game runs
# in the caller's locale, as a player's would (E2E_GAME_ENV).
E2E_GAME_ENV=(env)
if [ -n "${LC_ALL+set}" ]; then E2E_GAME_ENV+=("LC_ALL=$LC_ALL"); else E2E_GAME_ENV+=(-u LC_ALL); fi
export LC_ALL=C

E2E_BINARY=$(readlink -f "$1")
E2E_SOURCE=$(readlink -f "$2")
E2E_BUILD=$(dirname "$E2E_BINARY")
# shellcheck source=tests/support/xvfb.sh
source "$E2E_SOURCE/tests/support/xvfb.sh"

# The sanitizer run preloads Mesa's driver (tools/run-tests.sh).  Only the
# game needs it: every xdotool or sleep started with it loads the driver
# first, which on a busy machine stretches a key held for 0.4 s past the
# display's key-repeat delay, and one press arrives as a burst.
E2E_PRELOAD=${LD_PRELOAD:-}
unset LD_PRELOAD

# The scratch directory lives under the build, where a failed test leaves it
# to be looked at.
mkdir -p "$E2E_BUILD/e2e-runs"
E2E_DIR=$(mktemp -d "$E2E_BUILD/e2e-runs/$(basename "$0" .sh).XXXXXX")
E2E_CONSOLE="$E2E_DIR/console.log" # the game's standard output
E2E_ERRORS="$E2E_DIR/errors.log"   # its standard error
E2E_PID=
E2E_WID=
E2E_WATCHER=  # the background phase watcher (e2e_watch_phases)
E2E_PROGRESS= # the background watch for a game that stands still (e2e_start)
E2E_MAIN=$$   # the test's own shell
E2E_REASON=$E2E_DIR/failure # why a subshell or a watcher failed the test

# Fails the test, saying why, with what the game printed.  Called in a
# subshell (a command substitution, a watcher in the background) it hands
# the reason to the test's own shell, which fails at once.
e2e_fail() {
    if [ "$BASHPID" != "$E2E_MAIN" ]; then
        echo "$*" >"$E2E_REASON"
        kill -USR1 "$E2E_MAIN" 2>/dev/null || true
        exit 1
    fi
    trap '' USR1
    echo "FAIL: $*" >&2
    echo "--- console:" >&2
    cat "$E2E_CONSOLE" >&2 2>/dev/null || true
    echo "--- standard error:" >&2
    cat "$E2E_ERRORS" >&2 2>/dev/null || true
    exit 1
}
trap 'e2e_fail "$(cat "$E2E_REASON" 2>/dev/null || echo "a subshell failed without a reason")"' USR1

e2e_teardown() {
    local status=$?
    trap '' USR1
    e2e_end_child E2E_WATCHER TERM
    e2e_end_child E2E_PROGRESS TERM
    e2e_end_child E2E_PID KILL
    stop_private_xvfb
    # A failed test keeps its screenshots, recording and logs to look at.
    if [ -n "${E2E_KEEP:-}" ] || [ "$status" != 0 ]; then
        echo "kept $E2E_DIR"
    else
        rm -rf "$E2E_DIR"
    fi
}
trap e2e_teardown EXIT
# Ended by a signal (ctest's limit, a cancelled run), the test still ends its
# game, watcher and X server.
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# When each child of the test's shell that it may end began (its pid's
# start time, in clock ticks since boot): a pid is used again once its
# process is gone and reaped, and only the process that began then is ours.
declare -A E2E_BEGAN=()

# The start time of process $1; empty once it is gone.
e2e_began() {
    local stat fields
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
    read -ra fields <<<"${stat##*) }"
    echo "${fields[19]:-}"
}

# Notes when the process whose pid is in variable $1 began.
e2e_note_start() { E2E_BEGAN[${!1}]=$(e2e_began "${!1}"); }

# Sends signal $2 to the child whose pid is in variable $1 and waits for it,
# when that pid still belongs to the process that e2e_note_start noted, and
# empties the variable.
e2e_end_child() {
    local pid=${!1:-}
    [ -n "$pid" ] || return 0
    if [ -n "${E2E_BEGAN[$pid]:-}" ] && [ "$(e2e_began "$pid")" = "${E2E_BEGAN[$pid]}" ]; then
        kill -"$2" "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    unset "E2E_BEGAN[$pid]"
    printf -v "$1" '%s' ""
}

# The name under which the game lets the tests read its memory: this
# script, and its descendants, unless E2E_GAME_READER names another process
# (a test that runs another test and reads that test's game).
E2E_READER=${E2E_GAME_READER:-$$}

# How long a game may take from its start to its first frame before the
# test fails: far longer than any start of a slow machine.
E2E_START_SECONDS=${E2E_START_SECONDS:-120}

# Starts the game in the scratch directory with a copy of data/ (or the
# directory given) and waits for its window.  Called again once the game has
# ended, it starts the game afresh on the same display and the same data,
# with what the first run saved.  From its start on, a watch fails the test
# should the game run no first frame, or later stand still (e2e_watch_progress).
e2e_start() {
    local data=${1:-$E2E_SOURCE/data}
    if [ ! -d "$E2E_DIR/game" ]; then
        mkdir -p "$E2E_DIR/game"
        if [ -d "$data" ]; then cp -r "$data" "$E2E_DIR/game/data"; fi
    fi
    # Without key repeat: a key held a little long on a busy machine would
    # otherwise press again in a menu and move the test off its script.
    [ -n "${XVFB_PID:-}" ] || start_private_xvfb 640x480x24 -r
    # The game lets this script (or E2E_READER) and its helpers read its
    # memory, where the kernel would let only the game's ancestors
    # (e2e_find_base).
    (
        cd "$E2E_DIR/game"
        exec "$E2E_PEEK" exec "$E2E_READER" "${E2E_GAME_ENV[@]}" LD_PRELOAD="$E2E_PRELOAD" \
            ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" ALSOFT_LOGLEVEL=0 "$E2E_BINARY"
    ) >"$E2E_CONSOLE" 2>"$E2E_ERRORS" &
    E2E_PID=$!
    e2e_note_start E2E_PID
    e2e_find_base
    e2e_watch_progress
    # A poll, not a wait inside xdotool: the watch's verdict is acted on
    # between two polls.
    local start=$SECONDS
    until E2E_WID=$(xdotool search --name '^Quorvane$' 2>/dev/null | head -n 1) &&
        [ -n "$E2E_WID" ]; do
        e2e_running || e2e_fail "the game ended at its start"
        ((SECONDS - start < 120)) || e2e_fail "no game window appeared within 120 s"
        sleep 0.2
    done
    # Without a window manager focus follows the pointer; give it explicitly.
    xdotool windowfocus --sync "$E2E_WID" 2>/dev/null || true
}

# How long the game's clock may stand still, while it is not paused, before
# the test fails: far longer than any frame of a slow machine.
E2E_STALL_SECONDS=${E2E_STALL_SECONDS:-60}

# Watches the game just started in the background: a game that runs no
# first frame within E2E_START_SECONDS of its start, or whose clock then
# stands still for E2E_STALL_SECONDS while it is not paused (a frozen or
# stopped game), fails the test at once, whatever it is waiting for.
e2e_watch_progress() {
    local clock
    e2e_end_child E2E_PROGRESS TERM
    e2e_address gametime
    clock=$E2E_ADDRESS
    e2e_address paused
    e2e_peek_behind E2E_PROGRESS /dev/null "the watch on the game's clock" \
        stall "$clock" "$E2E_ADDRESS" "$E2E_STALL_SECONDS" "$E2E_START_SECONDS"
}

# Waits until the console holds the fixed string $1 (up to $2 seconds, 60 by
# default: a limit for a game that is stuck, not for a slow one).
e2e_wait_console() {
    local text=$1 seconds=${2:-60} start=$SECONDS
    until grep -qF -- "$text" "$E2E_CONSOLE" 2>/dev/null; do
        ((SECONDS - start < seconds)) || e2e_fail "console never showed: $text"
        sleep 0.1
    done
}

# Presses keys (xdotool key names) one after the other: the one way the tests
# press a key.  Each is held until the game has run two frames with it down:
# a press and its release handled between the same two frames leave no trace
# (the menus read the key slots once a frame), and a frame of a busy machine
# can be long.  The test display repeats no key (e2e_start), so the hold
# counts once however long it lasts.  While the game is paused its clock
# stands still; the command keys it then takes act as they arrive, and a
# short hold will do.
e2e_press() {
    local k start
    for k in "$@"; do
        start=$SECONDS
        until xdotool keydown --window "$E2E_WID" "$k" 2>>"$E2E_DIR/xdotool.log"; do
            e2e_running || return 0
            ((SECONDS - start < 30)) || e2e_fail "xdotool could not press $k for 30 s"
            sleep 0.5
        done
        e2e_frames 2
        # A key that ends the game (Esc) takes the window with it.
        xdotool keyup --window "$E2E_WID" "$k" 2>/dev/null || true
        e2e_running || return 0
    done
}

# Waits until the game has run $1 frames (its clock has moved $1 times), for
# at most 60 s; a short while only when it is paused (its clock then stands
# still) or has ended.  A game that runs no such frames in that time fails
# the test.
e2e_frames() {
    local status=0 clock said
    e2e_address gametime
    clock=$E2E_ADDRESS
    e2e_address paused
    said=$("$E2E_PEEK" "$E2E_PID" frames "$clock" "$E2E_ADDRESS" "$1" 60 2>&1) || status=$?
    case $status in
    0 | 1) ;;       # the frames ran, or the game is gone or going (its callers look)
    3) sleep 0.4 ;; # paused
    4) e2e_fail "the game ran no $1 frames within 60 s (it is in $(e2e_phase))" ;;
    *) e2e_fail "cannot wait for the game's frames (gamepeek status $status: $said)" ;;
    esac
}

# Holds keys together for $1 seconds (in flight, where a repeat does no harm).
e2e_hold() {
    local seconds=$1 down=() up=() k
    shift
    for k in "$@"; do
        down+=(keydown --window "$E2E_WID" "$k")
        up+=(keyup --window "$E2E_WID" "$k")
    done
    xdotool "${down[@]}" sleep "$seconds" "${up[@]}"
}

# Whether the game is still running: the process that began as the game,
# and neither a zombie nor being reaped (builtins only: it is called often).
e2e_running() {
    local stat fields
    [ -n "$E2E_PID" ] && read -r stat 2>/dev/null <"/proc/$E2E_PID/stat" || return 1
    read -ra fields <<<"${stat##*) }"
    [ "${fields[0]}" != Z ] && [ "${fields[0]}" != X ] &&
        [ "${fields[19]}" = "${E2E_BEGAN[$E2E_PID]:-${fields[19]}}" ]
}

# Records the game's audio through OpenAL Soft's wave-file writer into
# $E2E_WAV, bit for bit: 16-bit samples at 44100 Hz, no dither, no limiter.
# Called before e2e_start.
e2e_record_audio() {
    E2E_WAV=$E2E_DIR/out.wav
    cat >"$E2E_DIR/alsoft.conf" <<CONF
[general]
sample-type = int16
frequency = 44100
dither = false
output-limiter = false
[wave]
file = $E2E_WAV
CONF
    export ALSOFT_DRIVERS=wave ALSOFT_CONF="$E2E_DIR/alsoft.conf"
}

# The loudness (RMS amplitude, 0..1, the channels mixed) of the recording,
# whole or from second $1 for $2 seconds.  The writer of a game that was
# killed leaves the header's sizes unset; sox reads it all the same.
e2e_rms() {
    local stats
    stats=$(sox -V1 "$E2E_WAV" -n ${1:+trim "$1" "$2"} remix 1 stat 2>&1) ||
        e2e_fail "sox cannot read the recording: $stats"
    awk '/^RMS +amplitude/ {print $3}' <<<"$stats"
}

# Saves a screenshot of the whole screen to $1.
e2e_screenshot() { import -window root "$1"; }

# Whether screenshots $1 and $2 hold the same pixels.
e2e_same_pixels() { compare -metric AE "$1" "$2" null: >/dev/null 2>&1; }

# Takes screenshot $1 (again, when it is there) until two in a row hold the
# same pixels (a screen that stands still, drawn the same way to the bit
# every frame), for up to 60 s.
e2e_settle() {
    local start=$SECONDS again=${1%.png}-again.png
    [ -f "$1" ] || e2e_screenshot "$1"
    while :; do
        sleep 0.2
        e2e_screenshot "$again"
        if e2e_same_pixels "$1" "$again"; then
            rm -f "$again"
            return 0
        fi
        mv "$again" "$1"
        ((SECONDS - start < 60)) || e2e_fail "$(basename "$1"): the screen keeps changing"
    done
}

# The game's resident memory (kB).
e2e_rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$E2E_PID/status"; }

# Fails when a sanitizer build of the game reported anything.
e2e_check_sanitizers() {
    if grep -q "Sanitizer:\|runtime error:" "$E2E_ERRORS" 2>/dev/null; then
        e2e_fail "the sanitizers reported a fault"
    fi
}

# Waits for the game to end by itself and sets E2E_STATUS to its exit status.
# (Not meant for $(...): only this shell can wait for the game.)
e2e_wait_exit() {
    local seconds=${1:-60} start=$SECONDS
    while kill -0 "$E2E_PID" 2>/dev/null; do
        ((SECONDS - start < seconds)) || e2e_fail "the game did not end within $seconds s"
        sleep 0.05
    done
    E2E_STATUS=0
    wait "$E2E_PID" || E2E_STATUS=$?
    E2E_PID=
    e2e_check_sanitizers
}

# Ends the game through its own exit (Esc) and fails unless it ends with
# status 0 and a clean sanitizer report.
e2e_quit() {
    e2e_press Escape
    # A second Esc, should the first have gone astray; it finds no game to
    # end when the first one did.
    local start=$SECONDS
    while e2e_running && ((SECONDS - start < 20)); do sleep 0.1; done
    if e2e_running; then e2e_press Escape; fi
    e2e_wait_exit 60
    [ "$E2E_STATUS" = 0 ] || e2e_fail "Esc ended the game with status $E2E_STATUS"
}

# Skips the test (status 0) unless the game's content holds every file named
# (paths below data/).
e2e_need_content() {
    local f
    for f in "$@"; do
        if [ ! -f "$E2E_SOURCE/data/$f" ]; then
            echo "SKIP: $(basename "$0") needs the game's content (data/$f is missing)"
            exit 0
        fi
    done
}

# Sets WINX and WINY to where the window stands on the screen (it may stand a
# little off the screen's corner).
# shellcheck disable=SC2034
e2e_window_position() {
    local position
    position=$(xdotool getwindowgeometry "$E2E_WID" |
        sed -n 's/.*Position: \(-\?[0-9]*\),\(-\?[0-9]*\).*/\1 \2/p')
    read -r WINX WINY <<<"$position"
    [ -n "$WINY" ] || e2e_fail "cannot tell where the window is"
}

# ---- The game's facts, from its own headers ---------------------------------
# The gamefacts helper prints them; the tests name them as the game does.
#   E2E_PHASE[NAME]     the value of each phase of shell/core/phases.h, named
#                       without its "phase" prefix (title, mainmenu,
#                       missionmenu, mconfirm, gameplay, missionclear ...)
#   E2E_PHASENAME[V]    the name of the phase of value V
#   E2E_SAVEWORD[NAME]  the index of each save header word (headcash ...)
#   E2E_SAVESIZE[NAME]  the bytes of a save file's parts (word, header,
#                       shiprecord, mission, checksum)
#   E2E_MAINROW[NAME]   the main menu's rows (mainhangar ...; mainentries)
#   E2E_MAINLABEL[ROW]  the main menu's label on each row
#   E2E_LAUNCH[x|y]     where a launched ship is put (its lower-left corner)
#   E2E_GFX[NAME]       the graphics levels (gfxflat, gfxbumptiles,
#                       gfxlightcolor)
#   E2E_KEYSLOT[NAME]   the slots of the game's `keys` (keyp1fire1 ...;
#                       numkeyslots)
#   E2E_TITLEROW[NAME]  the title's rows (titlenewgame, titleloadgame)
#   E2E_UPGRADEROW[NAME] the upgrade screen's rows (upgradearmor ...;
#                       upgraderows)
#   E2E_BEHAVIOUR[NAME] the ships' behaviour codes (ainone: steered by a
#                       player; aisimple: falls straight down)
#   E2E_EMPTYGUNSLOTS   the slots the empty gun (type 0) fits, as a gun
#                       file's slot field gives them
E2E_FACTS=$E2E_BUILD/gamefacts
[ -x "$E2E_FACTS" ] || e2e_fail "the gamefacts helper is not built beside the game ($E2E_FACTS)"
declare -A E2E_PHASE=() E2E_PHASENAME=() E2E_SAVEWORD=() E2E_SAVESIZE=() E2E_MAINROW=()
declare -A E2E_MAINLABEL=() E2E_LAUNCH=() E2E_GFX=() E2E_KEYSLOT=() E2E_TITLEROW=()
declare -A E2E_UPGRADEROW=() E2E_BEHAVIOUR=()
E2E_EMPTYGUNSLOTS=
while read -r _kind _name _value; do
    case $_kind in
    phase)
        E2E_PHASE[${_name#phase}]=$_value
        E2E_PHASENAME[$_value]=${_name#phase}
        ;;
    saveword) E2E_SAVEWORD[$_name]=$_value ;;
    savesize) E2E_SAVESIZE[$_name]=$_value ;;
    mainrow) E2E_MAINROW[$_name]=$_value ;;
    mainlabel) E2E_MAINLABEL[$_name]=$_value ;;
    launch) E2E_LAUNCH[$_name]=$_value ;;
    gfx) E2E_GFX[$_name]=$_value ;;
    keyslot) E2E_KEYSLOT[$_name]=$_value ;;
    titlerow) E2E_TITLEROW[$_name]=$_value ;;
    upgraderow) E2E_UPGRADEROW[$_name]=$_value ;;
    behaviour) E2E_BEHAVIOUR[$_name]=$_value ;;
    emptygunslots) E2E_EMPTYGUNSLOTS=$_name ;;
    esac
done < <("$E2E_FACTS")
unset _kind _name _value
[ -n "${E2E_PHASE[mainmenu]:-}" ] || e2e_fail "gamefacts printed no phases"
[ -n "${E2E_UPGRADEROW[upgraderows]:-}" ] && [ -n "$E2E_EMPTYGUNSLOTS" ] ||
    e2e_fail "gamefacts printed no upgrade rows or empty gun"

# Word $2 (a name, such as headcash) of the header of save file $1.
e2e_save_word() {
    local index=${E2E_SAVEWORD[$2]:-}
    [ -n "$index" ] || e2e_fail "the save header has no word named $2"
    od -An -t d4 -N "${E2E_SAVESIZE[word]}" -j $((index * E2E_SAVESIZE[word])) -v "$1" | tr -d ' '
}

# ---- The running game's state, read from its memory ------------------------
# What a test decides from must last: a screen the game stays on, a saved
# file, or the game's own state.  The state is read from /proc/PID/mem at the
# addresses the binary's symbol table gives its globals, so a test knows
# which screen the game is on without catching a picture between two polls.

# The offsets (hex) of the game's globals that the tests read, from its
# binary's symbol table, read once.
declare -A E2E_SYMBOL=()
while read -r _offset _kind _name; do
    E2E_SYMBOL[$_name]=$_offset
done < <(nm "$E2E_BINARY" 2>/dev/null | awk '$2 ~ /^[BbDd]$/ && $3 ~ /^(gamephase|selindex|paused|mouseplayer|gametime|transtime|keys|p1cash|p2cash|GFX_LEVEL|p1hangar)$/')
unset _offset _kind _name
E2E_BASE= # where the running game's executable is mapped (set by e2e_start)
# The reader of the game's memory, built beside the game.
E2E_PEEK=$E2E_BUILD/gamepeek
[ -x "$E2E_PEEK" ] || e2e_fail "the gamepeek helper is not built beside the game ($E2E_PEEK)"

# Sets E2E_ADDRESS to the address (hex) of the game's global $1 in the
# running game.
e2e_address() {
    [ -n "${E2E_SYMBOL[$1]:-}" ] || e2e_fail "the game has no global named $1"
    printf -v E2E_ADDRESS '%x' $((0x$E2E_BASE + 0x${E2E_SYMBOL[$1]}))
}

# Prints the game's global $1 as its type holds it (the elements of an array
# one after another, a flag as 0 or 1, a list's number of entries); nothing
# once the game no longer runs, or has begun to exit.  Any other failure to
# read (refused, or failed while the game runs) fails the test, naming the
# global and why.
e2e_read() {
    [ -n "$E2E_BASE" ] || return 0
    e2e_address "$1"
    local status=0 said
    # What gamepeek says on its standard error is kept for the verdict; its
    # output, the value, goes on to the caller.
    { said=$("$E2E_PEEK" "$E2E_PID" "$E2E_ADDRESS" "$1" 2>&1 1>&3) || status=$?; } 3>&1
    case $status in
    0 | 1) ;;
    *) e2e_fail "cannot read the game's $1 (gamepeek status $status: $said)" ;;
    esac
}

# The row of the hangar's CANCEL, the last of its list, while the hangar
# screens are up.
e2e_hangar_cancel() { echo $(($(e2e_read p1hangar) - 1)); }

# The awk program that prints, from a memory map, where the executable
# named ENVIRON["E2E_EXE"] is mapped.  A map's path is the rest of its line
# after five fields, blanks and all.
# shellcheck disable=SC2016
E2E_MAPPED_AT='{
        path = $0
        for (i = 0; i < 5; i++) sub(/^[^ ]+ +/, "", path)
    }
    path == ENVIRON["E2E_EXE"] { split($1, a, "-"); print a[1]; exit }'

# Sets E2E_BASE to where the game just started has its executable mapped
# (it is position independent), once its own program has replaced its
# launcher.  (Anyone may read the map; reading the memory is another
# matter.)
e2e_map_base() {
    local start=$SECONDS
    until E2E_BASE=$(E2E_EXE=$E2E_BINARY awk "$E2E_MAPPED_AT" "/proc/$E2E_PID/maps" 2>/dev/null) &&
        [ -n "$E2E_BASE" ]; do
        e2e_running || e2e_fail "the game ended at its start"
        ((SECONDS - start < 60)) || e2e_fail "cannot find the game's executable in its memory map"
        sleep 0.1
    done
}

# Finds where the game just started has its executable mapped, and makes
# sure its memory can be read.
e2e_find_base() {
    local status=0 said
    e2e_map_base
    # Reading another process's memory needs the right to trace it.  The
    # game lets E2E_READER and its descendants trace it (e2e_start), which
    # Yama's setting 1 allows, and gamepeek holds every reader to that rule;
    # settings 2 and 3 allow it to no test.
    e2e_address gamephase
    said=$("$E2E_PEEK" "$E2E_PID" "$E2E_ADDRESS" gamephase 2>&1 >/dev/null) || status=$?
    case $status in
    0) ;;
    5) e2e_fail "the tests may not read the game's memory: $said" ;;
    *) e2e_fail "cannot read the game's phase from /proc/$E2E_PID/mem (gamepeek status $status: $said)" ;;
    esac
}

# The name of the game's phase (a number for one without a name here);
# "gone" once the game no longer runs.
e2e_phase() {
    local value
    value=$(e2e_read gamephase)
    if [ -z "$value" ]; then echo gone; else echo "${E2E_PHASENAME[$value]:-$value}"; fi
}

# Waits up to $1 seconds until the game's phase is one of the names given
# and sets E2E_NOW to it.  Fails if the game ends or the time runs out.  The
# limits are generous: they catch a game that is stuck, not a slow one.
e2e_wait_phase() {
    local seconds=$1 start=$SECONDS p
    shift
    while :; do
        E2E_NOW=$(e2e_phase)
        for p in "$@"; do [ "$E2E_NOW" = "$p" ] && return 0; done
        [ "$E2E_NOW" = gone ] && e2e_fail "the game ended while the test waited for: $*"
        ((SECONDS - start < seconds)) || e2e_fail "after $seconds s the game is in $E2E_NOW, not in: $*"
        sleep 0.1
    done
}

# Presses key $1 until the game's int global $2 holds $3 (the phase by its
# name).  A press that begins and ends within one long frame (a screen
# loading its tune or its mission on a busy machine) never reaches the game,
# and the value stays; only then is the key pressed again.  A key that reached
# the game changes the value in the frame that reads it; a change to another
# value fails.
e2e_press_until() {
    local key=$1 name=$2 want=$3 tries before now start
    before=$(e2e_read "$name")
    for ((tries = 0; tries < 3; tries++)); do
        e2e_press "$key"
        start=$SECONDS
        while ((SECONDS - start < 20)); do
            now=$(e2e_read "$name")
            [ "$now" = "$want" ] && return 0
            [ -n "$now" ] || e2e_fail "the game ended on key $key (waiting for $name $want)"
            [ "$now" != "$before" ] && e2e_fail "key $key set $name to $now, not to $want"
            sleep 0.1
        done
    done
    e2e_fail "key $key never set $name from $before to $want"
}

# Presses key $1 until the game's phase is $2 (a name), as e2e_press_until.
e2e_press_to() {
    [ -n "${E2E_PHASE[$2]:-}" ] || e2e_fail "no phase is named $2"
    e2e_press_until "$1" gamephase "${E2E_PHASE[$2]}"
}

# Moves the cursor of the current screen (the game's `selindex`) to row $1
# with player 1's up and down keys, or with key $2 alone (round the end of a
# list that wraps), one press at a time, each awaited.
e2e_cursor_to() {
    local want=$1 key=${2:-} now start begin=$SECONDS
    while :; do
        now=$(e2e_read selindex)
        [ "$now" = "$want" ] && return 0
        [ -n "$now" ] || e2e_fail "the game ended while the cursor moved to row $want"
        ((SECONDS - begin < 180)) || e2e_fail "after 180 s the cursor is on row $now, not $want"
        if [ -n "$key" ]; then
            e2e_press "$key"
        elif [ "$now" -gt "$want" ]; then
            e2e_press w
        else
            e2e_press s
        fi
        start=$SECONDS
        while [ "$(e2e_read selindex)" = "$now" ] && ((SECONDS - start < 10)); do sleep 0.1; done
    done
}

# Presses O (in flight), each press awaited, until the mouse steers player
# $1 (0: nobody); O steps through nobody, player 1 and player 2.  False once
# the game has left the flight: the mission ended on its own meanwhile.
e2e_mouse_steers() {
    local now start=$SECONDS wait
    while :; do
        [ "$(e2e_phase)" = gameplay ] || return 1
        now=$(e2e_read mouseplayer)
        [ "$now" = "$1" ] && return 0
        ((SECONDS - start < 120)) || e2e_fail "O never gave the mouse to player $1 in 120 s"
        e2e_press o
        wait=$SECONDS
        while [ "$(e2e_read mouseplayer)" = "$now" ] && [ "$(e2e_phase)" = gameplay ] &&
            ((SECONDS - wait < 20)); do
            sleep 0.1
        done
    done
}

# ---- Missions: how they end ---------------------------------------------------
# A mission's end window lasts some seconds of game time and is then gone for
# good: a watcher samples the phase in the background, ten times a second,
# into a log that the tests read once the game is back on the main menu.

E2E_PHASELOG=$E2E_DIR/phases.log

# Starts the phase watcher afresh for the game now running: it writes
# "SECONDS PHASE" (the phase's number) at every change of phase into the log.
e2e_watch_phases() {
    e2e_stop_watching
    : >"$E2E_PHASELOG"
    e2e_address gamephase
    e2e_peek_behind E2E_WATCHER "$E2E_PHASELOG" "the phase watcher" watch "$E2E_ADDRESS"
}

# Runs gamepeek on the running game in the background with the arguments
# after $3, its output appended to file $2, and sets the variable named $1
# to the pid of the shell that waits on it: killed, that shell ends gamepeek
# too.  A gamepeek that ends other than by its game's going (status 1) fails
# the test, naming it $3, with what it said; status 6 (`stall`) says that
# the game's clock stood still, 8 that the game ran no first frame.
e2e_peek_behind() {
    local var=$1 out=$2 name=$3
    shift 3
    (
        said=$E2E_DIR/gamepeek.$BASHPID.log
        trap '[ -z "${peek:-}" ] || kill "$peek" 2>/dev/null; rm -f "$said"; exit 0' TERM
        "$E2E_PEEK" "$E2E_PID" "$@" >>"$out" 2>"$said" &
        peek=$!
        status=0
        wait "$peek" || status=$?
        case $status in
        0 | 1) rm -f "$said" ;;
        6) e2e_fail "the game's clock stood still for $E2E_STALL_SECONDS s in $(e2e_phase)" \
            "(it is not paused: it runs no frames)" ;;
        8) e2e_fail "the game ran no first frame within $E2E_START_SECONDS s of its start" \
            "(it is in $(e2e_phase))" ;;
        *) e2e_fail "$name failed (gamepeek status $status: $(cat "$said" 2>/dev/null))" ;;
        esac
    ) >/dev/null &
    printf -v "$var" '%s' "$!"
    e2e_note_start "$var"
}

e2e_stop_watching() { e2e_end_child E2E_WATCHER TERM; }

# Whether the watcher has seen phase $1 (a name) since line $2 of its log
# (0: ever).
e2e_seen() {
    tail -n +$((${2:-0} + 1)) "$E2E_PHASELOG" |
        awk -v p="${E2E_PHASE[$1]}" '$2 == p { f = 1 } END { exit !f }'
}

# When (seconds of the clock, with decimals) the watcher first saw phase $1
# since line $2 of its log.
e2e_seen_at() {
    tail -n +$((${2:-0} + 1)) "$E2E_PHASELOG" |
        awk -v p="${E2E_PHASE[$1]}" '$2 == p && t == "" { t = $1 } END { print t }'
}

# The number of lines in the watcher's log: a mark to read it from.
e2e_phasemark() { wc -l <"$E2E_PHASELOG"; }

# How the mission flown since mark $1 ended, from the watcher's log: "clear"
# or "failed"; empty while it is undecided.
e2e_outcome() {
    if e2e_seen missionclear "$1"; then
        echo clear
    elif e2e_seen missionfailed "$1"; then
        echo failed
    fi
}

# Whether the watcher has seen the end window of the mission flown since
# mark $1 give way to the main menu.
e2e_mission_over() {
    tail -n +$(($1 + 1)) "$E2E_PHASELOG" |
        awk -v c="${E2E_PHASE[missionclear]}" -v f="${E2E_PHASE[missionfailed]}" \
            -v m="${E2E_PHASE[mainmenu]}" '$2 == c || $2 == f { ended = 1 }
            ended && $2 == m { over = 1 } END { exit !over }'
}

# Waits until the watcher has seen the mission flown since mark $1 decided
# and the game back on the main menu after its end window (5 to 10 s of game
# time, far longer on a slow machine), for up to 600 s, and sets OUTCOME.
e2e_await_mission_end() {
    local start=$SECONDS
    until e2e_mission_over "$1"; do
        e2e_running || e2e_fail "the game ended before the mission did"
        ((SECONDS - start < 600)) || e2e_fail "after 600 s the mission is not over" \
            "(phases seen: $(tail -n +$(($1 + 1)) "$E2E_PHASELOG" | awk '{ print $2 }' | tr '\n' ' '))"
        sleep 0.2
    done
    OUTCOME=$(e2e_outcome "$1")
}

# Field $2 (from 1) of the blank-separated data file $1.
e2e_field() { tr -s ' \t\r\n' '\n\n\n\n' <"$1" | sed '/^$/d' | sed -n "${2}p"; }

# The first ship type of the shipped content, from type $2 on (0 by
# default), whose behaviour code (the twelfth field of its file) is the one
# named $1 (E2E_BEHAVIOUR: ainone for a ship a player steers).  Empty when
# there is none.
e2e_ship_type() {
    local n f
    local code=${E2E_BEHAVIOUR[$1]:-}
    [ -n "$code" ] || e2e_fail "the game has no behaviour named $1"
    for ((n = ${2:-0}; n < 100; n++)); do
        f=$E2E_SOURCE/data/ships/$n/config.txt
        [ -f "$f" ] || return 0
        if [ "$(e2e_field "$f" 12)" = "$code" ]; then
            echo "$n"
            return 0
        fi
    done
}

# Makes $1 a copy of the game's content whose first mission, open from the
# start, sends a single enemy in at the right edge, $2 seconds of game time
# after the launch (0.3 by default), of a type that falls straight down
# (aisimple): it escapes through the bottom, and a mission flown away from
# it is cleared a few seconds later, though not in full.
e2e_one_enemy_content() {
    local fixture=$1 arrival=${2:-0.3} model
    cp -r "$E2E_SOURCE/data" "$fixture"
    model=$(e2e_ship_type aisimple)
    [ -n "$model" ] || e2e_fail "the content has no ship type that falls straight down"
    cat >"$fixture/levels/0/config.txt" <<LEVEL
Quiet Patrol
Nothing comes.
1 0 0 patrol 10 1 1 1 10 20 30 1 160 420 600 1 1 1
layer1
0 0 0 0 0 0 0 0 0 0
layer2
0 0 0 0 0 0 0 0 0 0
layer3
0 0 0 0 0 0 0 0 0 0
enemies
e $arrival 600 $model
LEVEL
}

# The game's save slots in the scratch directory.
E2E_SAVES=$E2E_DIR/game/data/saves

# Waits until slot file $1 exists (up to 60 s).
e2e_wait_slot() {
    local start=$SECONDS
    until [ -f "$E2E_SAVES/$1.qvs" ]; do
        ((SECONDS - start < 60)) || e2e_fail "slot $1 was never written"
        sleep 0.1
    done
}

# Changes byte $2 (from 0) of file $1 to another value.
e2e_flip_byte() {
    local old
    old=$(od -An -t u1 -j "$2" -N 1 -v "$1" | tr -d ' ')
    [ -n "$old" ] || e2e_fail "$1 has no byte $2"
    printf "\\$(printf '%03o' $((old ^ 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# Fails unless slots $1 and $2 hold the same bytes.
e2e_same_slots() {
    cmp -s "$E2E_SAVES/$1.qvs" "$E2E_SAVES/$2.qvs" || e2e_fail "slots $1 and $2 differ"
}
