#include "tools/contentgen/particles.h"

#include "base/textf.h"
#include "tools/contentgen/raster.h"
#include "tools/contentgen/rng.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace cg {

namespace {

// A kind is a run of square frames; `edges` gives each frame's edge, which
// is also the size the game draws it at.
struct Kind {
    std::vector<int> edges;
};

const Kind kinds[5] = {
    {{10, 12, 14, 16, 18, 20, 22, 24}}, // smoke: a grey puff that swells
    {{12, 13, 14, 15, 16, 16}},         // burn: a flame that cools
    {{5, 5, 4, 4, 3, 3, 2, 2}},         // spark: a hot dot that shrinks
    {{12, 16, 18, 20}},                 // hit: a flash and its ring
    {{6, 8, 10, 12}},                   // puff: a wisp of exhaust
};

// A lumpy round cloud: coverage from several overlapping discs, every one
// ending short of the frame's edge so no cloud is cut off flat.
double cloud(double x, double y, double s, Rng& r, int lumps) {
    double d = 0;
    Rng copy = r;
    for (int i = 0; i < lumps; ++i) {
        const double cx = s * copy.range(0.38, 0.62), cy = s * copy.range(0.38, 0.62);
        const double rad = s * copy.range(0.2, 0.3);
        const double q = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (rad * rad);
        if (q < 1) d = std::fmax(d, 1 - q);
    }
    return d;
}

Image frame(int kind, int f) {
    const int s = kinds[kind].edges[size_t(f)];
    const int count = int(kinds[kind].edges.size());
    const double age = count > 1 ? double(f) / (count - 1) : 0; // 0 new .. 1 old
    Image img(s, s);
    Rng r(unsigned(kind * 100 + f + 1));
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double dx = px - s * 0.5, dy = py - s * 0.5;
            const double rr = std::sqrt(dx * dx + dy * dy) / (s * 0.5); // 0 centre, 1 edge
            switch (kind) {
            case 0: {
                const double d = cloud(px, py, s, r, 4);
                if (d <= 0) break;
                const double light = -dy / s * 0.3; // lit from above
                const double g = 0.55 - age * 0.2 + light + (d > 0.5 ? 0.06 : 0);
                img.set(x, y, {g, g, g * 1.04}, (0.4 + 0.5 * d) * (1 - age * 0.4));
                break;
            }
            case 1: {
                const double d = cloud(px, py, s, r, 3);
                if (d <= 0) break;
                const double heat = d * (1 - age * 0.7);
                const Rgb c = heat > 0.6
                                  ? hex(0xFFF0A0)
                                  : (heat > 0.35 ? hex(0xFFB030)
                                                 : (heat > 0.15 ? hex(0xF06018) : hex(0xA02810)));
                img.set(x, y, c, 0.5 + 0.5 * d);
                break;
            }
            case 2: {
                if (rr > 1) break;
                const Rgb c = rr < 0.5 ? hex(0xFFFFE0) : mix(hex(0xFFD040), hex(0xFF6010), age);
                img.set(x, y, c, rr < 0.5 ? 1.0 : 0.7);
                break;
            }
            case 3: {
                // A white core that opens into a thin bright ring, whose
                // outer edge stays inside the frame at its widest.
                const double ring = 0.42 + age * 0.36;
                const double band = std::fabs(rr - ring);
                if (f == 0 && rr < 0.8) {
                    img.set(x, y, rr < 0.4 ? hex(0xFFFFFF) : hex(0xC0F0FF), 1 - rr * 0.6);
                } else if (band < 0.16) {
                    img.set(x, y, mix(hex(0xFFFFFF), hex(0x80D0FF), age),
                            (1 - band / 0.16) * (1 - age * 0.5));
                }
                break;
            }
            case 4: {
                const double d = cloud(px, py, s, r, 3);
                if (d <= 0) break;
                const double g = 0.85 - age * 0.25;
                img.set(x, y, {g, g, g}, (0.35 + 0.4 * d) * (1 - age * 0.5));
                break;
            }
            }
        }
    return img;
}

} // namespace

bool genparticles(const std::string& root) {
    for (int kind = 0; kind < 5; ++kind)
        for (int f = 0; f < int(kinds[kind].edges.size()); ++f) {
            const std::string path = textf("%s/data/particles/%d_%d.png", root.c_str(), kind, f);
            if (!writepng(path, frame(kind, f))) return false;
        }
    return true;
}

} // namespace cg
