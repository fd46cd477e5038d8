#pragma once
// The cursor keys every menu shares.  Menus read only player 1's slots and
// clear a slot when they act on it, so one press acts once.

#include <list>

// Up, then down: each key that is set moves the cursor one row (up is -1),
// is cleared and pushes sfxcursor onto `sfx`.  Both in one frame cancel out
// and push two sounds.
void movecursor(bool* keys, int& selindex, std::list<int>& sfx);

// Brings the cursor into a list of `count` rows the way the menus wrap: below
// 0 adds `count` once, then `count` or more subtracts it once.  A cursor
// further out is taken modulo `count`; an empty list leaves it at 0.
void wrapcursor(int& selindex, int count);

// The two-row choices (title, briefing, checkout): up or down toggles the
// cursor, 0 to 1 and anything else to 0, clears both keys and pushes one
// sfxcursor.
void togglecursor(bool* keys, int& selindex, std::list<int>& sfx);
