#pragma once
// The main menu, the hub of the campaign between missions: eight entries,
// each opening a screen (or, for "P2 Off", sending player 2 home).

#include "world/level.h"
#include "world/ship.h"

#include <list>
#include <vector>

// Rows of the menu, top to bottom.
enum {
    mainmissions = 0,
    mainhangar,
    mainshop,
    mainsavep1,
    mainloadp1,
    mainsavep2,
    mainloadp2,
    mainp2off,
    mainentries
};

// The menu's labels by row.
extern const char* const mainlabels[mainentries];

// One frame of the main menu: up and down move the cursor
// round the eight rows; confirm acts on the row.  "Missions" lists player 1's
// open missions (header levels, CANCEL last) and opens the mission list;
// "Hangar" appends the hangar list's CANCEL entry to `p1hangar` and opens the
// hangar; "Shop" lists the ship types on sale (CANCEL last) and opens the
// shop; the save and load rows scan the save slots into `fileships` /
// `filedescs` and open that player's list, a save list's "New File" showing
// the first ship of that player's hangar.
// "Save P2" without player 2 is refused.  "P2 Off" empties `p2hangar` and
// `p2cash`.
void domainmenu(int& gamephase, bool* keys, int& selindex, int numlevels,
                const std::vector<bool>& p1missions, std::vector<Level*>& levselect,
                const std::vector<ship>& shipvec, const std::vector<bool>& p1shopships,
                std::vector<ship*>& shipselect, std::vector<ship>& p1hangar,
                std::vector<ship>& p2hangar, int& p2cash, std::vector<int>& fileships,
                std::vector<char*>& filedescs, std::list<int>& sfx);

// Draws the cash corner, an olive bar behind the row under the cursor and the
// eight labels.
void drawmainmenu(int selindex, int p1cash, int p2cash, const unsigned* font);
