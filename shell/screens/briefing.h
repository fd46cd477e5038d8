#pragma once
// The mission briefing: the chosen mission's name, best rate and description
// with "Accept Mission" and "CANCEL".  Accepting launches the mission.

#include "world/level.h"
#include "world/ship.h"

#include <list>
#include <vector>

// Where the launch puts each player's ship: both start at the same place.
constexpr float launchx = 320;
constexpr float launchy = 10;

// Puts a ship just copied from a hangar at the start line for `player`, at
// rest: a ship that came home from a mission still carries the velocity and
// bank it had when the mission ended.
void placeatstart(ship& s, int player);

// What a launch sets up for the mission frame besides the ships.
struct missionstart {
    int& p1outship; // type each player put into play
    int& p2outship;
    int& numlevelships; // enemies scheduled, at least 1
    int& numlevelkills; // enemies shot down, 0
};

// Puts the players' ships into play for `level`: a copy of each player's
// hangar ship at p1ship / p2ship (player 2 only with a non-empty hangar) at
// (320, 10) and at rest, steered by its player's keys, armour and shield
// full.  A ship
// other than the flagship leaves its hangar while it flies; the index is 0
// afterwards.  An index that names no ship of the hangar flies the flagship.
// Then frees the mission list, takes the light from the level into
// `lightpos` (and GL light 0) and sets the mission counters.
void launchmission(const Level& level, std::vector<ship>& p1hangar, std::vector<ship>& p2hangar,
                   int& p1ship, int& p2ship, ship*& p1ptr, ship*& p2ptr,
                   std::list<ship>& playership, std::vector<Level*>& levselect, float* lightpos,
                   const missionstart& start);

// One frame of the briefing: up or down toggles the two rows.  "Accept
// Mission" launches and opens the mission frame; "CANCEL" frees `level` and
// returns to the mission list, the list staying.  Without a level to fly,
// Accept goes back as CANCEL.
void doconfirm(int& gamephase, bool* keys, int& selindex, std::vector<ship>& p1hangar,
               std::vector<ship>& p2hangar, int& p1ship, int& p2ship, ship*& p1ptr, ship*& p2ptr,
               std::list<ship>& playership, std::vector<Level*>& levselect, float* lightpos,
               Level*& level, const missionstart& start, std::list<int>& sfx);

// Draws the cash corner, "<name> - <rate>%" centred at the top, the
// description, and the two rows on an olive bar.
void drawmconfirm(int selindex, int p1cash, int p2cash, const Level* level,
                  const std::vector<float>& rates, const unsigned* font);
