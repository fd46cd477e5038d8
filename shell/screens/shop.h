#pragma once
// The shop: the ship types on sale to player 1, one of which the player picks
// to look at in the checkout.  Its list `shipselect` holds heap copies of the
// catalogue types, in catalogue order, and a null entry (CANCEL) last when the
// shop is opened from the main menu; a new campaign's shop has no CANCEL, as
// it can only be left by buying the first ship.

#include "world/ship.h"

#include <list>
#include <vector>

// Appends a heap copy of every catalogue type that `shopships` puts on sale,
// then, when `withcancel`, the CANCEL entry.  Returns the number of ships.
int buildshoplist(const std::vector<ship>& shipvec, const std::vector<bool>& shopships,
                  std::vector<ship*>& shipselect, bool withcancel);

// Deletes the list's copies from the back and empties it.
void freeshoplist(std::vector<ship*>& shipselect);

// One frame of the shop: up and down move the cursor round the list; confirm
// on a ship offers it in the checkout (`shipindex`), on CANCEL frees the list
// and returns to the main menu, unless player 1 owns no ship yet, when it
// does nothing.  An empty list does nothing.  Sounds go to `sfx`.
void doshop(int& gamephase, bool* keys, int& selindex, int& shipindex, std::vector<ship>& p1hangar,
            std::vector<ship*>& shipselect, std::list<int>& sfx);

// Draws the shop: the scrolling list of ship pictures and names on a blue
// bar, the description of the type under the cursor and the cash corner.
void drawshop(int selindex, int p1cash, int p2cash, const std::vector<ship*>& shipselect,
              const std::vector<char*>& shipdescs, const unsigned* font);
