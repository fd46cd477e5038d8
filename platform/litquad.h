#pragma once
// The one recipe by which a rectangle of the play plane is drawn lit per pixel
// through its normal map, shared by the tile layers and the play-field
// sprites.  One point light hovers over the plane.  A normalisation cube map
// on unit 0 turns the light vector, given per corner, into a unit vector per
// pixel; unit 1 takes its DOT3 product with the normal map; the last unit
// multiplies the colour image by it (and, at the top graphics level, unit 2
// by the light's colour first).
//
// Graphics levels: 0 the colour image alone on unit 0 under GL's light 0;
// 1 three units, white light; 2 four units, coloured light.  The caller hands
// in a level the context can draw (the multitexture entry points exist from
// level 1 on).
//
// Expects and leaves the state between drawing steps: unit 0 active in
// GL_MODULATE, 2-D and cube-map texturing off on every unit.  Units 1 and 2
// keep their combiner settings; the next lit quad sets them again.  The
// caller sets the current colour, which shows at level 0 only.
//
// Many lit quads drawn in a row share one set-up of the units (`litquads`)
// and, in a row with the same images, their binding; the picture is that of
// drawing each on its own (see viewcheck in platform/quad.h).

#include "platform/quad.h"

// The light that every lit quad of a frame shares.
struct quadlight {
    int level;             // graphics level 0, 1 or 2
    unsigned cubemap;      // the normalisation cube map
    const float* position; // x, y and height z over the plane
    const float* colour;   // red, green, blue, alpha; read at level 2
};

// Lit quads drawn one after another under one light: the units are set up
// before the first and torn down on destruction.  The caller may change the
// current colour between quads.
class litquads {
  public:
    explicit litquads(const quadlight& light);
    ~litquads();
    litquads(const litquads&) = delete;
    litquads& operator=(const litquads&) = delete;

    // Draws `quad` with colour image `colourtex` and normal map `normaltex`.
    // The light vector of each corner is measured from the matching corner
    // of `lightfrom` (bottom-left, bottom-right, top-right, top-left).
    void draw(const planerect& quad, const planerect& lightfrom, unsigned colourtex,
              unsigned normaltex);

  private:
    void setup();
    void teardown();
    void bind(unsigned colourtex, unsigned normaltex);

    quadlight light_;
    unsigned colourunit_; // the unit that multiplies in the colour image
    viewcheck view_;
    bool setup_ = false; // the units are set up
    bool bound_ = false; // colour_ and normal_ are bound
    unsigned colour_ = 0, normal_ = 0;
};

// One lit quad on its own.
void litquad(const planerect& quad, const planerect& lightfrom, unsigned colourtex,
             unsigned normaltex, const quadlight& light);
