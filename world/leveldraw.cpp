#include "world/level.h"

#include "base/numeric.h"
#include "platform/gl.h"
#include "platform/litquad.h"
#include "platform/quad.h"

#include <algorithm>

namespace {

// Nine rows of cells cover the 480-unit height at any offset from 0 down
// to -64.
constexpr int drawnrows = 9;

// The map row shown in screen row r: the current row at the bottom, earlier
// rows above it, wrapping from row 0 to the last.
int maprow(int scrollrow, int r, int rows) {
    int row = scrollrow - r;
    if (row < 0) {
        row %= rows;
        if (row < 0) row += rows;
    }
    return row;
}

struct cell {
    int tile;
    float left, bottom;
};

} // namespace

// The cells of a layer do not overlap, so the order in which they are drawn
// does not change the picture: they are drawn grouped by tile image, each
// group in one run of quads.  Cells wholly beyond the top or bottom edge of
// the plane are left out, and so are wholly transparent tiles, which blending
// leaves without a trace.
void Level::draw(int layer, unsigned int cubemap, const float* lightpos, int gfx) const {
    if (layer < 0 || layer >= numlayers) return;
    glColor4f(1, 1, 1, 1);
    const int rows = layerrows[layer];
    if (rows <= 0) return;
    const float offset = float(truncint(scrolloffset[layer]));
    cell cells[drawnrows * tilesperrow];
    int count = 0;
    for (int r = 0; r < drawnrows; ++r) {
        const float bottom = float(tilesize * r) + offset;
        if (bottom >= 481 || bottom + tilesize <= -1) continue;
        const int row = maprow(scrollrow[layer], r, rows);
        for (int c = 0; c < tilesperrow; ++c) {
            const int k = tileat(layer, row, c);
            if (k >= 0 && !tileblank[layer][k]) cells[count++] = {k, float(tilesize * c), bottom};
        }
    }
    std::stable_sort(cells, cells + count,
                     [](const cell& a, const cell& b) { return a.tile < b.tile; });

    // Tiles without a normal map: the image in white, shaded by GL's light 0
    // when lighting is on.
    {
        flatquads flat(true, false);
        glColor3f(1, 1, 1);
        for (int i = 0; i < count; ++i) {
            const cell& e = cells[i];
            if (bumptex[layer][e.tile] != 0) continue;
            flat.draw(tiletex[layer][e.tile],
                      planerect{e.left, e.bottom, e.left + tilesize, e.bottom + tilesize});
        }
    }
    // Tiles with one, lit, each corner its own light reference point.
    litquads lit(quadlight{gfx, cubemap, lightpos, lightcolor});
    for (int i = 0; i < count; ++i) {
        const cell& e = cells[i];
        if (bumptex[layer][e.tile] == 0) continue;
        const planerect quad{e.left, e.bottom, e.left + tilesize, e.bottom + tilesize};
        lit.draw(quad, quad, tiletex[layer][e.tile], bumptex[layer][e.tile]);
    }
}

void Level::draw(unsigned int cubemap, const float* lightpos, int gfx) const {
    for (int layer = 0; layer < numlayers; ++layer) draw(layer, cubemap, lightpos, gfx);
}
