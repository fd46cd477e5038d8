#!/usr/bin/env bash
# How the tests read the running game, through the real harness and game,
# each case a test script of its own (gamereadcase.sh) judged here:
#   - a read from the wrong process is refused on every kernel, naming the
#     rule of kernel.yama.ptrace_scope 1: the game names this test's child
#     as its reader, and this test's other child, no descendant of it,
#     reads it; a game that names this test is read by the same child;
#   - a failed read of a running game (an address it has not mapped) fails
#     the test that made it, naming the global and why: a plain read, a
#     wait for frames, and the watch on the game's clock, which must not
#     end quietly while its game lives;
#   - a game that has exited but is not yet waited for is gone, not
#     refused, for an ordinary user (whom the kernel refuses its memory) as
#     for root;
#   - a game that runs no first frame (its start-up stuck opening a file
#     that never comes) fails the test that waits on it, within its limit,
#     saying so, and is ended;
#   - the helpers work under a locale whose decimals have a comma, and the
#     game runs in it.
# The cases run the game from a directory whose path holds blanks and a
# quote, as a developer's may, which the harness finds in the game's
# memory map.
source "$(dirname "$0")/lib.sh"

e2e_need_content screens/title.png

CASES=$E2E_SOURCE/tests/e2e/gamereadcase.sh
# The game and its helpers, where the cases run them.
CASE_BUILD="$E2E_DIR/the game's build"
mkdir "$CASE_BUILD"
cp "$E2E_BINARY" "$E2E_PEEK" "$E2E_FACTS" "$E2E_BUILD/screenread" "$CASE_BUILD/"
CASE_BINARY=$CASE_BUILD/$(basename "$E2E_BINARY")
ADDRESS_OF_PHASE=${E2E_SYMBOL[gamephase]:?}

# Runs case $1 of gamereadcase.sh in the foreground, with the environment
# given after it (NAME=VALUE ...), its output in $E2E_DIR/$1.log; sets
# STATUS and TOOK (seconds).  The harness of a case that failed keeps its
# scratch directory; that is this test's to remove.
run_case() {
    local name=$1 start=$SECONDS
    shift
    CASE_LOG=$E2E_DIR/$name.log
    STATUS=0
    env "$@" GAMEREAD_CASE="$name" LD_PRELOAD="$E2E_PRELOAD" \
        bash "$CASES" "$CASE_BINARY" "$E2E_SOURCE" >"$CASE_LOG" 2>&1 || STATUS=$?
    TOOK=$((SECONDS - start))
    forget_kept "$CASE_LOG"
}

# Removes the scratch directory that the case whose output is in $1 kept.
forget_kept() {
    local dir
    dir=$(sed -n 's/^kept //p' "$1" 2>/dev/null | tail -n 1)
    case $dir in "$CASE_BUILD"/e2e-runs/gamereadcase.*) rm -rf "$dir" ;; esac
}

# The first FAIL line of the case's output, or its last line.
verdict() { grep -m 1 '^FAIL:' "$CASE_LOG" || tail -n 1 "$CASE_LOG"; }

# Fails unless the case just run failed with a FAIL line matching the
# extended regular expression $1.
expect_failed() {
    [ "$STATUS" != 0 ] || e2e_fail "case $(basename "$CASE_LOG" .log) passed: $(verdict)"
    grep -qE -- "^FAIL: $1" "$CASE_LOG" ||
        e2e_fail "case $(basename "$CASE_LOG" .log) failed otherwise: $(verdict)"
    echo "$(basename "$CASE_LOG" .log): $(verdict)"
}

# ---- Games held by children, one naming its own shell as its reader, one
# naming this test.
HOLDERS=()
RELEASE=$E2E_DIR/release
start_holder() {
    local name=$1
    shift
    env "$@" GAMEREAD_CASE=hold GAMEREAD_OUT="$E2E_DIR/$name.game" GAMEREAD_RELEASE="$RELEASE" \
        LD_PRELOAD="$E2E_PRELOAD" bash "$CASES" "$CASE_BINARY" "$E2E_SOURCE" \
        >"$E2E_DIR/$name.log" 2>&1 &
    HOLDERS+=($!)
}
# Waits until the holder named $1 has its game, and sets GAME to its pid.
await_holder() {
    local start=$SECONDS
    until [ -s "$E2E_DIR/$1.game" ]; do
        ((SECONDS - start < 180)) || e2e_fail "holder $1 started no game in 180 s: $(tail -n 5 "$E2E_DIR/$1.log")"
        sleep 0.2
    done
    read -r GAME _ <"$E2E_DIR/$1.game"
}
release_holders() {
    local pid status
    touch "$RELEASE"
    for pid in "${HOLDERS[@]}"; do
        status=0
        wait "$pid" || status=$?
        [ "$status" = 0 ] || e2e_fail "a holder failed: $(grep -h '^FAIL:' "$E2E_DIR"/*.log | head -n 3)"
    done
    HOLDERS=()
    rm -f "$RELEASE"
}
end_holders() {
    local pid
    touch "$RELEASE"
    for pid in "${HOLDERS[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
}
trap 'end_holders; e2e_teardown' EXIT

start_holder own
start_holder ours E2E_GAME_READER=$$
await_holder own
own=$GAME
await_holder ours
ours=$GAME

run_case peek GAMEREAD_GAME="$own"
expect_failed "the tests may not read the game's memory: gamepeek: reading the game's gamephase is refused by the rule of kernel\.yama\.ptrace_scope 1"
run_case peek GAMEREAD_GAME="$ours"
[ "$STATUS" = 0 ] || e2e_fail "a descendant of the reader the game named may not read it: $(verdict)"
echo "peek at a game that names this test: $(verdict)"

# ---- Failed reads of a running game.
run_case badread GAMEREAD_GAME="$ours"
expect_failed "cannot read the game's selindex \(gamepeek status 7: gamepeek: cannot read the game's selindex at 10 \(the game runs\)"
run_case badframes GAMEREAD_GAME="$ours"
expect_failed "cannot wait for the game's frames \(gamepeek status 7: gamepeek: cannot read the game's gametime at 10 \(the game runs\)"
run_case badwatch GAMEREAD_GAME="$ours"
expect_failed "the watch on the game's clock failed \(gamepeek status 7: gamepeek: cannot read the game's gametime"
((TOOK < 30)) || e2e_fail "the failed watch took $TOOK s to fail its test"
kill -0 "$ours" 2>/dev/null || e2e_fail "the game read at unmapped addresses is gone"
release_holders

# ---- A game that has exited, not yet waited for, read by an ordinary user.
# The game is held by a child of that user and naming this test as its
# reader; the child is stopped, so that its game, ended, stays a zombie.
# Who the ordinary user is, and how a step runs as that user: this test's
# own user when it is one; from root, uid 65534 through setpriv, given
# copies of what the case needs in a scratch directory that user may
# reach.  Prints why not, and returns 1, when no such user can be had.
as_user=()
user_setup() {
    local top=$E2E_DIR/user dir
    mkdir -p "$top"
    if [ "$(id -u)" != 0 ]; then
        USER_BINARY=$E2E_BINARY USER_SOURCE=$E2E_SOURCE USER_PEEK=$E2E_PEEK
        return 0
    fi
    if ! setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
        echo "SKIP (one case): cannot run a step as an ordinary user (setpriv as uid 65534 fails)"
        return 1
    fi
    # The scratch directory is private (mode 0700); the user may pass
    # through it to its own.
    chmod go+x "$E2E_DIR"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$top" TMPDIR="$top/tmp")
    mkdir -p "$top/build" "$top/source/tests/e2e" "$top/source/tests/support" "$top/tmp"
    cp "$E2E_BINARY" "$E2E_PEEK" "$E2E_FACTS" "$top/build/"
    cp "$E2E_SOURCE/tests/e2e/lib.sh" "$CASES" "$top/source/tests/e2e/"
    cp "$E2E_SOURCE/tests/support/xvfb.sh" "$top/source/tests/support/"
    cp -r "$E2E_SOURCE/data" "$top/source/data"
    chown -R 65534:65534 "$top"
    for dir in "$top" "$top/build/$(basename "$E2E_BINARY")"; do
        if ! "${as_user[@]}" test -r "$dir"; then
            echo "SKIP (one case): uid 65534 cannot reach $dir (a directory above it is" \
                "closed to other users)"
            return 1
        fi
    done
    USER_BINARY=$top/build/$(basename "$E2E_BINARY")
    USER_SOURCE=$top/source
    USER_PEEK=$top/build/gamepeek
}
if user_setup; then
    # The sanitizer build's leak check reads a suppressions file the
    # ordinary user may not reach; a game ended by a signal makes no check.
    "${as_user[@]}" env GAMEREAD_CASE=hold GAMEREAD_OUT="$E2E_DIR/user/held.game" \
        GAMEREAD_RELEASE="$E2E_DIR/user/release" E2E_GAME_READER=$$ \
        LSAN_OPTIONS= ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        LD_PRELOAD="$E2E_PRELOAD" bash "$USER_SOURCE/tests/e2e/gamereadcase.sh" \
        "$USER_BINARY" "$USER_SOURCE" >"$E2E_DIR/held.log" 2>&1 &
    HOLDERS+=($!)
    holder=$!
    start=$SECONDS
    until [ -s "$E2E_DIR/user/held.game" ]; do
        ((SECONDS - start < 180)) || e2e_fail "the ordinary user's game did not start: $(tail -n 5 "$E2E_DIR/held.log")"
        sleep 0.2
    done
    read -r game _ <"$E2E_DIR/user/held.game"
    # The user reads its game's map: root without CAP_SYS_PTRACE (a
    # container's) may not.
    base=$("${as_user[@]}" env E2E_EXE="$USER_BINARY" awk "$E2E_MAPPED_AT" "/proc/$game/maps")
    [ -n "$base" ] || e2e_fail "cannot find the ordinary user's game in its memory map"
    phase=$(printf '%x' $((0x$base + 0x$ADDRESS_OF_PHASE)))
    clock=$(printf '%x' $((0x$base + 0x${E2E_SYMBOL[gametime]})))
    paused=$(printf '%x' $((0x$base + 0x${E2E_SYMBOL[paused]})))
    said=$("${as_user[@]}" "$USER_PEEK" "$game" "$phase" gamephase 2>&1) ||
        e2e_fail "the ordinary user cannot read its running game: $said"
    # The holder, stopped, cannot wait for its game, which stays a zombie.
    kill -STOP "$holder"
    kill -TERM "$game"
    start=$SECONDS
    until [ "$(awk '{ sub(/.*\) /, ""); print $1 }' "/proc/$game/stat" 2>/dev/null)" = Z ]; do
        ((SECONDS - start < 60)) || e2e_fail "the ordinary user's game did not become a zombie"
        sleep 0.05
    done
    refused=no
    "${as_user[@]}" head -c 0 "/proc/$game/mem" 2>/dev/null || refused=yes
    for how in "$phase gamephase" "frames $clock $paused 2 5" "stall $clock $paused 5 5" \
        "watch $phase"; do
        status=0
        # shellcheck disable=SC2086
        said=$("${as_user[@]}" "$USER_PEEK" "$game" $how 2>&1) || status=$?
        [ "$status" = 1 ] || e2e_fail "gamepeek $how on an exited game, as an ordinary user:" \
            "status $status, not 1 (gone): $said"
    done
    kill -CONT "$holder"
    echo "an exited game, a zombie (its memory refused to the user by the kernel: $refused)," \
        "is gone for an ordinary user, in each of gamepeek's ways"
    touch "$E2E_DIR/user/release"
    release_holders
fi

# ---- A game stuck in its start-up: the first picture it opens is a pipe
# that nobody writes.
fixture=$E2E_DIR/stuckdata
cp -r "$E2E_SOURCE/data" "$fixture"
rm "$fixture/screens/title.png"
mkfifo "$fixture/screens/title.png"
run_case stuck GAMEREAD_DATA="$fixture" E2E_START_SECONDS=10
expect_failed "the game ran no first frame within 10 s of its start"
# Its limit counts from the game's start, which includes no window and no
# map: the verdict comes soon after it.
((TOOK < 60)) || e2e_fail "the stuck game failed its test only after $TOOK s"
stuck=$(sed -n 's/^game pid //p' "$CASE_LOG")
[ -n "$stuck" ] || e2e_fail "the stuck case started no game"
if [ -e "/proc/$stuck" ] && [ "$(awk '{ sub(/.*\) /, ""); print $1 }' "/proc/$stuck/stat")" != Z ]; then
    e2e_fail "the stuck game (pid $stuck) was left running"
fi
rm -rf "$fixture"

# ---- A locale whose decimals have a comma, made here from the system's
# locale sources.
locales=$E2E_DIR/locales
mkdir -p "$locales"
if ! command -v localedef >/dev/null ||
    ! localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" >/dev/null 2>&1; then
    echo "SKIP (one case): cannot make the de_DE.UTF-8 locale (localedef and the locales" \
        "package's sources are needed)"
elif [ "$(LOCPATH=$locales LC_ALL=de_DE.UTF-8 awk 'BEGIN { printf "%.1f", 1.5 }')" != "1,5" ]; then
    echo "SKIP (one case): the de_DE.UTF-8 locale made here writes no decimal comma"
else
    run_case locale LOCPATH="$locales" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
        GAMEREAD_LOCALE=de_DE.UTF-8
    [ "$STATUS" = 0 ] || e2e_fail "the helpers fail under de_DE.UTF-8: $(verdict)"
    echo "under de_DE.UTF-8: $(verdict)"
fi
echo "e2e gameread: ok"
