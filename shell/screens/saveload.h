#pragma once
// The save and load lists of both players: the slots that listsaves found,
// then, on a save list, "New File", then CANCEL.  Confirming an entry writes
// or reads that slot (its number is the cursor row) and leaves the screen;
// the lists are emptied on the way out.

#include "shell/saves/savefile.h"
#include "world/gun.h"
#include "world/ship.h"

#include <list>
#include <vector>

// One frame of a save list: up and down move the cursor round the list.
// Confirm on a slot or on "New File" writes `player`'s campaign to the slot of
// the cursor row, keyed by `key`, and pushes sfxconfirm (a write that fails
// leaves the old slot as it was); on CANCEL pushes sfxcancel.  Either way the
// lists are freed and the main menu opens.
void dosave(int& gamephase, bool* keys, int& selindex, const char* key,
            const playercampaign& player, std::vector<int>& fileships,
            std::vector<char*>& filedescs, std::list<int>& sfx);

// One frame of the load list of player `playernumber` (1 or 2): up and down
// move the cursor round the list.  Confirm on a slot reads it into `player`
// and the shared `newmissions` and pushes sfxconfirm; a damaged file changes
// nothing but empties the player's hangar, and the corrupt-save screen opens.
// A slot whose file has gone since the list was made is refused with
// sfxrefuse and changes nothing.  CANCEL pushes sfxcancel.  The lists are
// freed; unless the corrupt-save screen opens, player 1's list returns to the
// title while player 1 owns no ship, and every other list to the main menu.
void doload(int& gamephase, bool* keys, int& selindex, const char* key, playercampaign& player,
            std::vector<bool>& newmissions, std::vector<int>& fileships,
            std::vector<char*>& filedescs, const std::vector<ship>& shipvec,
            const std::vector<gun>& gunvec, int playernumber, std::list<int>& sfx);

// Draws a save or load list: the scrolling list at x 176 on a blue bar of 23
// cells; each slot row shows the first picture of its icon's ship type (type
// 0 for an icon outside the catalogue) and its text in two lines at x 208,
// "New File" in one; CANCEL in pink.  No cash corner.
void drawsave(int selindex, const std::vector<int>& fileships, const std::vector<char*>& filedescs,
              const std::vector<ship>& shipvec, const unsigned* font);
