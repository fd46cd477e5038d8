#pragma once
// The purchase confirmation: the ship picked in the shop with its stats and
// price, "Buy" and "CANCEL".  A new campaign's first ship is in effect free:
// while player 1 owns nothing the cash is held at the price on offer.

#include "world/gun.h"
#include "world/ship.h"

#include <list>
#include <vector>

// The price of shipselect[shipindex], or 0 when that names no ship.
int offerprice(const std::vector<ship*>& shipselect, int shipindex);

// One frame of the checkout: while `p1hangar` is empty the cash
// is set to the price on offer; up or down toggles Buy / CANCEL.
// Buy, when the price is above 0 and covered: pays, appends a copy of the ship
// (owned by player 1) to the hangar, frees the shop list and returns to the
// main menu.  The first purchase also rebuilds both gun lists from the hangars
// (defaultguns), takes every ship type off player 1's sale and points
// `p1ship` at the new flagship.  A refused Buy stays.  CANCEL returns to the
// shop with its list, taking back the first-ship grant.
void docheckout(int& gamephase, bool* keys, int& selindex, int& shipindex, int& p1cash,
                std::vector<ship>& p1hangar, std::vector<ship>& p2hangar, int& p1ship,
                std::vector<ship*>& shipselect, std::vector<gun>& gunvec,
                std::vector<bool>& p1shopguns, std::vector<bool>& p2shopguns,
                std::vector<bool>& p1shopships, std::list<int>& sfx);

// Draws the checkout: cash corner (player 1's as "$%i"), the cost readout,
// the ship's picture, name, price and stats, and the two rows on a blue bar.
void drawcheckout(int selindex, int p1cash, int p2cash, const std::vector<ship*>& shipselect,
                  int shipindex, const unsigned* font);
