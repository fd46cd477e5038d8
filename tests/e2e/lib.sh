# shellcheck shell=bash
# End-to-end harness: runs the real game binary in a scratch directory that
# holds a copy of the data, on a private Xvfb display, and drives it with
# xdotool.  Sourced by the tests/e2e/*_test.sh scripts, which get the binary
# and the source directory as their two arguments.
set -euo pipefail

E2E_BINARY=$(readlink -f "$1")
E2E_SOURCE=$(readlink -f "$2")
# shellcheck source=tests/support/xvfb.sh
source "$E2E_SOURCE/tests/support/xvfb.sh"

# The sanitizer run preloads Mesa's driver (tools/run-tests.sh).  Only the
# game needs it: every xdotool or sleep started with it loads the driver
# first, which on a busy machine stretches a key held for 0.4 s past the
# display's key-repeat delay, and one press arrives as a burst.
E2E_PRELOAD=${LD_PRELOAD:-}
unset LD_PRELOAD

E2E_DIR=$(mktemp -d)
E2E_CONSOLE="$E2E_DIR/console.log" # the game's standard output
E2E_ERRORS="$E2E_DIR/errors.log"   # its standard error
E2E_PID=
E2E_WID=

# The sanitizer run preloads the GL driver for the game (tools/run-tests.sh).
# Loaded into every xdotool and screenshot call as well, it costs each a good
# part of a second, and a pressed key then stays down long enough for the
# display to repeat it: the tools run without it.
xdotool() { LD_PRELOAD= command xdotool "$@"; }
import() { LD_PRELOAD= command import "$@"; }

e2e_fail() {
    echo "FAIL: $*" >&2
    echo "--- console:" >&2
    cat "$E2E_CONSOLE" >&2 2>/dev/null || true
    echo "--- standard error:" >&2
    cat "$E2E_ERRORS" >&2 2>/dev/null || true
    exit 1
}

e2e_teardown() {
    local status=$?
    if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill -9 "$E2E_PID" 2>/dev/null || true
        wait "$E2E_PID" 2>/dev/null || true
    fi
    stop_private_xvfb
    # A failed test keeps its screenshots, recording and logs to look at.
    if [ -n "${E2E_KEEP:-}" ] || [ "$status" != 0 ]; then
        echo "kept $E2E_DIR"
    else
        rm -rf "$E2E_DIR"
    fi
}
trap e2e_teardown EXIT

# Starts the game in the scratch directory with a copy of data/ (or the
# directory given) and waits for its window.  Called again once the game has
# ended, it starts the game afresh on the same display and the same data,
# with what the first run saved.
e2e_start() {
    local data=${1:-$E2E_SOURCE/data}
    if [ ! -d "$E2E_DIR/game" ]; then
        mkdir -p "$E2E_DIR/game"
        if [ -d "$data" ]; then cp -r "$data" "$E2E_DIR/game/data"; fi
    fi
    # Without key repeat: a key held a little long on a busy machine would
    # otherwise press again in a menu and move the test off its script.
    [ -n "${XVFB_PID:-}" ] || start_private_xvfb 640x480x24 -r
    (
        cd "$E2E_DIR/game"
        exec env LD_PRELOAD="$E2E_PRELOAD" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" \
            ALSOFT_LOGLEVEL=0 "$E2E_BINARY"
    ) >"$E2E_CONSOLE" 2>"$E2E_ERRORS" &
    E2E_PID=$!
    E2E_WID=$(timeout 20 xdotool search --sync --name '^Quorvane$' | head -n 1) ||
        e2e_fail "no game window appeared"
    # Without a window manager focus follows the pointer; give it explicitly.
    xdotool windowfocus --sync "$E2E_WID" 2>/dev/null || true
}

# Waits until the console holds the fixed string $1 (up to $2 seconds).
e2e_wait_console() {
    local text=$1 seconds=${2:-10} i
    for i in $(seq 1 $((seconds * 20))); do
        grep -qF -- "$text" "$E2E_CONSOLE" 2>/dev/null && return 0
        sleep 0.05
    done
    e2e_fail "console never showed: $text"
}

# Presses keys (xdotool key names) one after the other: the one way the tests
# press a key.  Each is held for a few frames so that the press cannot fall
# between two frames and be lost (a press and its release handled between the
# same two frames leave no trace, and a frame of the sanitizer build on a busy
# machine can be long), and held well short of the display's key-repeat delay
# (660 ms) so that it counts once.  Press and release go in one xdotool call:
# a second call may come so late on a loaded machine that the display has
# begun to repeat the key.
e2e_press() {
    local k
    for k in "$@"; do
        if ! xdotool keydown --window "$E2E_WID" "$k" sleep 0.4 keyup --window "$E2E_WID" "$k" \
            2>/dev/null; then
            # A key that ends the game (Esc) takes the window with it before
            # its release: the key is released all the same, and pressed
            # again only while the game still runs.  A press that is still
            # lost shows in what the test checks next.
            xdotool keyup "$k" 2>/dev/null || true
            if e2e_running; then xdotool keydown "$k" sleep 0.4 keyup "$k" 2>/dev/null || true; fi
        fi
        sleep 0.3
    done
}

# Presses key $2 $1 times.
e2e_press_times() {
    local i
    for ((i = 0; i < $1; i++)); do e2e_press "$2"; done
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

# Whether the game is still running.
e2e_running() { [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; }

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

# One pixel of a screenshot as "r,g,b" (0..255).
e2e_pixel() {
    /usr/bin/convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# Fails when a sanitizer build of the game reported anything.
e2e_check_sanitizers() {
    if grep -q "Sanitizer:\|runtime error:" "$E2E_ERRORS" 2>/dev/null; then
        e2e_fail "the sanitizers reported a fault"
    fi
}

# Waits for the game to end by itself and sets E2E_STATUS to its exit status.
# (Not meant for $(...): only this shell can wait for the game.)
e2e_wait_exit() {
    local seconds=${1:-10} i
    for i in $(seq 1 $((seconds * 20))); do
        if ! kill -0 "$E2E_PID" 2>/dev/null; then
            E2E_STATUS=0
            wait "$E2E_PID" || E2E_STATUS=$?
            E2E_PID=
            e2e_check_sanitizers
            return 0
        fi
        sleep 0.05
    done
    e2e_fail "the game did not end within $seconds s"
}

# Ends the game through its own exit (Esc) and fails unless it ends with
# status 0 and a clean sanitizer report.
e2e_quit() {
    e2e_press Escape
    e2e_wait_exit 20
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

# The game's save slots in the scratch directory.
E2E_SAVES=$E2E_DIR/game/data/saves

# Waits until slot file $1 exists (up to 10 s).
e2e_wait_slot() {
    local i
    for ((i = 0; i < 100; i++)); do
        [ -f "$E2E_SAVES/$1.qvs" ] && return 0
        sleep 0.1
    done
    e2e_fail "slot $1 was never written"
}

# Fails unless slots $1 and $2 hold the same bytes.
e2e_same_slots() {
    cmp -s "$E2E_SAVES/$1.qvs" "$E2E_SAVES/$2.qvs" || e2e_fail "slots $1 and $2 differ"
}
