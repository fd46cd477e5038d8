#pragma once
// Firing patterns: one volley of a gun turned into shots.

#include "base/codetable.h"
#include "world/gun.h"
#include "world/ship.h"
#include "world/shot.h"

#include <list>

// Appends to `out` the shots of one volley of g fired by s, in the pattern's
// order (a repairing gun changes s's shield and armour instead).  A gun whose
// level lies outside 0..9 fires nothing.
void doshots(gun* g, std::list<shot>* out, ship* s);

// One volley of a gun being appended to a shot list (patterns.cpp).
class volley;

// One pattern, firing one volley at gun level `level`, 0..9.
using patternfn = void (*)(volley& v, int level);

struct patternrow {
    int code;      // the value of gun::pattern that fires it
    patternfn run; // the volley it fires
};

// Every firing pattern, one row per code in code order, from patternsingle
// on.  The table alone decides which codes have a pattern.
codetable<patternrow> patterns();
