#pragma once
// The mission list: the missions open to player 1 (header levels in
// `levselect`, a null CANCEL entry last), coloured by the best destruction
// rate reached.  Choosing one loads it in full and opens its briefing.

#include "world/level.h"
#include "world/ship.h"

#include <list>
#include <vector>

// A rate (0..1) as the whole percentage the screens show, truncated; a rate
// that is not a number shows 0.
int ratepercent(float rate);

// Player 1's rate of mission `num`, 0 when the list has no such entry.
float missionrate(const std::vector<float>& rates, int num);

// One frame of the list: up and down move the cursor round the list; confirm
// on CANCEL frees the header levels and returns to the main menu; on a
// mission replaces `level` by that mission built in full from `shipvec` and
// opens the briefing, the list staying.  An empty list confirms like CANCEL.
void domissionmenu(int& gamephase, bool* keys, int& selindex, std::vector<ship>& shipvec,
                   std::vector<Level*>& levselect, Level*& level, std::list<int>& sfx);

// Deletes the header levels from the last to the first and empties the list.
void freemissionlist(std::vector<Level*>& levselect);

// Draws the list on an olive bar, each name light blue at 0%, light yellow at
// 100%, else white, then the cash corner.
void drawmissionmenu(int selindex, int p1cash, int p2cash, const std::vector<Level*>& levselect,
                     const std::vector<float>& rates, const unsigned* font);
