#!/usr/bin/env bash
# Without an audio device the game cannot play: start-up reports it and ends
# with status 1 before it makes any OpenAL call without a context.
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_DIR/game"
cp -r "$E2E_SOURCE/data" "$E2E_DIR/game/data"
start_private_xvfb 640x480x24
status=0
(cd "$E2E_DIR/game" && LD_PRELOAD="$E2E_PRELOAD" ALSOFT_DRIVERS=no-such-output ALSOFT_LOGLEVEL=0 \
    timeout 60 "$E2E_BINARY") \
    >"$E2E_CONSOLE" 2>"$E2E_ERRORS" || status=$?
[ "$status" = 1 ] || e2e_fail "start-up without a device ended with status $status, not 1"
grep -qx "Error Generating OpenAL Sources" "$E2E_CONSOLE" ||
    e2e_fail "start-up without a device did not say so"
e2e_check_sanitizers
grep -q "loaded test music" "$E2E_CONSOLE" && e2e_fail "the title tune was made without audio"
echo "e2e audio failure: ok"
