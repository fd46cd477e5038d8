/*
 * Paints one picture from back to front and writes it as a PNG: sea and island tiles with clouds,
 * a darkening pass, ships and shots, then the lettering. Every step draws on the same image, so
 * the order of calls in gentitle decides what covers what. Ships and letters come after the
 * darkening and keep their full brightness. Tiles, ships and shots all pass through stamp, which
 * enlarges and blends them.
 */
#include "tools/contentgen/title.h"

#include "tools/contentgen/font.h"
#include "tools/contentgen/raster.h"
#include "tools/contentgen/relief.h"
#include "tools/contentgen/ships.h"
#include "tools/contentgen/shots.h"
#include "tools/contentgen/tiles.h"

#include <cmath>

namespace cg {

namespace {

constexpr int width = 640, height = 480;

// Copies `src` enlarged `k` times (each pixel a k by k square) onto `dst`
// with its top-left corner at (x0, y0), blending by alpha.
void stamp(Image& dst, const Image& src, int k, int x0, int y0, double alpha = 1) {
    // Walks the enlarged size, so the integer division gives each source pixel k columns and k
    // rows: with k = 2, x = 0 and 1 both read column 0. Positions outside the picture go to blend
    // as they are.
    for (int y = 0; y < src.h * k; ++y)
        for (int x = 0; x < src.w * k; ++x) {
            const unsigned char* p = src.at(x / k, y / k);
            if (p[3] == 0) continue;
            dst.blend(x0 + x, y0 + y, {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0},
                      p[3] / 255.0 * alpha);
        }
}

// The sea of the first mission with its islands, seen from high above.
void background(Image& img) {
    // Corners of the island shapes: 1 where land meets.
    const char* corners[9] = {
        "11000000000", "11100000011", "01100000111", "00000000110", "00001100000",
        "00011110000", "00001100000", "00000000001", "00000000011",
    };
    // Eight rows of 64 pixels make 512, so the last row reaches 32 pixels below the picture.
    const int ground[8][10] = {
        {0, 0, 1, 0, 0, 2, 0, 0, 3, 0}, {0, 2, 0, 0, 0, 0, 1, 0, 0, 0},
        {0, 0, 0, 3, 0, 0, 0, 0, 2, 0}, {1, 0, 0, 0, 0, 2, 0, 0, 0, 0},
        {0, 0, 2, 0, 0, 0, 0, 3, 0, 1}, {0, 3, 0, 0, 1, 0, 0, 0, 0, 0},
        {0, 0, 0, 2, 0, 0, 0, 1, 0, 0}, {2, 0, 0, 0, 0, 0, 3, 0, 0, 2},
    };
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 10; ++c) {
            stamp(img, tilepicture(0, 0, ground[r][c]), 1, c * tilesize, r * tilesize);
            // The corner grid has one more row and column than the tiles, so neighbouring tiles
            // read the same corners along their shared edge and the coast joins up.
            const int tl = corners[r][c] - '0', tr = corners[r][c + 1] - '0';
            const int bl = corners[r + 1][c] - '0', br = corners[r + 1][c + 1] - '0';
            // Row 0, column 1 has only its top-right corner in the sea: 8 + 0 + 2 + 1 = tile 11.
            int tile = tl * 8 + tr * 4 + bl * 2 + br;
            if (tile == 15 && (r + c) % 2) tile = 16;
            stamp(img, tilepicture(0, 1, tile), 1, c * tilesize, r * tilesize);
        }
    // Column, row and cloud tile; drawn at double size and shifted half a tile left.
    const int clouds[][3] = {{1, 0, 1}, {3, 1, 2}, {8, 2, 3}, {0, 5, 2}, {6, 4, 1}, {9, 6, 3}};
    for (const auto& cl : clouds)
        stamp(img, tilepicture(0, 2, cl[2]), 2, cl[0] * 64 - 32, cl[1] * 64);
}

// Large bevelled letters in gold with a dark rim and a drop shadow.
void titletext(Image& img) {
    const std::string text = "Quorvane";
    const int cell = 10;
    // Eight letters of 6 cells, less the last gap, are 47 cells or 470 pixels, which puts x0 at
    // 85.
    const int textw = (int(text.size()) * 6 - 1) * cell;
    const int x0 = (width - textw) / 2, y0 = 24;
    std::vector<double> mask(size_t(width) * height, 0);
    letters(text, cell, mask, width, x0, y0);
    Field ink(width, height);
    ink.v = mask;
    const Field dist = insidedistance(ink);
    Field relief(width, height);
    // The height stops rising at distance 4, so only the borders of the letters slope and their
    // middle stays flat.
    for (size_t i = 0; i < relief.v.size(); ++i) relief.v[i] = std::fmin(dist.v[i], 4.0) * 1.2;
    const std::vector<Vec3> normals = normalsof(blur(relief, 1, false), false);
    // Shadow and rim first, then the face.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double near = 0;
            for (int dy = -2; dy <= 2 && near == 0; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx >= 0 && sy >= 0 && sx < width && sy < height && ink.at(sx, sy) > 0.5) {
                        near = 1;
                        break;
                    }
                }
            // The shadow falls 6 pixels right and down; the opaque rim, blended after it, hides it
            // where they overlap.
            const int shx = x - 6, shy = y - 6;
            if (shx >= 0 && shy >= 0 && ink.at(shx, shy) > 0.5) img.blend(x, y, {0, 0, 0.05}, 0.55);
            if (near > 0) img.blend(x, y, hex(0x1A0C04), 1);
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (ink.at(x, y) <= 0.5) continue;
            const Vec3& n = normals[size_t(y) * width + x];
            const double t = double(y - y0) / (8 * cell);
            const Rgb face = mix(hex(0xFFF2A0), hex(0xE07818), t);
            // Dividing by the light on a flat surface leaves flat parts at about the plain face
            // colour; the 1.3 leaves room for slopes brighter than that.
            double shade = posterize(diffuse(n, 0.4) / diffuse({0, 0, 1}, 0.4) / 1.3, 8) * 1.3;
            Rgb c = scale(face, shade);
            c = mix(c, hex(0xFFFFFF), posterize(specular(n, 16), 3) * 0.7);
            img.set(x, y, c, 1);
        }
}

} // namespace

bool gentitle(const std::string& root) {
    Image img(width, height);
    background(img);

    // Darken toward the edges and under the menu so the texts stand out.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = (x - width / 2.0) / (width / 2.0),
                         dy = (y - height / 2.0) / (height / 2.0);
            // 0 at the centre, 0.35 in the corners.
            const double vignette = 0.35 * (dx * dx + dy * dy) / 2;
            const double menu = 0.45 * smoothstep(300, 340, y) * (1 - smoothstep(400, 420, y)) *
                                (1 - smoothstep(200, 260, std::fabs(x - 352.0)));
            const double foot = 0.5 * smoothstep(430, 470, y);
            // The menu band ends at row 420 and the foot starts at 430, so the sum peaks near 0.85
            // and never reaches full cover.
            img.blend(x, y, {0, 0, 0.04}, vignette + menu + foot);
        }

    // A raid coming in from the top and the player's fighter rising to
    // meet it, guns blazing.
    const int raiders[][3] = {{3, 110, 130}, {3, 480, 124},  {4, 200, 150},
                              {4, 390, 146}, {13, 560, 190}, {5, 30, 200}};
    for (const auto& r : raiders) stamp(img, shippicture(r[0], false), 2, r[1], r[2]);
    for (int i = 0; i < 3; ++i) {
        stamp(img, shotpicture(1, 4, true), 2, 280, 176 - i * 40);
        stamp(img, shotpicture(1, 4, true), 2, 344, 188 - i * 40);
    }
    stamp(img, shotpicture(15, 3, false), 2, 150, 230);
    stamp(img, shotpicture(15, 3, false), 2, 500, 226);
    // Drawn after the shots, so the fighter covers them where they overlap.
    stamp(img, shippicture(0, true), 3, 264, 212);
    titletext(img);
    return writepng(root + "/data/screens/title.png", img);
}

} // namespace cg
