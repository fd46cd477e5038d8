#pragma once
// The twelve key slots shared by the ships and the input handling: six per
// player, slot = 6 * (player - 1) + direction or trigger.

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
