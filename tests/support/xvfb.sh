# Starts and stops a private Xvfb server for tests.  Sourced by bash scripts.
# Xvfb picks a free display itself (-displayfd) and writes its number once it
# accepts connections; we wait for that rather than guessing a display, for
# as long as the server lives, up to a minute: on a loaded machine a server
# takes far longer to start than on an idle one.
# -noreset: by default the server resets whenever its last client leaves and
# refuses connections meanwhile, which would now and then turn away a test
# program that connects just after another one closed.

# Arguments: the screen size (640x480x24 by default), then any further
# options for the server.
start_private_xvfb() {
    local size=${1:-640x480x24}
    shift || true
    XVFB_DIR=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset "$@" 3>"$XVFB_DIR/display" \
        2>"$XVFB_DIR/log" &
    XVFB_PID=$!
    local start=$SECONDS
    while kill -0 "$XVFB_PID" 2>/dev/null && ((SECONDS - start < 60)); do
        if [ -s "$XVFB_DIR/display" ]; then
            export DISPLAY=":$(head -n 1 "$XVFB_DIR/display")"
            return 0
        fi
        sleep 0.05
    done
    if kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "Xvfb did not write its display within 60 s:" >&2
    else
        echo "Xvfb ended before it was ready:" >&2
    fi
    cat "$XVFB_DIR/log" >&2
    stop_private_xvfb
    return 1
}

stop_private_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
    [ -n "${XVFB_DIR:-}" ] && rm -rf "$XVFB_DIR"
    XVFB_DIR=
}
