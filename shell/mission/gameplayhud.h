#pragma once
// What the play screen draws over the play field: the bars over each enemy,
// the players' armour and shield columns, the cash corner with the
// mouse-steering marker, the pause and mission-end texts and the black masks
// beside the plane.  Drawing only: nothing here changes the game.  Each
// function that draws leaves lighting on and texturing off.

#include "world/ship.h"

class quadqueue;

// Width of a full enemy bar in units.
constexpr int enemybarlength = 32;

// The armour bar (2 to 3 units above the ship's box) and the shield bar (the
// unit just above it) of an enemy, from its truncated left edge, queued
// after the ship.  A dying ship's armour bar runs from yellow to red as it
// burns down.
void queueenemybars(quadqueue& queue, const ship& s);

// The 16-unit column of player 1 (at the right edge) or player 2 (at the
// left): half-transparent red, with the armour and shield rising from the
// bottom to 480 units when full.
void drawhudcolumn(const ship& s, int player);

// Both cash figures in white, and glyph 127 under player 1's figure or at
// player 2's when the mouse steers that player.
void drawcashandmarker(int p1cash, int p2cash, int mouseplayer, const unsigned* font);

// "[PAUSED]", then the texts of the cleared mission (the blinking title, the
// destruction rate counting up and pulsing on a full clear) or of the failed
// one, by phase.
void drawplaytexts(bool paused, int phase, double transtime, int kills, int scheduled,
                   const unsigned* font);

// Opaque black beside the plane (x -128 to 0 and 640 to 768), for windows
// wider than 4:3.
void drawsidemasks();
