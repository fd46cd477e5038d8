#pragma once
// The scrolling list of the mission list, hangar, shop, gun choice and the
// save and load screens: eleven rows around the cursor, the cursor's entry in
// the middle row on the highlight bar, the list wrapping round at both ends
// and the rows fading with their distance from the middle.

#include "shell/core/menupalette.h"

#include <functional>

constexpr int wheelrows = 11;
constexpr int wheelmiddle = 5;

// Entry shown in `row` (0 at the top) with the cursor on `selindex` in a list
// of `count` entries, brought into 0..count-1 so that the list wraps (a short
// list repeats).  -1 when the list is empty.
int wheelentry(int selindex, int row, int count);

// Alpha of `row`: 1 - (5 - row)^2 / 20, so 1 in the middle, below 0 (not
// visible) in rows 0 and 10.
float wheelalpha(int row);

// y of a row's text line, and of the vertical centre of a picture in it.
inline int wheeltexty(int row) {
    return 384 - 32 * row;
}
inline int wheelpicturey(int row) {
    return 392 - 32 * row;
}

// What a screen is given to draw one row of its list.
struct wheelrow {
    int row;     // 0 (top) .. 10 (bottom)
    int entry;   // index in the screen's list
    int y;       // wheeltexty(row)
    float alpha; // wheelalpha(row)
};

// Draws the list: the highlight bar of `barblanks` cells at (left, 224) in
// `barcolor`, then every row, top first.  A row
// whose entry `iscancel` names shows "CANCEL" in pink with the row's alpha at
// (left, y); every other row is handed to `drawentry`, which sets its own
// colour.  An empty list draws only the bar.  The screens draw the cash
// corner themselves, after the list.
void wheellist(int left, int selindex, int count, int barblanks, menucolour barcolor,
               const std::function<bool(int entry)>& iscancel,
               const std::function<void(const wheelrow&)>& drawentry, const unsigned* font);
