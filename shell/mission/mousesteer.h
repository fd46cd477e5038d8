#pragma once
// Mouse steering: the pointer drives a player's direction key slots, once a
// frame in flight.  The pointer's position comes from the input callbacks.

#include <list>

class ship;

// Steers `player`'s first ship in `ships` towards the pointer by setting that
// player's four direction slots; `mouse` is the pointer in window pixels
// (origin top left), `window` the window size.
void domousecontrol(int player, bool* keys, int* mouse, int* window, std::list<ship>& ships);
