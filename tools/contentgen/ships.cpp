#include "tools/contentgen/ships.h"

#include "base/textf.h"
#include "tools/contentgen/raster.h"
#include "tools/contentgen/relief.h"
#include "tools/contentgen/shipart.h"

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
double heightof(char m, double d, int scale) {
    const double s = d / scale;
    auto dome = [&](double cap, double k) { return (s < cap ? s : cap) * k; };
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

// A shaded colour in bands: dark below the flat shade, bright above it.
Rgb shade(const Rgb& base, const Vec3& n, char m) {
    const double flat = diffuse({0, 0, 1}, 0.3);
    double t = diffuse(n, 0.3) / flat;
    t = posterize(t / 1.25, 9) * 1.25;
    Rgb c = t < 1 ? mix(scale(base, 0.3), base, t)
                  : mix(base, mix(base, hex(0xffffff), 0.6), (t - 1) * 4);
    if (m == 'w') c = scale(c, 0.7);
    if (m == 'C') {
        const double s = specular(n, 24);
        c = mix(c, hex(0xffffff), posterize(s, 3) * 0.8);
    }
    return c;
}

// Renders one of the twelve images: `bank` is -1 (banking left), 0 or +1,
// `normalmap` picks the normal map instead of the colour image.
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
    Field height(p.w, p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            height.at(x, y) = heightof(p.at(x, y), dist.at(x, y), art.scale);
    height = blur(height, art.scale > 1 ? 1 : 0, false);
    for (auto& v : height.v) v *= 1.6;
    std::vector<Vec3> normals = normalsof(height, false);
    for (auto& n : normals) n = roll(n, bank * 0.45);

    const Livery& livery = enemy ? art.enemy : art.player;
    Image out(p.w, p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const char m = p.at(x, y);
            Vec3 n = normals[size_t(y) * p.w + x];
            const bool edge = m == '.' && (p.at(x - 1, y) != '.' || p.at(x + 1, y) != '.' ||
                                           p.at(x, y - 1) != '.' || p.at(x, y + 1) != '.');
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
                out.set(x, y, shade(hex(colourof(livery, m)), n, m), 1);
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
