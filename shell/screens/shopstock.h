#pragma once
// What each player may buy and mount.  The lists run in step with the
// catalogues: entry i of a ship list is ship type i, of a gun list gun type i.

#include "world/gun.h"
#include "world/ship.h"

#include <vector>

// A new campaign's ships on sale: for both players, every catalogue type whose
// behaviour code is 0 (the player ships) is on sale, every other type is not.
void defaultships(std::vector<ship>& shipvec, std::vector<bool>& p1shopships,
                  std::vector<bool>& p2shopships);

// Rebuilds both gun lists from the hangars: one entry per catalogue gun, on
// exactly for the guns mounted on that player's ships.  An empty second gun
// turns on entry 0, the empty gun, which makes "No Equip" selectable.  A gun
// id outside the catalogue opens nothing.
void defaultguns(std::vector<ship>& p1hangar, std::vector<ship>& p2hangar, std::vector<gun>& gunvec,
                 std::vector<bool>& p1shopguns, std::vector<bool>& p2shopguns);
