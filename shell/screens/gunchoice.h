#pragma once
// The gun choice: the gun types player 1 may mount in one slot of the ship
// being upgraded, each at a level that can be raised or lowered within the
// expansion slots the other gun leaves free.  Choosing one mounts it in that
// slot of the working copy; nothing is paid here, as "Confirm Changes" on the
// upgrade screen settles the copy's new price.  Both ways out return to the
// upgrade screen and free the list.
//
// The list `gunselect` holds heap copies of catalogue guns and ends in a null
// entry (CANCEL); the upgrade screen builds it, this screen owns and frees it,
// so it is empty whenever the upgrade screen runs.

#include "world/gun.h"
#include "world/ship.h"

#include <list>
#include <vector>

// Builds the list for the gun `mounted` in one slot of a ship: a heap copy of
// every type that `p1shopguns` opens and that fits the slot, in type order,
// from type 1 for the first slot (which so never offers "No Equip") and from
// type 0 for the second; the mounted type at the mounted level, every other
// at its catalogue level; then the CANCEL entry.
void buildgunlist(const std::vector<gun>& gunvec, const std::vector<bool>& p1shopguns,
                  const gun& mounted, bool firstslot, std::vector<gun*>& gunselect);

// Deletes the list's copies from the back and empties it.
void freegunlist(std::vector<gun*>& gunselect);

// One frame of the gun choice for the slot `oldgun` of the working copy
// `selectedship`: up and down move the cursor round the list, left lowers and
// right raises the level of the listed gun under the cursor, confirm mounts
// it (when it fits the free slots) or, on CANCEL, mounts nothing; either way
// the list is freed and the upgrade screen returns.  While the copy's price
// cannot be used, nothing is raised and a confirm acts as CANCEL.
void dogunup(int& gamephase, bool* keys, int& selindex, std::vector<gun*>& gunselect,
             ship* selectedship, gun* oldgun, std::list<int>& sfx);

// Draws the gun choice: the list of gun pictures, names and levels on a blue
// bar, the description of the gun under the cursor, the cash corner with the
// cash left after the changes already made, and the readout of what choosing
// the gun under the cursor would change.
void drawgunup(int selindex, int p1cash, int p2cash, const std::vector<gun*>& gunselect,
               const std::vector<char*>& gundescs, gun* oldgun, ship* selectedship, ship* oldship,
               const unsigned* font);
