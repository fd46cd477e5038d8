#pragma once
// What every menu screen is built from: the cursor keys, the hand-over to the
// next screen, and the two-row choice.  Menus read only player 1's slots and
// clear a slot when they act on it, so one press acts once.

#include "shell/core/menupalette.h"

#include <list>

// Up, then down: each key that is set moves the cursor one row (up is -1),
// is cleared and pushes sfxcursor onto `sfx`.  Both in one frame cancel out
// and push two sounds.
void movecursor(bool* keys, int& selindex, std::list<int>& sfx);

// Brings the cursor into a list of `count` rows the way the menus wrap: below
// 0 adds `count` once, then `count` or more subtracts it once.  A cursor
// further out is taken modulo `count`; an empty list leaves it at 0.
void wrapcursor(int& selindex, int count);

// The two-row choices: up or down toggles the cursor, 0 to 1 and anything
// else to 0, clears both keys and pushes one sfxcursor.
void togglecursor(bool* keys, int& selindex, std::list<int>& sfx);

// Hands the screen over to phase `next`: takes the confirm key, puts the
// cursor on the first row and sets `gamephase`.  The music is the frame's
// business: it compares the tunes of the phases before and after the logic.
void handover(int& gamephase, int next, bool* keys, int& selindex);

// A confirm that leaves the screen where it is: takes the confirm key and
// puts the cursor on the first row.
void stayafterconfirm(bool* keys, int& selindex);

// A choice between two rows: the first row's text at (x, y), the second's 32
// units below, each in its own colour, over a highlight bar of `barcells`
// cells behind the row under the cursor.
struct tworowchoice {
    int x, y;
    int barcells;
    menucolour bar;
    const char* first;
    menucolour firstcolour;
    const char* second;
    menucolour secondcolour;
};

void drawtworowchoice(const tworowchoice& choice, int selindex, const unsigned* font);
