#pragma once
// Firing patterns: one volley of a gun turned into shots.

#include "world/gun.h"
#include "world/ship.h"
#include "world/shot.h"

#include <list>

// Appends to `out` the shots of one volley of g fired by s, in the pattern's
// order (a repairing gun changes s's shield and armour instead).  A gun whose
// level lies outside 0..9 fires nothing.
void doshots(gun* g, std::list<shot>* out, ship* s);
