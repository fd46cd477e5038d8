#pragma once
// The colours of the menus, as red, green and blue; a row that fades takes
// its own alpha.

#include "platform/gl.h"

struct menucolour {
    float r, g, b;
};

constexpr menucolour menuwhite{1, 1, 1};
constexpr menucolour menuyellow{1, 1, 0};          // the title's and checkout's rows; messages
constexpr menucolour menupink{1, 0.5f, 0.5f};      // CANCEL, costs, below-zero results
constexpr menucolour menured{1, 0, 0};             // a cost the cash cannot cover; errors
constexpr menucolour menupaleblue{0.7f, 0.7f, 1};  // cash coming back; notices
constexpr menucolour menulightblue{0.5f, 0.5f, 1}; // a mission not yet flown
constexpr menucolour menuiceblue{0.8f, 0.8f, 1};   // a stat raised above the hangar ship's
constexpr menucolour menulightyellow{1, 1, 0.5f};  // a mission cleared in full; descriptions
constexpr menucolour menuolive{0.5f, 0.5f, 0};     // highlight bar
constexpr menucolour menublue{0.1f, 0.1f, 1};      // highlight bar

inline void setcolour(menucolour c, float alpha = 1) {
    glColor4f(c.r, c.g, c.b, alpha);
}
