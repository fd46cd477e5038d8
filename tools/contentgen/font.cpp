#include "tools/contentgen/font.h"

#include "base/textf.h"
#include "tools/contentgen/fontart.h"
#include "tools/contentgen/raster.h"

#include <cstdio>

namespace cg {

namespace {

// Ink is white so that the text takes the colour the screen draws it in;
// a black shadow one pixel down and right keeps it legible on any
// background.
Image glyph(const bool ink[16][16]) {
    Image img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (ink[y][x]) {
                img.set(x, y, {1, 1, 1}, 1);
            } else if (x > 0 && y > 0 && ink[y - 1][x - 1]) {
                img.set(x, y, {0, 0, 0}, 0.85);
            }
        }
    return img;
}

Image letterglyph(const GlyphArt& g) {
    bool ink[16][16] = {};
    // Each cell of the 5 by 8 design is two pixels square; the letter sits
    // three pixels from the left of its 16-pixel cell.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 5; ++c)
            if (g.rows[r][c] == '#')
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) ink[r * 2 + dy][3 + c * 2 + dx] = true;
    return glyph(ink);
}

Image iconglyph(const IconArt& a) {
    bool ink[16][16] = {};
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) ink[r][c] = a.rows[r][c] == '#';
    return glyph(ink);
}

// The highlight bar: a soft-edged white band that the screens tint; its
// ends and its top and bottom fade so the stretched bar looks rounded.
Image hilight() {
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double ey = smoothstep(0, 5, y < 16 ? y : 31 - y);
            const double ex = smoothstep(0, 3, x < 16 ? x : 31 - x);
            const double shine = 0.75 + 0.25 * (1 - y / 31.0);
            img.set(x, y, {shine, shine, shine}, 0.85 * ey * ex);
        }
    return img;
}

} // namespace

void letters(const std::string& text, int cell, std::vector<double>& mask, int maskw, int x0,
             int y0) {
    const int maskh = int(mask.size()) / maskw;
    for (size_t i = 0; i < text.size(); ++i)
        for (int k = 0; k < glyphcount; ++k) {
            if (glyphart[k].code != text[i]) continue;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 5; ++c) {
                    if (glyphart[k].rows[r][c] != '#') continue;
                    for (int dy = 0; dy < cell; ++dy)
                        for (int dx = 0; dx < cell; ++dx) {
                            const int x = x0 + int(i) * 6 * cell + c * cell + dx,
                                      y = y0 + r * cell + dy;
                            if (x >= 0 && y >= 0 && x < maskw && y < maskh)
                                mask[size_t(y) * maskw + x] = 1;
                        }
                }
        }
}

bool genfont(const std::string& root) {
    // Every byte value gets a file: a missing glyph would draw as a solid
    // block, so the bytes the game never prints get a clear one.
    for (int code = 0; code < 256; ++code) {
        Image img(16, 16);
        for (int k = 0; k < glyphcount; ++k)
            if ((unsigned char)glyphart[k].code == code) img = letterglyph(glyphart[k]);
        for (int k = 0; k < iconcount; ++k)
            if (iconart[k].code == code) img = iconglyph(iconart[k]);
        const std::string path = textf("%s/data/font/%d.png", root.c_str(), code);
        if (!writepng(path, img)) return false;
    }
    return writepng(root + "/data/font/hilight.png", hilight());
}

} // namespace cg
