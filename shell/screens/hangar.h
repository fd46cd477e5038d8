#pragma once
// The hangar: player 1's owned ships round a wheel, the ship flown next in
// light yellow.  Choosing a ship opens the upgrade screen on a working copy
// of it.  While the hangar screens are up, `p1hangar` ends in the CANCEL
// entry, a default ship whose id is -1: the main menu appends it, and the
// hangar removes it again on its way back.  A ship of the hangar may have id
// -1 too (a save file can hold any type): only the last entry is CANCEL.

#include "world/ship.h"

#include <list>
#include <vector>

// Appends the CANCEL entry that the hangar list ends in.
void openhangar(std::vector<ship>& p1hangar);

// True for the hangar list's CANCEL entry: the last entry, with id -1.
bool hangarcancel(const std::vector<ship>& p1hangar, std::size_t entry);

// One frame of the hangar: up and down move the cursor round the list.
// Confirm on CANCEL removes it and returns to the main menu;
// on a ship it makes `selectedship` a heap copy of it (the working copy the
// upgrade screen owns), points `oldship` at the hangar ship and `shipindex`
// at its place, and opens the upgrade screen.  Sounds go to `sfx`.
void dohangar(int& gamephase, bool* keys, int& selindex, std::vector<ship>& p1hangar,
              ship*& selectedship, ship*& oldship, int& shipindex, std::list<int>& sfx);

// Draws the hangar: each ship's picture and name on the wheel, the ship at
// `p1ship` named in light yellow, an olive bar, and the cash corner.
void drawhangar(int selindex, int p1cash, int p2cash, const std::vector<ship>& p1hangar, int p1ship,
                const unsigned* font);
