/*
 * Holds rectangles as they arrive and draws them later, grouped by state, with the same picture.
 * Adding one looks up earlier entries through a grid of cells, and the overlaps found there fix
 * its pass. Flushing sorts the entries, draws them through one helper per kind, then empties both
 * entries and grid. The destructor flushes too, so the GL context must still be current then.
 */
#include "platform/quadqueue.h"

#include "platform/gl.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace {

// The grid spans the plane and 128 units around it, in cells of 64 units;
// quads beyond it count as lying in its border cells, which keeps every
// overlap in view.
constexpr float gridleft = -128, gridbottom = -128, cellsize = 64;

// Overlap with a unit to spare, so quads that only touch count too: a
// rasterised edge never reaches a pixel a whole unit away.
bool overlap(const planerect& a, const planerect& b) {
    return a.left < b.right + 1 && b.left < a.right + 1 && a.bottom < b.top + 1 &&
           b.bottom < a.top + 1;
}

bool finite(const planerect& r) {
    return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.bottom) &&
           std::isfinite(r.top);
}

// Whether two quads may share a pixel.  Where a quad lands whose corners are
// not numbers is anyone's guess: it may meet any other.
bool mayoverlap(const planerect& a, const planerect& b) {
    return !finite(a) || !finite(b) || overlap(a, b);
}

// The range is tested on the float, since converting an out-of-range value to int is undefined.
// With origin -128, 0 falls in cell 2 and -500 is clamped to cell 0.
int cellof(float v, float origin, int count) {
    const float c = std::floor((v - origin) / cellsize);
    return c < 0 ? 0 : c >= count ? count - 1 : int(c);
}

} // namespace

// Only the struct is copied: the arrays it points to must outlive the last flush if lit quads are
// drawn at level 1 or 2.
quadqueue::quadqueue(const quadlight& light) : light_(light) {}

quadqueue::~quadqueue() {
    flush();
}

void quadqueue::lit(const planerect& quad, const planerect& lightfrom, unsigned colourtex,
                    unsigned normaltex, const float* colour) {
    add(litkind, colourtex, normaltex, quad, lightfrom, colour);
}

void quadqueue::textured(const planerect& quad, unsigned texture, const float* colour) {
    add(texturedkind, texture, 0, quad, quad, colour);
}

void quadqueue::plain(const planerect& quad, const float* colour) {
    add(plainkind, 0, 0, quad, quad, colour);
}

// The one-unit margin matches overlap(), so quads that merely touch share a cell: edges 0 and 32
// become -1 and 33, columns 1 to 2. A quad with a non-finite corner takes the whole grid, so each
// later one meets it.
void quadqueue::cellrange(const planerect& quad, int* c0, int* c1, int* r0, int* r1) const {
    if (!finite(quad)) {
        *c0 = *r0 = 0;
        *c1 = gridcolumns - 1;
        *r1 = gridrows - 1;
        return;
    }
    *c0 = cellof(std::min(quad.left, quad.right) - 1, gridleft, gridcolumns);
    *c1 = cellof(std::max(quad.left, quad.right) + 1, gridleft, gridcolumns);
    *r0 = cellof(std::min(quad.bottom, quad.top) - 1, gridbottom, gridrows);
    *r1 = cellof(std::max(quad.bottom, quad.top) + 1, gridbottom, gridrows);
}

void quadqueue::add(kind what, unsigned colourtex, unsigned normaltex, const planerect& quad,
                    const planerect& lightfrom, const float* colour) {
    entry e{0,
            what,
            colourtex,
            normaltex,
            int(held_.size()),
            quad,
            lightfrom,
            {colour[0], colour[1], colour[2], colour[3]}};
    int c0, c1, r0, r1;
    cellrange(quad, &c0, &c1, &r0, &r1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            // A quad listed in several cells is met more than once; taking the maximum makes that
            // harmless.
            for (int i : cells_[r * gridcolumns + c]) {
                const entry& p = held_[size_t(i)];
                if (!mayoverlap(p.quad, quad)) continue;
                const bool same =
                    p.what == what && p.colourtex == colourtex && p.normaltex == normaltex;
                // A texture at pass 0 puts a plain quad over it at 1; the same texture over both
                // then gets max(0, 2) = 2.
                e.pass = std::max(e.pass, p.pass + (same ? 0 : 1));
            }
        }
    }
    // Entered after the search, as held_ has no element at this index until the push below.
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) cells_[r * gridcolumns + c].push_back(e.order);
    held_.push_back(e);
}

void quadqueue::flush() {
    if (held_.empty()) return;
    // Arrival order makes every key distinct, which matters because std::sort is not stable.
    std::sort(held_.begin(), held_.end(), [](const entry& a, const entry& b) {
        return std::tie(a.pass, a.what, a.colourtex, a.normaltex, a.order) <
               std::tie(b.pass, b.what, b.colourtex, b.normaltex, b.order);
    });
    std::optional<litquads> lit;
    std::optional<flatquads> textured, plain;
    for (const entry& e : held_) {
        // A helper restores the GL state when destroyed, so those of other kinds must go before
        // this quad's helper sets up. One of the same kind carries on, even into the next pass.
        if (e.what != litkind) lit.reset();
        if (e.what != texturedkind) textured.reset();
        if (e.what != plainkind) plain.reset();
        glColor4fv(e.colour);
        switch (e.what) {
        case litkind:
            if (!lit) lit.emplace(light_);
            lit->draw(e.quad, e.lightfrom, e.colourtex, e.normaltex);
            break;
        case texturedkind:
            if (!textured) textured.emplace(true, true);
            textured->draw(e.colourtex, e.quad);
            break;
        case plainkind:
            if (!plain) plain.emplace(false, true);
            plain->draw(0, e.quad);
            break;
        }
    }
    lit.reset();
    textured.reset();
    plain.reset();
    held_.clear();
    // The sort has moved the entries, so the indices kept here no longer match.
    for (auto& cell : cells_) cell.clear();
}
