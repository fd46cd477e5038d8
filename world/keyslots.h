#pragma once
// The twelve key slots shared by the ships and the input handling: six per
// player, player 2's in the order of player 1's (playerkey below).

constexpr int keyp1left = 0;
constexpr int keyp1up = 1;
constexpr int keyp1right = 2;
constexpr int keyp1down = 3;
constexpr int keyp1fire1 = 4;
constexpr int keyp1fire2 = 5;
constexpr int keyp2left = 6;
constexpr int keyp2up = 7;
constexpr int keyp2right = 8;
constexpr int keyp2down = 9;
constexpr int keyp2fire1 = 10;
constexpr int keyp2fire2 = 11;

// Length of the key array.
constexpr int numkeyslots = 12;

// Player 2's slots follow player 1's, in the same order.
constexpr int keyslotsperplayer = keyp2left - keyp1left;

// The slot of player `player` (1 or 2) that does what player 1's `p1slot`
// does: playerkey(2, keyp1up) is keyp2up.
constexpr int playerkey(int player, int p1slot) {
    return p1slot + keyslotsperplayer * (player - 1);
}
