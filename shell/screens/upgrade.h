#pragma once
// The upgrade screen: a working copy of a hangar ship whose armour, shield,
// speed, agility and expansion slots go up and down in steps within its
// modification budget, whose two guns go up and down within the expansion
// slots, and whose guns can be exchanged on the gun choice screen.  Nothing is
// paid until "Confirm Changes", which charges twice the rise in the ship's
// price (or refunds twice the fall).  The same screen sells the hangar ship for
// a quarter of its price and picks the ship flown next.
//
// The working copy `selectedship` is made by the hangar; this screen owns it
// and deletes it on each of its four ways back to the hangar.  It lives on
// while the gun choice screen is up.

#include "shell/core/menupalette.h"
#include "world/gun.h"
#include "world/ship.h"

#include <list>
#include <vector>

// The rows of the screen, top to bottom.
enum {
    upgradearmor,
    upgradeshield,
    upgradespeed,
    upgradeagility,
    upgradeslots,
    upgradegun1,
    upgradegun2,
    upgradeconfirm,
    upgradesell,
    upgradeselect,
    upgradecancel,
    upgraderows
};

// What the upgrade screen settles with besides its ships: player 1's cash and
// the ship flown next, the gun slot the gun choice fills, and what the gun
// lists are built from.
struct upgradeaccount {
    int& p1cash;
    int& p1ship;
    gun*& oldgun;
    const std::vector<gun>& gunvec;
    const std::vector<bool>& p1shopguns;
};

// One frame of the upgrade screen for the working copy `selectedship` of the
// hangar ship `oldship`, which stands at `shipindex` in `p1hangar`; `stock`
// is the ship type the copy's budget is measured against (stockship()).
// Up and down move the cursor round the eleven rows, left lowers and right
// raises the row's value, confirm acts on the row.  Every refused step or
// action pushes sfxrefuse and changes nothing.  Without a working copy it
// does nothing.
void doupgrade(int& gamephase, bool* keys, int& selindex, std::vector<ship>& p1hangar,
               std::vector<gun*>& gunselect, ship*& selectedship, ship*& oldship, const ship& stock,
               int shipindex, const upgradeaccount& account, std::list<int>& sfx);

// The colour of "Mods Left": (1, f, f) with f the share of the allowance
// `mods` still left, held within 0..1: white with the whole budget left, red
// with none.
menucolour modsleftcolour(long long left, int mods);

// Draws the upgrade screen: the cash corner (player 1's as "$%i"), the cost
// readout (or, for a ship whose price cannot be used, a red message), the
// copy's picture, name and price, Mods Left, the eleven rows on a blue bar
// and the key hint of the row under the cursor.
void drawupgrade(int selindex, int p1cash, int p2cash, ship* selectedship, ship* oldship,
                 const ship& stock, int shipindex, const unsigned* font);
