#pragma once
// A queue of play-plane quads that draws them grouped by their GL state
// rather than one state change per quad, yet gives the picture of drawing
// them in the order they came.
//
// Quads that do not overlap can be drawn in any order without changing a
// pixel (blending only mixes a quad with what lies under it).  So the queue
// holds quads back while none of them overlaps a held quad of other state;
// a quad that would overlap one first makes the queue draw what it holds.
// Held quads are drawn sorted by their state, those of one state in the
// order they came.  Quads of the same state may overlap: their order stays.
//
// Three kinds of quad: lit through a normal map (platform/litquad.h), a
// texture drawn unlit, and a plain colour drawn unlit.  Each carries its own
// colour (red, green, blue, alpha), set as the current colour when it is
// drawn.  The state between drawing steps is expected and left behind.

#include "platform/litquad.h"

#include <vector>

class quadqueue {
  public:
    // `light` is what the lit quads are lit by.
    explicit quadqueue(const quadlight& light = quadlight{0, 0, nullptr, nullptr});
    // Draws what is held.
    ~quadqueue();
    quadqueue(const quadqueue&) = delete;
    quadqueue& operator=(const quadqueue&) = delete;

    void lit(const planerect& quad, const planerect& lightfrom, unsigned colourtex,
             unsigned normaltex, const float* colour);
    void textured(const planerect& quad, unsigned texture, const float* colour);
    void plain(const planerect& quad, const float* colour);

    // Draws what is held now.
    void flush();

  private:
    enum kind { litkind, texturedkind, plainkind };
    struct entry {
        kind what;
        unsigned colourtex, normaltex;
        planerect quad, lightfrom;
        float colour[4];
        int order; // arrival, to keep quads of one state in order
    };

    void add(const entry& e);
    static bool samestate(const entry& a, const entry& b);
    static bool overlap(const planerect& a, const planerect& b);

    quadlight light_;
    std::vector<entry> held_;
};
