#pragma once
// The launch of the players' ships: their copies put into play at the start
// line.  The briefing launches a mission with it; the mission frame puts a
// ship back at the start line when its player respawns.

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
// full.  A ship other than the flagship leaves its hangar while it flies;
// the index is 0 afterwards.  An index that names no ship of the hangar
// flies the flagship.  Then takes the light from the level into `lightpos`
// (and GL light 0) and sets the mission counters.
void launchmission(const Level& level, std::vector<ship>& p1hangar, std::vector<ship>& p2hangar,
                   int& p1ship, int& p2ship, ship*& p1ptr, ship*& p2ptr,
                   std::list<ship>& playership, float* lightpos, const missionstart& start);
