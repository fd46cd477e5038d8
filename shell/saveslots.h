#pragma once
// The save-slot lists that the save and load screens show: two parallel
// lists, per entry the ship type whose picture is its icon and its text.

#include "world/ship.h"

#include <vector>

// Bytes of every slot text.
constexpr int slottextsize = 64;

// Scans the slot files "data/saves/%i.qvs" from 0 up to the first that cannot
// be opened, and rebuilds the lists: per slot its icon (header word 0) and a
// text of cash and counts ("$%i", a line break, then glyphs 128, 129 and 130
// with the ship, gun and mission counts); for a save list a "New File" entry
// with the icon of the first ship of `hangar` (0 when it is empty); then the
// CANCEL entry (null text, icon 0).  Texts left in the lists are freed first.
// A file shorter than its header reads the missing words as 0.  Returns the
// number of slot files found.
int listsaves(bool savelist, const std::vector<ship>& hangar, std::vector<int>& fileships,
              std::vector<char*>& filedescs);

// Frees the texts (made with new[]) and empties both lists.
void freesavelist(std::vector<int>& fileships, std::vector<char*>& filedescs);
