#include "world/shipgrid.h"

#include <algorithm>
#include <climits>

namespace {

// A ship's hit box, each edge computed as the hit test computes it.
struct hitbox {
    float left, right, bottom, top;
};

hitbox boxof(const ship& s) {
    return {s.x + s.insetx, s.x + s.w - s.insetx, s.y + s.insety, s.y + s.h - s.insety};
}

bool isnumber(float v) {
    return v == v;
}

} // namespace

// Whole cells from the origin, held within the grid.  The cell number grows
// with the coordinate, so two overlapping spans never map to cell ranges that
// miss each other.  (Truncation is the floor here: the value is at least 0.)
int shipgrid::column(float x) {
    const float c = (x - originx) / cellsize;
    return !(c >= 0) ? 0 : c >= columns ? columns - 1 : int(c);
}

int shipgrid::row(float y) {
    const float r = (y - originy) / cellsize;
    return !(r >= 0) ? 0 : r >= rows ? rows - 1 : int(r);
}

void shipgrid::build(std::list<ship>& ships) {
    ships_.clear();
    everywhere_.clear();
    cellstart_.assign(columns * rows + 1, 0);
    // Each ship's cell range, as first column, last column, first row, last
    // row; a ship with an edge that is no number gets none.
    std::vector<int> spans;
    spans.reserve(4 * ships.size());
    for (ship& s : ships) {
        const int n = int(ships_.size());
        ships_.push_back(&s);
        const hitbox b = boxof(s);
        if (!isnumber(b.left) || !isnumber(b.right) || !isnumber(b.bottom) || !isnumber(b.top)) {
            everywhere_.push_back(n);
            spans.insert(spans.end(), {0, -1, 0, -1});
            continue;
        }
        // A box turned inside out still overlaps only what reaches across
        // both its edges: its span covers both.
        spans.insert(spans.end(),
                     {column(std::min(b.left, b.right)), column(std::max(b.left, b.right)),
                      row(std::min(b.bottom, b.top)), row(std::max(b.bottom, b.top))});
    }
    // Counted, then filled in list order, so each cell lists its ships in
    // ascending order.
    const auto eachcell = [&](auto visit) {
        for (int n = 0; n < int(ships_.size()); ++n) {
            const int* sp = &spans[4 * n];
            for (int r = sp[2]; r <= sp[3]; ++r)
                for (int c = sp[0]; c <= sp[1]; ++c) visit(r * columns + c, n);
        }
    };
    eachcell([&](int cell, int) { ++cellstart_[cell + 1]; });
    for (int cell = 0; cell < columns * rows; ++cell) cellstart_[cell + 1] += cellstart_[cell];
    entries_.resize(cellstart_.back());
    std::vector<int> fill(cellstart_.begin(), cellstart_.end() - 1);
    eachcell([&](int cell, int n) { entries_[fill[cell]++] = n; });
}

ship* shipgrid::firstoverlap(float x, float y, float w, float h) const {
    const float right = x + w, top = y + h;
    int best = INT_MAX;
    const auto test = [&](int n) {
        if (n < best && ships_[n]->insetoverlaps(x, y, w, h)) best = n;
    };
    if (!isnumber(x) || !isnumber(right) || !isnumber(y) || !isnumber(top)) {
        // A box that is no number has no cells: every ship is tested.
        for (int n = 0; n < int(ships_.size()) && best == INT_MAX; ++n) test(n);
        return best == INT_MAX ? nullptr : ships_[best];
    }
    const int c0 = column(std::min(x, right)), c1 = column(std::max(x, right));
    const int r0 = row(std::min(y, top)), r1 = row(std::max(y, top));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const int cell = r * columns + c;
            for (int i = cellstart_[cell]; i < cellstart_[cell + 1]; ++i) {
                const int n = entries_[i];
                if (n >= best) break; // the rest of the cell comes later in the list
                test(n);
            }
        }
    for (int n : everywhere_) test(n);
    return best == INT_MAX ? nullptr : ships_[best];
}
