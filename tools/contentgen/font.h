#pragma once
// The bitmap font: data/font/0.png .. 255.png (one 16 by 16 glyph per byte
// value) and data/font/hilight.png, the bar behind a selected line.

#include <string>
#include <vector>

namespace cg {

bool genfont(const std::string& root);

struct Image;
// Stamps the text in the font's letter shapes, each pixel of the 5 by 8
// design becoming a `cell` by `cell` square of `on` (1) in `mask`; `mask`
// must hold 6 * cell * length by 8 * cell values.  Used for the title.
void letters(const std::string& text, int cell, std::vector<double>& mask, int maskw, int x0,
             int y0);

} // namespace cg
