#pragma once
// Rectangles of the 640 x 480 plane laid out on frames: each goes to the
// first frame where it shares no pixel with the rectangles already there, so
// pictures drawn on one frame never touch.  The parts of a rectangle beyond
// the plane take nothing: nothing drawn there shows.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// The pixels from (x0, y0) up to but not including (x1, y1).
struct Footprint {
    int x0, y0, x1, y1;
};

class FramePacker {
  public:
    static constexpr int width = 640, height = 480;

    // The first frame on which `f` meets nothing taken before, a new one
    // when none has room; `f` is taken there.
    size_t take(const Footprint& f) {
        const Footprint c{std::max(f.x0, 0), std::max(f.y0, 0), std::min(f.x1, width),
                          std::min(f.y1, height)};
        if (c.x0 >= c.x1 || c.y0 >= c.y1) return place(0, c);
        const long area = long(c.x1 - c.x0) * (c.y1 - c.y0);
        for (size_t k = 0; k < frames_.size(); ++k)
            if (frames_[k].free >= area && clear(frames_[k], c)) return place(k, c);
        frames_.emplace_back();
        return place(frames_.size() - 1, c);
    }

  private:
    static constexpr int words = width / 64;
    struct Frame {
        std::vector<std::array<uint64_t, words>> rows =
            std::vector<std::array<uint64_t, words>>(height, std::array<uint64_t, words>{});
        long free = long(width) * height;
    };

    // The bits of word w that the columns x0..x1-1 cover.
    static uint64_t bitsof(int w, int x0, int x1) {
        const int lo = std::max(x0 - 64 * w, 0), hi = std::min(x1 - 64 * w, 64);
        if (lo >= hi) return 0;
        const uint64_t upto = hi == 64 ? ~uint64_t(0) : (uint64_t(1) << hi) - 1;
        return upto & ~((uint64_t(1) << lo) - 1);
    }

    static bool clear(const Frame& frame, const Footprint& c) {
        for (int w = c.x0 / 64; w <= (c.x1 - 1) / 64; ++w) {
            const uint64_t bits = bitsof(w, c.x0, c.x1);
            for (int y = c.y0; y < c.y1; ++y)
                if (frame.rows[size_t(y)][size_t(w)] & bits) return false;
        }
        return true;
    }

    size_t place(size_t k, const Footprint& c) {
        if (frames_.empty()) frames_.emplace_back();
        if (c.x0 >= c.x1 || c.y0 >= c.y1) return k;
        Frame& frame = frames_[k];
        for (int w = c.x0 / 64; w <= (c.x1 - 1) / 64; ++w) {
            const uint64_t bits = bitsof(w, c.x0, c.x1);
            for (int y = c.y0; y < c.y1; ++y) frame.rows[size_t(y)][size_t(w)] |= bits;
        }
        frame.free -= long(c.x1 - c.x0) * (c.y1 - c.y0);
        return k;
    }

    std::vector<Frame> frames_;
};

// Where rectangles go when laid on shelves in square cells of side `side`:
// the tallest first, each shelf filled from the left, a new shelf over the
// last when a rectangle does not fit beside the others, a new cell when it
// does not fit under the top.  Rectangles on one cell do not overlap.
struct Corner {
    int cell, x, y;
};
inline std::vector<Corner> shelves(const std::vector<Footprint>& boxes, int side) {
    std::vector<size_t> order(boxes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto height = [&](size_t i) { return boxes[i].y1 - boxes[i].y0; };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return height(a) > height(b); });
    std::vector<Corner> out(boxes.size());
    int cell = 0, x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const int w = boxes[i].x1 - boxes[i].x0, h = height(i);
        if (x > 0 && x + w > side) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y > 0 && y + h > side) {
            ++cell;
            x = y = 0;
        }
        out[i] = {cell, x, y};
        x += w;
        shelf = std::max(shelf, h);
    }
    return out;
}
