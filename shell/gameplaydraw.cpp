#include "shell/gameplaydraw.h"

#include "base/numeric.h"
#include "platform/gl.h"
#include "platform/litquad.h"
#include "platform/quad.h"
#include "shell/gameplayhud.h"
#include "shell/globals.h"
#include "world/level.h"
#include "world/particles.h"

#include <algorithm>
#include <optional>

namespace {

// The light of a level-less frame (none is drawn in play): white.
const float whitelight[4] = {1, 1, 1, 1};

// Sprites drawn in order: a sprite of w x h units at the truncated position
// of (x, y).  With its normal maps it is lit, its light measured from the
// unrounded corners; without, it is drawn flat in the current colour with
// lighting off.  Lit sprites in a row share one set-up of the texture units,
// flat ones one switch of lighting; the picture is that of drawing each on
// its own.
class spriterun {
  public:
    explicit spriterun(const quadlight& light) : light_(light) {}

    void draw(float x, float y, int w, int h, unsigned colourtex, unsigned normaltex,
              bool bumpmapped) {
        const float left = float(truncint(x));
        const float bottom = float(truncint(y));
        if (bumpmapped) {
            flat_.reset();
            if (!lit_) lit_.emplace(light_);
            lit_->draw(planerect{left, bottom, left + w, bottom + h}, planerect{x, y, x + w, y + h},
                       colourtex, normaltex);
        } else {
            lit_.reset();
            if (!flat_) flat_.emplace(true);
            flat_->draw(colourtex, left, bottom, left + w, bottom + h);
        }
    }

  private:
    quadlight light_;
    std::optional<litquads> lit_;
    std::optional<texturedquads> flat_;
};

void drawshots(const std::list<shot>& shots, const quadlight& light) {
    glColor4f(1, 1, 1, 1);
    spriterun run(light);
    for (const shot& t : shots) run.draw(t.x, t.y, t.texw, t.texh, t.tex, t.bumptex, t.bumpmapped);
}

// The image of a ship by its sideways thrust this frame: level, banking left,
// banking right; enemy colours and normal maps for the enemy list.
void drawship(const ship& s, bool enemy, spriterun& run) {
    // A burning wreck is tinted orange where the tint shows.
    if (s.armor < 0)
        glColor4f(1, 0.5f, 0, 1);
    else
        glColor4f(1, 1, 1, 1);
    const int frame = s.ax < 0 ? 1 : s.ax > 0 ? 2 : 0;
    const int colour = (enemy ? 3 : 0) + frame;
    const int normals = (enemy ? 9 : 6) + frame;
    run.draw(s.x, s.y, s.texw, s.texh, s.tex[colour], s.tex[normals], s.bumpmapped);
}

} // namespace

void drawgameplay(int p1cash, int p2cash, const std::list<ship>& playership,
                  const std::list<ship>& enemship, const std::list<shot>& playershot,
                  const std::list<shot>& enemshot, const ship* p1ptr, const ship* p2ptr,
                  ParticleSystem* particles, const Level* level, bool paused, int mouseplayer,
                  double transtime, unsigned cubemap, const float* lightpos, int gfxlevel,
                  const unsigned* font) {
    // A level the context cannot draw falls back to the best one it can.
    const int gfx = std::clamp(gfxlevel, 0, gfxavailable);
    const quadlight light{gfx, cubemap, lightpos, level ? level->lightcolor : whitelight};
    // The file's count of layers under the sprites, held to the three there are.
    const int under = level ? std::clamp(level->underlayers, 0, numlayers) : 0;

    if (level)
        for (int layer = 0; layer < under; ++layer) level->draw(layer, cubemap, lightpos, gfx);
    drawshots(enemshot, light);
    for (const ship& s : enemship) {
        {
            spriterun run(light);
            drawship(s, true, run);
        }
        drawenemybars(s);
    }
    drawshots(playershot, light);
    {
        spriterun run(light);
        for (const ship& s : playership) drawship(s, false, run);
    }
    if (particles) particles->draw();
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
