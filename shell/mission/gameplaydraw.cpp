#include "shell/mission/gameplaydraw.h"

#include "base/numeric.h"
#include "platform/gl.h"
#include "platform/quadqueue.h"
#include "shell/core/globals.h"
#include "shell/mission/gameplayhud.h"
#include "world/level.h"
#include "world/particles.h"

#include <algorithm>

namespace {

const float white[4] = {1, 1, 1, 1};
const float orange[4] = {1, 0.5f, 0, 1};

// A sprite of w x h units at the truncated position of (x, y), in `colour`.
// With its normal maps it is lit, its light measured from the unrounded
// corners; without, it is drawn flat with lighting off.
void queuesprite(quadqueue& queue, float x, float y, int w, int h, unsigned colourtex,
                 unsigned normaltex, bool bumpmapped, const float* colour) {
    const float left = float(truncint(x));
    const float bottom = float(truncint(y));
    const planerect quad{left, bottom, left + w, bottom + h};
    if (bumpmapped)
        queue.lit(quad, planerect{x, y, x + w, y + h}, colourtex, normaltex, colour);
    else
        queue.textured(quad, colourtex, colour);
}

void queueshots(quadqueue& queue, const std::list<shot>& shots) {
    for (const shot& t : shots)
        queuesprite(queue, t.x, t.y, t.texw, t.texh, t.tex, t.bumptex, t.bumpmapped, white);
}

// The image of a ship by its sideways thrust this frame: level, banking left,
// banking right; enemy colours and normal maps for the enemy list.  A burning
// wreck is tinted orange where the tint shows.
void queueship(quadqueue& queue, const ship& s, bool enemy) {
    const int frame = s.ax < 0 ? 1 : s.ax > 0 ? 2 : 0;
    const int colour = (enemy ? 3 : 0) + frame;
    const int normals = (enemy ? 9 : 6) + frame;
    queuesprite(queue, s.x, s.y, s.texw, s.texh, s.tex[colour], s.tex[normals], s.bumpmapped,
                s.armor < 0 ? orange : white);
}

} // namespace

void drawgameplay(int p1cash, int p2cash, const std::list<ship>& playership,
                  const std::list<ship>& enemship, const std::list<shot>& playershot,
                  const std::list<shot>& enemshot, const ship* p1ptr, const ship* p2ptr,
                  const ParticleSystem* particles, const Level* level, bool paused, int mouseplayer,
                  double transtime, unsigned cubemap, const float* lightpos, int gfxlevel,
                  const unsigned* font) {
    // A level the context cannot draw falls back to the best one it can.
    const int gfx = std::clamp(gfxlevel, 0, gfxavailable);
    // Play always has a level; without one the light would be white.
    const quadlight light{gfx, cubemap, lightpos, level ? level->lightcolor : white};
    // The file's count of layers under the sprites, held to the three there are.
    const int under = level ? std::clamp(level->underlayers, 0, numlayers) : 0;

    if (level)
        for (int layer = 0; layer < under; ++layer) level->draw(layer, cubemap, lightpos, gfx);
    {
        // Drawn as if one by one in this order, each enemy's bars right
        // after it; the queue only gathers what does not overlap.
        quadqueue sprites(light);
        queueshots(sprites, enemshot);
        for (const ship& s : enemship) {
            queueship(sprites, s, true);
            queueenemybars(sprites, s);
        }
        queueshots(sprites, playershot);
        for (const ship& s : playership) queueship(sprites, s, false);
        if (particles) particles->draw(sprites);
    }
    glColor4f(1, 1, 1, 1);
    if (level)
        for (int layer = under; layer < numlayers; ++layer)
            level->draw(layer, cubemap, lightpos, gfx);

    if (p1ptr) drawhudcolumn(*p1ptr, 1);
    if (p2ptr) drawhudcolumn(*p2ptr, 2);
    drawcashandmarker(p1cash, p2cash, mouseplayer, font);
    drawplaytexts(paused, gamephase, transtime, numlevelkills, numlevelships, font);
    drawsidemasks();
}
