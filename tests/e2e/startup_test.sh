#!/usr/bin/env bash
# The real game starts, probes the graphics level, opens its 640 x 480
# window, takes command keys and ends on Esc with status 0.
source "$(dirname "$0")/lib.sh"

e2e_start
e2e_wait_console "Light coloration possible!"

expected="Game launched...Ready for OpenGL 2.0 (bumptiles should work)
8 texture units available:
Light coloration possible!"
[ "$(head -n 3 "$E2E_CONSOLE")" = "$expected" ] ||
    e2e_fail "start-up console differs from the expected probe messages"

# The shipped content loads whole, each loader reporting in order.
e2e_wait_console "done detecting levels- highest level is 19"
loaders="done loading screens
done loading & synthesizing sfx
done loading guns
done loading ship
done loading font
done detecting levels- highest level is 19"
[ "$(sed -n 4,9p "$E2E_CONSOLE")" = "$loaders" ] || e2e_fail "the loaders did not report in order"
for failure in "Failed to create" "invalid ship model" "is not a valid level file" "Unhandled"; do
    if grep -qF "$failure" "$E2E_CONSOLE"; then e2e_fail "start-up printed: $failure"; fi
done

e2e_wait_console "loaded test music"

geometry=$(xdotool getwindowgeometry "$E2E_WID" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "640x480" ] || e2e_fail "window is $geometry, not 640x480"

# Command keys that any phase takes must leave the game running.
e2e_press g g g F1 F1
kill -0 "$E2E_PID" || e2e_fail "the game died on a command key"

e2e_quit
echo "e2e startup: ok"
