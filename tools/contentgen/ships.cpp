#include "tools/contentgen/ships.h"

#include "base/textf.h"
#include "tools/contentgen/raster.h"
#include "tools/contentgen/relief.h"
#include "tools/contentgen/shipart.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>

namespace cg {

namespace {

// The material letters expanded to a full ship: mirrored, scaled, and for
// the enemy side turned nose down.
struct Plan {
    int w = 0, h = 0;
    std::vector<char> m;
    char at(int x, int y) const {
        return (x < 0 || y < 0 || x >= w || y >= h) ? '.' : m[size_t(y) * w + x];
    }
};

Plan expand(const ShipArt& art, bool nosedown) {
    Plan p;
    const int halfw = int(art.half[0].size());
    const int rows = int(art.half.size());
    p.w = 2 * halfw * art.scale;
    p.h = rows * art.scale;
    p.m.assign(size_t(p.w) * p.h, '.');
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const int ay = y / art.scale, ax = x / art.scale;
            const int hx = ax < halfw ? ax : 2 * halfw - 1 - ax;
            const int row = nosedown ? rows - 1 - ay : ay;
            p.m[size_t(y) * p.w + x] = art.half[row][hx];
        }
    return p;
}

bool glows(char m) {
    return m == 'F' || m == 'L';
}

// Height of a pixel of material m that lies d pixels inside the ship's edge.
// Each material rises from its edge for up to `bevel` shape pixels (less
// where it says so) and is flat inside.
double heightof(char m, double d, int scale, double bevel) {
    const double s = d / scale;
    auto dome = [&](double cap, double k) {
        cap = std::min(cap, bevel);
        return (s < cap ? s : cap) * k;
    };
    switch (m) {
    case 'H':
        return 1.0 + dome(4, 0.55);
    case 'A':
        return 1.0 + dome(4, 0.55);
    case 'h':
        return 0.7 + dome(4, 0.55);
    case 'W':
        return 0.5 + dome(2, 0.35);
    case 'w':
        return 0.3 + dome(2, 0.25);
    case 'C':
        return 1.4 + dome(3, 0.8);
    case 'E':
        return 1.3 + dome(2, 0.5);
    case 'G':
        return 1.5 + dome(1, 0.4);
    case 'L':
        return 1.8;
    case 'D':
        return 0.3;
    case 'F':
        return 0.4;
    default:
        return 0;
    }
}

unsigned colourof(const Livery& l, char m) {
    switch (m) {
    case 'H':
        return l.hull;
    case 'h':
        return l.panel;
    case 'W':
        return l.wing;
    case 'w':
        return l.wing;
    case 'A':
        return l.accent;
    case 'C':
        return l.glass;
    case 'E':
        return l.engine;
    case 'F':
        return l.flame;
    case 'G':
        return l.gun;
    case 'L':
        return l.lamp;
    case 'D':
        return l.gun;
    default:
        return l.hull;
    }
}

// The enemies' dark metal and loud colours drawn lighter than their liveries
// name them: the play field's light takes a share of every ship's light, and
// a hull as dark as the lava crust or the night sky is lost on it.
constexpr double enemymetal = 2.0, enemycolour = 1.9;

Rgb lifted(const Rgb& c, double k) {
    return {std::min(1.0, c.r * k), std::min(1.0, c.g * k), std::min(1.0, c.b * k)};
}

// A shaded colour in bands: dark below the flat shade, bright above it.
Rgb shade(const Rgb& base, const Vec3& n, char m) {
    const double flat = diffuse({0, 0, 1}, 0.3);
    double t = diffuse(n, 0.3) / flat;
    t = posterize(t / 1.25, 9) * 1.25;
    Rgb c = t < 1 ? mix(scale(base, 0.5), base, t)
                  : mix(base, mix(base, hex(0xffffff), 0.6), (t - 1) * 4);
    if (m == 'w') c = scale(c, 0.7);
    if (m == 'C') {
        const double s = specular(n, 24);
        c = mix(c, hex(0xffffff), posterize(s, 3) * 0.8);
    }
    return c;
}

// Calls f(k, x, y) for each ship pixel (x, y) that lies k = 1 to `width`
// steps (across and down) from the empty pixel (x0, y0).
template <class F> void shipnear(const Plan& p, int x0, int y0, int width, F f) {
    if (p.at(x0, y0) != '.') return;
    for (int dy = -width; dy <= width; ++dy)
        for (int dx = -width; dx <= width; ++dx) {
            const int k = std::abs(dx) + std::abs(dy);
            if (k >= 1 && k <= width && p.at(x0 + dx, y0 + dy) != '.') f(k, x0 + dx, y0 + dy);
        }
}

// Whether a pixel lies on the ship's dark outline.  The outline is one
// shape pixel wide, so a big ship is drawn with as bold a line as a small
// one.
bool onoutline(const Plan& p, int x, int y, int width) {
    bool near = false;
    shipnear(p, x, y, width, [&](int, int, int) { near = true; });
    return near;
}

// A wide outline slopes down from the plates it frames to the ground, so
// its outer pixels face away from the ship as the ship's own edges do.
Field slopedoutline(const Plan& p, const Field& plates, int width) {
    Field height = plates;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            shipnear(p, x, y, width, [&](int k, int sx, int sy) {
                height.at(x, y) =
                    std::max(height.at(x, y), plates.at(sx, sy) * (width - k) / width);
            });
    return height;
}

// The relief of a ship, heights in pixels, from the shape's edges, with
// bevels of up to `bevel` shape pixels.
Field reliefof(const Plan& p, const Field& dist, int scale, double bevel) {
    Field height(p.w, p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            height.at(x, y) = heightof(p.at(x, y), dist.at(x, y), scale, bevel);
    return height;
}

// Renders one of the twelve images: `bank` is -1 (banking left), 0 or +1,
// `normalmap` picks the normal map instead of the colour image.
//
// The colour image is shaded from a rounded relief under the studio light.
// The normal map holds the same shapes with narrow bevels: flat plates that
// face the viewer and edges that tilt over half a shape pixel, rolled a
// little toward the side the ship banks to.  Under the play field's light a
// ship then keeps about as much of its light as the ground under it, which
// faces up too; a rounded map turns most of a small ship away from a light
// that stands high at the top of the field.
Image render(const ShipArt& art, bool enemy, int bank, bool normalmap) {
    const Plan src = expand(art, enemy);
    // Banking narrows the ship a little and rolls every normal toward the
    // side it turns to.
    const double squash = bank == 0 ? 1.0 : 0.86;
    Plan p = src;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const double cx = p.w * 0.5;
            const double sx = cx + (x + 0.5 - cx) / squash - 0.5;
            const int ix = int(sx + (sx >= 0 ? 0.5 : -0.5));
            p.m[size_t(y) * p.w + x] = src.at(ix, y);
        }

    Field inside(p.w, p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) inside.at(x, y) = p.at(x, y) != '.' ? 1 : 0;
    const Field dist = insidedistance(inside);
    std::vector<Vec3> normals;
    if (normalmap) {
        Field height = slopedoutline(p, reliefof(p, dist, art.scale, 0.5), art.scale);
        for (auto& v : height.v) v *= 1.5;
        normals = normalsof(height, false);
        for (auto& n : normals) n = roll(n, bank * 0.05);
    } else {
        Field height = blur(reliefof(p, dist, art.scale, 4), art.scale > 1 ? 1 : 0, false);
        for (auto& v : height.v) v *= 1.6;
        normals = normalsof(height, false);
        for (auto& n : normals) n = roll(n, bank * 0.15);
    }

    const Livery& livery = enemy ? art.enemy : art.player;
    Image out(p.w, p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const char m = p.at(x, y);
            Vec3 n = normals[size_t(y) * p.w + x];
            const bool edge = onoutline(p, x, y, art.scale);
            if (m == '.' && !edge) {
                if (normalmap) putnormal(out, x, y, {0, 0, 1}, 0);
                continue;
            }
            if (glows(m)) n = {0, 0, 1};
            if (normalmap) {
                putnormal(out, x, y, n, 1);
                continue;
            }
            if (edge) {
                out.set(x, y, scale(hex(livery.panel), 0.22), 1);
            } else if (m == 'F') {
                const Rgb flame = hex(livery.flame);
                const double core = dist.at(x, y) >= 1.5 * art.scale ? 0.6 : 0.15;
                out.set(x, y, mix(flame, hex(0xffffff), core), 1);
            } else if (m == 'L') {
                out.set(x, y, mix(hex(livery.lamp), hex(0xffffff), 0.3), 1);
            } else {
                Rgb base = hex(colourof(livery, m));
                if (enemy)
                    base =
                        lifted(base, m == 'W' || m == 'w' || m == 'A' ? enemycolour : enemymetal);
                out.set(x, y, shade(base, n, m), 1);
            }
        }
    return out;
}

} // namespace

void shipsize(int type, int* w, int* h) {
    const ShipArt& art = shiparts()[size_t(type)];
    *w = 2 * int(art.half[0].size()) * art.scale;
    *h = int(art.half.size()) * art.scale;
}

Image shippicture(int type, bool player) {
    return render(shiparts()[size_t(type)], !player, 0, false);
}

bool genships(const std::string& root) {
    const auto& arts = shiparts();
    for (int type = 0; type < shiptypes && type < int(arts.size()); ++type) {
        const ShipArt& art = arts[size_t(type)];
        const size_t halfw = art.half[0].size();
        for (const std::string& row : art.half)
            if (row.size() != halfw) {
                std::printf("ship %d (%s): ragged shape rows\n", type, art.name);
                return false;
            }
        // Images 0-2 player colours, 3-5 enemy colours, 6-8 and 9-11 their
        // normal maps; each three are level flight, banking left, banking right.
        const int banks[3] = {0, -1, 1};
        for (int i = 0; i < 12; ++i) {
            const bool enemy = (i / 3) % 2 == 1;
            const bool normalmap = i >= 6;
            const Image img = render(art, enemy, banks[i % 3], normalmap);
            const std::string path = textf("%s/data/ships/%d/%d.png", root.c_str(), type, i);
            if (!writepng(path, img)) return false;
        }
    }
    return true;
}

} // namespace cg
