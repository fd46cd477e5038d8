#pragma once
// The hand-drawn letter shapes of the font.

namespace cg {

// A character on a 5 by 8 grid: rows 0-6 hold capitals and digits (row 6 is
// the baseline row), row 7 the descenders.  '#' is ink.
struct GlyphArt {
    char code;
    const char* rows[8];
};

// Printable ASCII from ' ' to '|' (the arrows and the fire key, '{', '}' and
// '~', are icons, see below).
extern const GlyphArt glyphart[];
extern const int glyphcount;

// A 16 by 16 icon drawn pixel for pixel; '#' is ink.
struct IconArt {
    int code;
    const char* rows[16];
};
extern const IconArt iconart[];
extern const int iconcount;

} // namespace cg
