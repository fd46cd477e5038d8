#pragma once
// The title screen: the title picture, "New Game" and "Load Game", and the
// version line.

#include "world/ship.h"

#include <list>
#include <vector>

// The title's two rows, top to bottom.
enum { titlenewgame = 0, titleloadgame };

// One frame of the title: up or down toggles the two items.
// New Game opens the shop with player 1's ships on sale (no CANCEL), or, when
// none is on sale, is refused and the title stays.  Load Game scans the save
// slots into `fileships` / `filedescs` and opens player 1's load list, or,
// without a slot, stays silently.
void dotitle(int& gamephase, bool* keys, int& selindex, std::vector<bool>& p1shopships,
             std::vector<ship*>& shipselect, std::vector<int>& fileships,
             std::vector<char*>& filedescs, const std::vector<ship>& shipvec, std::list<int>& sfx);

// Draws the title picture (`screens`[0], a 640 x 480 rectangle texture) over
// the play plane with its first row at the top, the two items on a blue bar
// and "Version <version> - <date>" at the bottom left.  `gametime` is unused.
void drawtitle(int selindex, const unsigned* screens, const unsigned* font, double gametime,
               const char* version, const char* date);
