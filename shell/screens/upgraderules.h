#pragma once
// The rules the upgrade and gun choice screens share: when a price can be
// used, the expansion slots the guns take, the modification budget, the ship
// a working copy is measured against, and cash that must never wrap.

#include "world/gun.h"
#include "world/ship.h"

#include <vector>

// A price can be used while twice it, taken as a 32-bit product that wraps
// round, is above 0: so 0, the lowest int and every price of 2^30 or more
// cannot; nothing is raised, confirmed or mounted on such a ship.
bool priceusable(int price);

// Expansion slots a gun at level L takes: L + 1.  The first gun always takes
// its slots; the second only when it is a real gun (id above 0).
long long gunslots(const gun& g, bool firstslot);

// The slots both guns of `s` take.
long long usedslots(const ship& s);

// The slots free for the gun in one slot of `s`: its expansion slots less
// those the other gun takes.  A gun at level L fits while L + 1 is at most
// this.
long long freeslots(const ship& s, bool firstslot);

// Mods Left: the copy's allowance less the upgrade steps it lies above its
// stock ship.
long long modsleft(const ship& copy, const ship& stock);

// The ship a working copy is measured against: the catalogue entry of its
// type, or, for a type the catalogue lacks (a ship from an old save), the
// copy itself.
const ship& stockship(const std::vector<ship>& shipvec, const ship& copy);

// The cash that taking the working copy for the hangar ship would bring:
// twice the fall in price (negative: the cost of a rise).
long long upgradechange(ship& copy, ship& hangarship);

// Adds `amount` to `cash` when the sum is an int; otherwise leaves it and
// returns false, so no payment ever wraps round.
bool settlecash(int& cash, long long amount);
