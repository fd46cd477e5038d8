#pragma once
// The mission briefing: the chosen mission's name, best rate and description
// with "Accept Mission" and "CANCEL".  Accepting launches the mission.

#include "shell/core/launch.h"
#include "world/level.h"
#include "world/ship.h"

#include <list>
#include <vector>

// One frame of the briefing: up or down toggles the two rows.  "Accept
// Mission" launches (shell/core/launch.h), frees the mission list and opens
// the mission frame; "CANCEL" frees `level` and returns to the mission list,
// the list staying.  Without a level to fly, Accept goes back as CANCEL.
void doconfirm(int& gamephase, bool* keys, int& selindex, std::vector<ship>& p1hangar,
               std::vector<ship>& p2hangar, int& p1ship, int& p2ship, ship*& p1ptr, ship*& p2ptr,
               std::list<ship>& playership, std::vector<Level*>& levselect, float* lightpos,
               Level*& level, const missionstart& start, std::list<int>& sfx);

// Draws the cash corner, "<name> - <rate>%" centred at the top, the
// description, and the two rows on an olive bar.
void drawmconfirm(int selindex, int p1cash, int p2cash, const Level* level,
                  const std::vector<float>& rates, const unsigned* font);
