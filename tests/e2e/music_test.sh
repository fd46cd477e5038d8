#!/usr/bin/env bash
# The title music really plays: the game runs with OpenAL Soft's wave-file
# writer, and the recording of its first seconds is long enough and not silent.
source "$(dirname "$0")/lib.sh"

e2e_record_audio

e2e_start
e2e_wait_console "done loading & synthesizing sfx"
sleep 3
e2e_quit

# The title tune was found; the only missing score is the end of the effects.
if grep -qF "ERROR- Failed to find file data/chiptunes/title" "$E2E_ERRORS"; then
    e2e_fail "the title music is missing"
fi
[ "$(grep -c "ERROR- Failed to find file" "$E2E_ERRORS")" = 1 ] ||
    e2e_fail "a score other than the end of the effects is missing"
grep -qF "ERROR- Failed to find file data/sfx/8//channels.txt" "$E2E_ERRORS" ||
    e2e_fail "the effect scan did not end at data/sfx/8/"

[ -s "$E2E_WAV" ] || e2e_fail "nothing was recorded"
length=$(soxi -D "$E2E_WAV") || e2e_fail "sox cannot read the recording"
rms=$(e2e_rms)
awk -v l="$length" 'BEGIN {exit !(l > 2)}' || e2e_fail "the recording lasts only $length s"
awk -v r="$rms" 'BEGIN {exit !(r > 0.01)}' || e2e_fail "the recording is silent (RMS $rms)"
echo "e2e music: ok ($length s, RMS $rms)"
