#!/usr/bin/env bash
# One case of gameread_test.sh, in a test script of its own (the harness
# fails a whole script, so a case that must fail runs apart from the test
# that judges it).
#
# Usage: GAMEREAD_CASE=CASE gamereadcase.sh BINARY SOURCE_DIR, with CASE
#   hold       starts the game, writes "PID DISPLAY" to $GAMEREAD_OUT, and
#              waits until the file $GAMEREAD_RELEASE appears or the game
#              is gone; ends it with Esc when it still runs
#   peek       reads the phase of the game $GAMEREAD_GAME, started by
#              another test, as e2e_start reads its own
#   badread    reads a global of the game $GAMEREAD_GAME at an address that
#              it has not mapped
#   badframes  waits for frames of the game $GAMEREAD_GAME on a clock at an
#              address that it has not mapped
#   badwatch   watches the clock of the game $GAMEREAD_GAME, at an address
#              that it has not mapped, for 60 s
#   stuck      starts the game on the content $GAMEREAD_DATA and waits for
#              its main menu
#   locale     reads the title screen back with colours worked out by awk
#              (run under a locale whose decimals have a comma)
# A case that must fail exits 1 with the harness's "FAIL: ..." line; one
# that ends otherwise says so on its last line.
source "$(dirname "$0")/lib.sh"

case=${GAMEREAD_CASE:?}

# The game of another test, as this harness would read it.
other_game() {
    E2E_PID=${GAMEREAD_GAME:?}
    e2e_map_base
}

case $case in
hold)
    e2e_start
    echo "$E2E_PID $DISPLAY" >"${GAMEREAD_OUT:?}.new"
    mv "$GAMEREAD_OUT.new" "$GAMEREAD_OUT"
    start=$SECONDS
    until [ -e "${GAMEREAD_RELEASE:?}" ] || ! e2e_running; do
        ((SECONDS - start < 600)) || e2e_fail "never released"
        sleep 0.1
    done
    if e2e_running; then
        e2e_quit
    else
        wait "$E2E_PID" 2>/dev/null || true
        E2E_PID=
    fi
    echo "held the game until released"
    ;;
peek)
    other_game
    e2e_find_base
    echo "read the other test's game: it is in $(e2e_phase)"
    ;;
badread)
    other_game
    # An address far below any mapping of the game.
    E2E_BASE=0
    E2E_SYMBOL[selindex]=10
    e2e_read selindex
    echo "the read of an unmapped address ended without failing"
    ;;
badframes)
    other_game
    E2E_BASE=0
    E2E_SYMBOL[gametime]=10
    e2e_frames 2
    echo "the wait for frames on an unmapped clock ended without failing"
    ;;
badwatch)
    other_game
    e2e_peek_behind watch /dev/null "the watch on the game's clock" stall 10 10 60 120
    start=$SECONDS
    while ((SECONDS - start < 60)); do sleep 0.1; done
    echo "the watch on an unmapped clock ended quietly"
    ;;
stuck)
    e2e_start "${GAMEREAD_DATA:?}"
    echo "game pid $E2E_PID"
    e2e_wait_phase 600 mainmenu
    echo "the game reached its main menu"
    ;;
locale)
    # shellcheck source=tests/e2e/screentext.sh
    source "$(dirname "$0")/screentext.sh"
    screentext_start
    tr '\0' '\n' <"/proc/$E2E_PID/environ" | grep -qx "LC_ALL=${GAMEREAD_LOCALE:?}" ||
        e2e_fail "the game does not run in the caller's locale $GAMEREAD_LOCALE"
    shoot title
    # The colours as the tests work them out: decimals from awk and from
    # the shell's printf, fed to the screen reader.
    yellowish=$(awk 'BEGIN { a = 1 - 0 / 20; printf "%.3f %.3f %.3f", a, a, 0 }')
    printf -v whitish '%.2f %.2f %.2f' 1.0 1.0 1.0
    # shellcheck disable=SC2086
    expect_text "$SHOTS/title.png" 256 128 "New Game" $yellowish
    # shellcheck disable=SC2086
    expect_text "$SHOTS/title.png" 0 16 "Version 1.1.62 beta - 2008.6.10" $whitish
    e2e_quit
    echo "read the title back: yellow $yellowish, white $whitish"
    ;;
*) e2e_fail "no case named $case" ;;
esac
