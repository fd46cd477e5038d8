#pragma once
// A queue of play-plane quads that draws them grouped by their GL state
// rather than with a state change per quad, yet gives the picture of drawing
// them one by one in the order they came.
//
// Quads that do not overlap can be drawn in any order without changing a
// pixel: blending only mixes a quad with what lies under it.  So each quad
// is given a pass: one after the latest pass of the earlier quads it overlaps
// that have other state, and no earlier than that of those it overlaps that
// share its state.  The passes are drawn in turn; within a pass no two quads
// of different state overlap, so the pass is drawn sorted by state, the quads
// of one state in the order they came.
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
        int pass;
        kind what;
        unsigned colourtex, normaltex;
        int order; // arrival, to keep the quads of one state in order
        planerect quad, lightfrom;
        float colour[4];
    };
    // The grid of cells that finds the held quads near a new one.
    static constexpr int gridcolumns = 16, gridrows = 12;

    void add(kind what, unsigned colourtex, unsigned normaltex, const planerect& quad,
             const planerect& lightfrom, const float* colour);
    void cellrange(const planerect& quad, int* c0, int* c1, int* r0, int* r1) const;

    quadlight light_;
    std::vector<entry> held_;
    std::vector<int> cells_[gridcolumns * gridrows]; // indices into held_
};
