# shellcheck shell=bash
# What the mission tests share: the game's audio recorded through OpenAL
# Soft's wave-file writer bit for bit, a new campaign driven to the launch of
# its first open mission, and a check that a tune streamed, found sample for
# sample in the recording.  Sourced after lib.sh.

e2e_record_audio

# The development tools are built next to the game.
E2E_TOOLS=$(dirname "$E2E_BINARY")

# Starts the game on the data directory $1 and launches the first open
# mission of a new campaign: New Game, the first ship bought, Missions, the
# first mission, Accept Mission; each step awaited in the game's phase.  The
# phase watcher starts before the launch (its log from mark 0), so that it
# sees the whole mission however slow the machine.
launch_first_mission() {
    e2e_start "$1"
    e2e_wait_console "loaded test music"
    local phase
    for phase in shop checkout mainmenu missionmenu mconfirm; do e2e_press_to z "$phase"; done
    e2e_watch_phases
    e2e_press_to z gameplay
}

# The tune name of level file $1: the word after the unlock list and the
# reward in its header.
level_tune() {
    tail -n +3 "$1" | tr -s ' \t\r\n' '\n\n\n\n' | sed '/^$/d' |
        awk 'NR == 2 { n = $1 } NR > 2 && NR == 4 + n { print; exit }'
}

# Fails unless the recording holds the second second of the tune in score
# directory $1 rendered as the game renders it ($2 "-l" for a looping tune, ""
# for a jingle): sample for sample, but for its noise voices, which draw from
# the game's random stream.  Prints the frame of the recording where that
# second begins.
expect_tune() {
    local dir=$1 loop=$2 name
    name=$(basename "$dir")
    "$E2E_TOOLS/scorerender" $loop -s 3 "$dir" "$E2E_DIR/$name.wav" >/dev/null ||
        e2e_fail "cannot render $dir"
    sox "$E2E_DIR/$name.wav" -t raw -e signed -b 16 "$E2E_DIR/$name.raw" trim 1 1 ||
        e2e_fail "cannot cut a clip of $name"
    [ -f "$E2E_DIR/recording.raw" ] ||
        sox -V1 "$E2E_WAV" -t raw -e signed -b 16 "$E2E_DIR/recording.raw" ||
        e2e_fail "sox cannot read the recording"
    "$E2E_TOOLS/pcmfind" "$E2E_DIR/recording.raw" "$E2E_DIR/$name.raw" 70 ||
        e2e_fail "the recording does not hold the tune $name"
}
