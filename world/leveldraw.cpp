#include "world/level.h"

#include "base/numeric.h"
#include "platform/gl.h"
#include "platform/litquad.h"
#include "platform/quad.h"

namespace {

// Rows and columns of cells drawn: nine rows cover the 480-unit height at
// any offset from 0 down to -64.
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

} // namespace

void Level::draw(int layer, unsigned int cubemap, const float* lightpos, int gfx) const {
    if (layer < 0 || layer >= numlayers) return;
    glColor4f(1, 1, 1, 1);
    const int rows = layerrows[layer];
    if (rows <= 0) return;
    const float offset = float(truncint(scrolloffset[layer]));
    const quadlight light{gfx, cubemap, lightpos, lightcolor};
    for (int r = 0; r < drawnrows; ++r) {
        const int row = maprow(scrollrow[layer], r, rows);
        const float bottom = float(tilesize * r) + offset;
        for (int c = 0; c < tilesperrow; ++c) {
            const int k = tileat(layer, row, c);
            if (k < 0) continue;
            const float left = float(tilesize * c);
            const planerect cell{left, bottom, left + tilesize, bottom + tilesize};
            if (bumptex[layer][k] == 0) {
                // No normal map: the image in white, shaded by GL's light 0
                // when lighting is on.
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, tiletex[layer][k]);
                glColor3f(1, 1, 1);
                texturedquad(cell.left, cell.bottom, cell.right, cell.top);
                glDisable(GL_TEXTURE_2D);
            } else {
                // Each corner is its own light reference point.
                litquad(cell, cell, tiletex[layer][k], bumptex[layer][k], light);
            }
        }
    }
}

void Level::draw(unsigned int cubemap, const float* lightpos, int gfx) const {
    for (int layer = 0; layer < numlayers; ++layer) draw(layer, cubemap, lightpos, gfx);
}
