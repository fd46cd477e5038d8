#pragma once
// Text on the 640 x 480 play plane: one 16 x 16 glyph texture per byte value,
// drawn in the current GL colour.  `font` holds 257 texture names: entry c is
// the glyph of byte c, entry 256 the highlight bar's texture.
//
// Every function here switches 2-D texturing on and lighting off for its own
// quads and leaves lighting on and texturing off again, the state expected
// between drawing steps.

// Width and height of a glyph cell in plane units.
constexpr int glyphsize = 16;

// Draws the zero-terminated text with its first glyph's lower-left corner at
// (x, y).  A backslash or a line feed starts a new line 16 units lower at x;
// other bytes below 32 leave a blank cell.  Bytes are taken as unsigned, so
// 128..255 draw their own glyphs.  A null text draws nothing.
void drawstring(const char* text, int x, int y, const unsigned* font);

// Draws the highlight bar behind a text of strlen(text) cells at (x, y): from
// (x - 8, y - 8) to (x + 16n + 8, y + 24).  The text itself is not drawn.
void drawhilight(const char* text, int x, int y, const unsigned* font);

// Draws a message at (64, 272), coloured by kind: -1 pale blue, 1 yellow,
// 2 pink, 3 red, anything else white.
void drawmessage(const char* text, int kind, const unsigned* font);

// The cash corner of the menus and the play screen, in opaque white: player
// 2's figure as "%i" at (16, 464), player 1's figure ending at x 624.  Player
// 1's figure is written with `p1format`, one "%i" conversion ("%i" or "$%i").
void cashcorner(int p1figure, int p2figure, const unsigned* font, const char* p1format = "%i");

// The cost readout at the top right, both lines ending at x 624: the change
// (negative: cash to pay) at y 448 with `changeformat`, the result at y 432
// with `resultformat` (each one "%i" conversion).  The change is red when
// p1cash cannot cover it, pink when it is a cost, white when 0, light blue
// when cash comes back; the result is pink below 0, else white.
void costreadout(int change, int result, int p1cash, const char* changeformat,
                 const char* resultformat, const unsigned* font);

// A ship or gun picture on a menu: a quad of w x h units with its left edge at
// `left`, its lower and upper edges at centrey -/+ h/2 (integer division), the
// image's top row at the top.  Drawn in the current colour.
void drawmenupicture(unsigned texture, int left, int centrey, int w, int h);
