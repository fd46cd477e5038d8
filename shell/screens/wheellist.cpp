/*
 * Draws a wrapping list: for each row wheelentry picks the entry and wheelalpha the fading, and
 * wheellist hands both to the caller's callback or draws CANCEL itself.
 */
#include "shell/screens/wheellist.h"

#include "shell/core/text.h"
#include "platform/gl.h"

#include <string>

int wheelentry(int selindex, int row, int count) {
    if (count <= 0) return -1;
    // Wide, so a cursor near the int limits cannot overflow; the remainder
    // taken once equals adding or subtracting the count until in range.
    long long e = (long long)selindex + row - wheelmiddle;
    e %= count;
    // The remainder keeps the sign of e: cursor 0, row 0 and count 3 give -5, then -2, and adding
    // 3 yields entry 1.
    if (e < 0) e += count;
    return int(e);
}

float wheelalpha(int row) {
    const int d = wheelmiddle - row;
    return 1.0f - float(d * d) / 20.0f;
}

void wheellist(int left, int selindex, int count, int barblanks, menucolour barcolor,
               const std::function<bool(int entry)>& iscancel,
               const std::function<void(const wheelrow&)>& drawentry, const unsigned* font) {
    setcolour(barcolor);
    // A negative count would turn into a huge string size, so it is held at 0.
    drawhilight(std::string(barblanks > 0 ? barblanks : 0, ' ').c_str(), left, 224, font);
    if (count <= 0) return;
    for (int row = 0; row < wheelrows; ++row) {
        const wheelrow r{row, wheelentry(selindex, row, count), wheeltexty(row), wheelalpha(row)};
        if (iscancel && iscancel(r.entry)) {
            setcolour(menupink, r.alpha);
            drawstring("CANCEL", left, r.y, font);
        } else if (drawentry) {
            drawentry(r);
        }
    }
}
