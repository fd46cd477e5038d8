#include "tools/contentgen/shots.h"

#include "base/textf.h"
#include "tools/contentgen/raster.h"
#include "tools/contentgen/relief.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cg {

namespace {

// How a gun's shots look.  Sizes are those of the gun file: a shot's image
// is exactly its hit box.  Style letters per kind:
//   b bolt   l laser   o orb     m missile   n mine    s shell
//   x shard  p plate   r cross   e eye
struct GunLook {
    int w[10];
    int h[10];
    const char* style; // one letter per kind
    unsigned player;   // colour of the player's shots
    unsigned enemy;    // colour of the enemies' shots
};

const GunLook looks[guntypes + 1] = {
    {},
    // 1 Pulse
    {{4, 4, 5, 5, 6, 6, 7, 7, 8, 8},
     {10, 10, 12, 12, 14, 14, 16, 16, 18, 18},
     "bbbbbbbbbb",
     0x40D8FF,
     0xFF5030},
    // 2 Stagger
    {{4, 4, 4, 4, 4, 6, 4, 4, 4, 4},
     {12, 12, 12, 10, 10, 14, 12, 12, 10, 10},
     "bbbbbbbbbb",
     0x64A0FF,
     0xFF7020},
    // 3 Lancer
    {{2, 2, 2, 3, 3, 3, 4, 4, 4, 5},
     {16, 18, 20, 20, 22, 24, 24, 26, 28, 30},
     "llllllllll",
     0x70B0FF,
     0xFF3060},
    // 4 Needle
    {{3, 3, 3, 3, 3, 3, 3, 4, 4, 4},
     {8, 8, 8, 8, 8, 8, 8, 10, 10, 10},
     "llllllllll",
     0x50FF90,
     0xFF9040},
    // 5 Hydra
    {{4, 5, 5, 6, 6, 7, 7, 8, 8, 9},
     {10, 11, 12, 13, 14, 15, 16, 17, 17, 18},
     "bbbbbbbbbb",
     0x60F080,
     0xFF4868},
    // 6 Aegis
    {{12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
     {12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
     "pppppppppp",
     0x90B8FF,
     0xFF8060},
    // 7 Mender
    {{12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
     {12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
     "rrrrrrrrrr",
     0x50E070,
     0xF04040},
    // 8 Halo
    {{6, 7, 8, 9, 10, 11, 12, 12, 14, 14},
     {6, 7, 8, 9, 10, 11, 12, 12, 14, 14},
     "oooooooooo",
     0x40C0F8,
     0xFF60A0},
    // 9 Splitter
    {{6, 7, 8, 9, 4, 4, 4, 4, 4, 4},
     {10, 11, 12, 14, 8, 8, 8, 8, 8, 8},
     "ssssxxxxxx",
     0x40F0D0,
     0xFF6020},
    // 10 Wingman
    {{4, 4, 4, 4, 4, 4, 4, 4, 6, 6},
     {10, 10, 10, 10, 10, 10, 10, 10, 14, 12},
     "bbbbbbbbmm",
     0x60E8FF,
     0xFF5040},
    // 11 Seeker
    {{6, 6, 6, 6, 7, 7, 7, 8, 8, 8},
     {12, 12, 13, 13, 14, 14, 15, 15, 16, 16},
     "mmmmmmmmmm",
     0xB0E0FF,
     0xFF4040},
    // 12 Rocket
    {{6, 6, 6, 7, 7, 6, 6, 6, 7, 7},
     {12, 12, 13, 13, 14, 12, 12, 13, 13, 14},
     "mmmmmmmmmm",
     0x90B0FF,
     0xE06030},
    // 13 Drifter
    {{8, 8, 8, 9, 9, 10, 10, 10, 10, 12},
     {8, 8, 8, 9, 9, 10, 10, 10, 10, 12},
     "nnnnnnnnnn",
     0x40E0C0,
     0xFF4080},
    // 14 Scatter
    {{4, 4, 4, 4, 4, 5, 4, 4, 4, 4},
     {4, 4, 4, 4, 4, 5, 4, 4, 4, 4},
     "oooooooooo",
     0x50E0FF,
     0xFF8030},
    // 15 Spitter
    {{8, 8, 9, 9, 10, 10, 11, 12, 13, 14},
     {8, 8, 9, 9, 10, 10, 11, 12, 13, 14},
     "oooooooooo",
     0x70FF70,
     0xFFB030},
    // 16 Fan
    {{6, 6, 7, 7, 6, 6, 6, 6, 6, 6},
     {6, 6, 7, 7, 6, 6, 6, 6, 6, 6},
     "oooooooooo",
     0x60FFA8,
     0xFF5050},
    // 17 Curver
    {{6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
     {12, 12, 12, 12, 12, 12, 12, 12, 14, 12},
     "bbbbbbbbbm",
     0x50D0FF,
     0xFF7040},
    // 18 Storm
    {{8, 8, 9, 9, 10, 10, 11, 11, 12, 12},
     {8, 8, 9, 9, 10, 10, 11, 11, 12, 12},
     "oooooooooo",
     0x80C0FF,
     0xFFA020},
    // 19 Ruin
    {{10, 10, 10, 11, 11, 12, 12, 12, 12, 14},
     {10, 10, 10, 11, 11, 12, 12, 12, 12, 14},
     "eeeeeeeeee",
     0xCC94FF,
     0xFF2040},
};

// One pixel of a shot before it is written: coverage, height and colour.
struct Dab {
    double alpha = 0, height = 0;
    Rgb colour;
    bool glow = false; // bright energy: shown without baked shading
};

const Rgb white{1, 1, 1};

// Normalised distance from the centre of a w by h ellipse.
double ellipse(double x, double y, int w, int h) {
    const double dx = (x + 0.5 - w * 0.5) / (w * 0.5), dy = (y + 0.5 - h * 0.5) / (h * 0.5);
    return std::sqrt(dx * dx + dy * dy);
}

// Shapes are drawn nose up (row 0 is the front of a player's shot).  The
// player's exhaust burns blue and the enemies' orange, so even a missile's
// flame tells whose it is.
Dab draw(char style, int x, int y, int w, int h, const Rgb& c, bool player) {
    Dab d;
    const double cx = x + 0.5 - w * 0.5;
    const double fy = (y + 0.5) / h; // 0 at the front, 1 at the tail
    switch (style) {
    case 'b': { // bolt: a glowing teardrop, bright core, fading tail
        const double e = ellipse(x, y, w, h);
        if (e > 1.05) break;
        d.glow = true;
        d.alpha = fy > 0.6 ? 1 - (fy - 0.6) * 1.6 : 1;
        d.height = (1 - e) * 2;
        // The body round the core is a little paler than the side's colour:
        // in a dim corner of the field it still stands off a dark ground.
        d.colour = e < 0.45 || (std::fabs(cx) < w * 0.2 && fy < 0.55) ? mix(c, white, 0.85)
                                                                      : mix(c, white, 0.25);
        break;
    }
    case 'l': { // laser: a thin beam with a white spine
        d.glow = true;
        const double ends = fy < 0.1 ? fy / 0.1 : (fy > 0.85 ? (1 - fy) / 0.15 : 1);
        d.alpha = 0.35 + 0.65 * ends;
        d.height = 1;
        // A beam too thin for a spine and a rim is split down its length:
        // a white-hot column beside a dark one, so it reads on a bright
        // ground as well as on a dark one.
        if (w < 3) {
            d.colour = x == 0 ? mix(c, white, 0.9) : scale(c, 0.3);
        } else {
            d.colour = std::fabs(cx) < w * 0.3 ? mix(c, white, 0.8) : c;
        }
        break;
    }
    case 'o':
    case 'e': { // orb, or an eye with a slit pupil
        const double e = ellipse(x, y, w, h);
        if (e > 1.0) break;
        d.glow = true;
        d.alpha = 1;
        d.height = std::sqrt(1 - e * e) * w * 0.35;
        // The pupil is a slit of a pixel or two, which leaves the white of
        // the eye room to read on its red deck.
        if (style == 'e' && std::fabs(cx) < w * 0.09 && e < 0.8) {
            d.colour = hex(0x200010);
            d.glow = false;
        } else {
            // A white core over most of it and a dark band around it: an
            // orb reads by the one on a dark ground and by the other on a
            // bright or a warm one.
            d.colour = e < 0.6 ? mix(c, white, 0.8) : (e > 0.8 ? scale(c, 0.45) : c);
        }
        break;
    }
    case 'm': { // missile: nose cone, grey body, fins and a flame
        // The flame and the middle of the body are `core` pixels either side
        // of the centre line; the body is a pixel wider each side, where the
        // dark rim falls, so a missile reads on snow as well as at night.
        const int core = w >= 7 ? 2 : 1;
        const int body = core + 1;
        const double ax = std::fabs(cx);
        const int flame = h / 5 + 1;
        if (y >= h - flame) {
            if (ax < core) {
                d.glow = true;
                d.alpha = 1;
                const Rgb hot = player ? hex(0xE0F4FF) : hex(0xFFF0A0);
                d.colour = y == h - flame ? hot : (player ? hex(0x4090FF) : hex(0xFF9020));
                d.height = 0.3;
            }
        } else if (y >= h - flame - 3 && ax < w * 0.5) { // fins
            // Fins and nose are pale in the side's hue: a middle tone
            // stands out neither on a dark ground nor on a bright one.
            d.alpha = 1;
            d.colour = ax < core ? hex(0xE0E4EA) : mix(c, white, 0.45);
            d.height = ax < core ? 1.5 : 0.6;
        } else if (ax < body) {
            d.alpha = 1;
            d.height = 1.5 - ax * 0.5;
            d.colour = y < 3 ? mix(c, white, 0.3) : hex(0xF0F3F7);
            if (y == 0 && ax >= 1) d.alpha = 0;
        }
        break;
    }
    case 'n': { // mine: a tinted sphere, four bright spikes, glowing heart
        const double e = ellipse(x, y, w, h);
        const bool spike = (std::fabs(cx) < 1 && (y == 0 || y == h - 1)) ||
                           (std::fabs(y + 0.5 - h * 0.5) < 1 && (x == 0 || x == w - 1));
        if (spike) {
            d.alpha = 1;
            d.height = 0.8;
            d.colour = mix(c, white, 0.45);
        } else if (e < 0.8) {
            d.alpha = 1;
            d.height = std::sqrt(1 - (e / 0.8) * (e / 0.8)) * w * 0.3;
            // A glowing shell light enough to stand out on night and space
            // grounds, and a white heart that stands out on lava.
            d.glow = true;
            d.colour = e < 0.45 ? mix(c, white, 0.75) : mix(c, white, 0.2);
        }
        break;
    }
    case 's': { // shell: a round-nosed slug with a band
        const double ax = std::fabs(cx);
        const double nose = h * 0.35;
        double half = w * 0.5;
        if (y + 0.5 < nose) {
            const double t = (nose - (y + 0.5)) / nose;
            half *= std::sqrt(1 - t * t);
        }
        if (ax > half) break;
        d.alpha = 1;
        d.height = (1 - ax / (w * 0.5)) * 2;
        d.colour = (y == int(h * 0.6)) ? scale(c, 0.45) : (y < nose ? mix(c, white, 0.3) : c);
        break;
    }
    case 'x': { // shard: a sharp diamond
        const double dx = std::fabs(cx) / (w * 0.5), dy = std::fabs(y + 0.5 - h * 0.5) / (h * 0.5);
        if (dx + dy > 1.0) break;
        d.glow = true;
        d.alpha = 1;
        d.height = (1 - dx - dy) * 2;
        d.colour = dx + dy < 0.4 ? mix(c, white, 0.8) : c;
        break;
    }
    case 'p': { // plate: a shield of light metal with a bright rim, which reads on grey stone
        const double ax = std::fabs(cx);
        const double half =
            y < h * 0.55 ? w * 0.5 - 0.5 : (w * 0.5 - 0.5) * (h - 0.5 - y) / (h * 0.45);
        if (ax > half) break;
        d.alpha = 1;
        const bool rim = ax > half - 1.2 || y == 0;
        d.height = rim ? 2 : 1.2;
        d.colour = rim ? mix(c, white, 0.5) : mix(hex(0xC8D0DC), c, 0.45);
        if (!rim && ax < 1 && y > 1 && y < h - 3) d.colour = c;
        break;
    }
    case 'r': { // cross: a plus sign on a dark disc
        const double e = ellipse(x, y, w, h);
        const double ax = std::fabs(cx), ay = std::fabs(y + 0.5 - h * 0.5);
        if (e > 1.0) break;
        d.alpha = 1;
        if ((ax < w * 0.17 && ay < h * 0.38) || (ay < h * 0.17 && ax < w * 0.38)) {
            d.glow = true;
            d.height = 2;
            // The warm plus is lighter: the disc's light edge lies under the
            // dark rim, and the plus is the brightest of it.
            d.colour = mix(c, white, player ? 0.25 : 0.4);
        } else {
            d.height = std::sqrt(1 - e * e);
            d.colour = e > 0.8 ? hex(0xE0E4EA) : hex(0x3A4048);
        }
        break;
    }
    }
    return d;
}

// The dark rim of a shot: its outermost pixels (those next to a clear pixel
// or the image's edge) that lie beside an inner pixel, and with `width` 2
// the ring of inner pixels just inside them too.  A dark ring around a
// bright core reads on a bright ground as well as on a dark one; a shape too
// thin to have an inside keeps all its pixels bright.
std::vector<bool> rimof(const std::vector<Dab>& dabs, int w, int h, int width) {
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && dabs[size_t(y) * w + x].alpha > 0;
    };
    auto outer = [&](int x, int y) {
        return solid(x, y) &&
               !(solid(x - 1, y) && solid(x + 1, y) && solid(x, y - 1) && solid(x, y + 1));
    };
    auto inner = [&](int x, int y) { return solid(x, y) && !outer(x, y); };
    std::vector<bool> rim(size_t(w) * h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rim[size_t(y) * w + x] = outer(x, y) && (inner(x - 1, y) || inner(x + 1, y) ||
                                                     inner(x, y - 1) || inner(x, y + 1));
    if (width < 2) return rim;
    auto onrim = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && rim[size_t(y) * w + x];
    };
    std::vector<bool> thick = rim;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inner(x, y) &&
                (onrim(x - 1, y) || onrim(x + 1, y) || onrim(x, y - 1) || onrim(x, y + 1)))
                thick[size_t(y) * w + x] = true;
    return thick;
}

Image render(int gun, int kind, bool player, bool normalmap) {
    const GunLook& look = looks[gun];
    const int w = look.w[kind], h = look.h[kind];
    // Higher kinds burn a little hotter.
    const Rgb side = hex(player ? look.player : look.enemy);
    const Rgb base = mix(side, white, kind * 0.03);
    std::vector<Dab> dabs(size_t(w) * h);
    // Shots are small: a low relief, so the play field's light never turns
    // a whole side of one away.
    constexpr double relief = 0.3;
    Field height(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Enemy shots fly down: their pictures are turned nose down.
            const int sy = player ? y : h - 1 - y;
            const Dab d = draw(look.style[kind], x, sy, w, h, base, player);
            dabs[size_t(y) * w + x] = d;
            height.at(x, y) = d.alpha > 0 ? d.height * relief : 0;
        }
    const std::vector<Vec3> normals = normalsof(height, false);
    // A big shot's rim is two pixels deep, so that it stays a good share of
    // the picture where a dark seam of the ground runs under part of it; an
    // eye's dark pupil does that share's work.
    const bool deeprim = std::min(w, h) >= 10 && look.style[kind] != 'e';
    const std::vector<bool> rim = rimof(dabs, w, h, deeprim ? 2 : 1);
    // The rim is as dark as it can be where the shot keeps its side's hue
    // inside it: a bolt's tail, a missile's fins, an orb's core and a beam's
    // speckles keep it even when thin.  A thin shard keeps its rim dim
    // enough to show that hue.
    const char style = look.style[kind];
    const double rimlight = std::min(w, h) >= 6 || style != 'x' ? 0.06 : 0.27;
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Dab& d = dabs[size_t(y) * w + x];
            const Vec3& n = normals[size_t(y) * w + x];
            if (normalmap) {
                // Energy shines by itself: it faces the light everywhere, so
                // the play field's light never shades a bolt's far side dark.
                putnormal(out, x, y, d.glow ? Vec3{0, 0, 1} : n, d.alpha > 0 ? 1 : 0);
                continue;
            }
            if (d.alpha <= 0) continue;
            Rgb c = d.colour;
            if (!d.glow) c = scale(c, posterize(diffuse(n, 0.35) / diffuse({0, 0, 1}, 0.35), 6));
            if (rim[size_t(y) * w + x]) c = scale(mix(c, base, 0.5), rimlight);
            // An orb or a shard too small for a core and a band is a chequer
            // of light and dark pixels, and the inside of a mine too small for
            // speckles is light dotted dark every other pixel each way (its
            // dark rim is already as big as its inside): a star, a seam, a
            // line or an edge of the ground then covers only part of either,
            // and the rest stands out.  An orb's light pixels keep the side's
            // hue, which reads on grey ground; a shard's and most of a
            // mine's are paler, and read on dark ground in a dim corner of
            // the field.
            const Rgb dark = scale(base, rimlight);
            if (style == 'o' && std::min(w, h) < 6)
                c = (x + y) % 2 == 0 ? mix(base, white, 0.4) : dark;
            if (style == 'x' && std::min(w, h) < 6)
                c = (x + y) % 2 == 0 ? mix(base, white, 0.6) : dark;
            if (style == 'n' && std::min(w, h) < 10 && !rim[size_t(y) * w + x])
                c = x % 2 == 1 && y % 2 == 1 ? dark
                    : (x + y) % 4 == 0       ? mix(base, white, 0.4)
                                             : mix(base, white, 0.7);
            // Along each diagonal every third light pixel goes dark and every
            // fourth dark one lights up.  A line or patch of the ground as
            // light as the shot's core, lying under it, or one as dark as its
            // rim, then never hides every pixel that stands out.  A small
            // orb, shard or mine is chequered already.
            const double light = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
            const bool speckled =
                style == 'b' || style == 'l' || std::min(w, h) >= (style == 'n' ? 10 : 6);
            if (speckled && (x + y) % 4 == 0 && light < 0.25)
                c = mix(side, white, 0.4);
            else if (speckled && (x + y) % 3 == 1 && light > 0.4)
                c = scale(mix(c, base, 0.5), 0.06);
            out.set(x, y, c, d.alpha);
        }
    return out;
}

} // namespace

Image shotpicture(int gun, int kind, bool player) {
    return render(gun, kind, player, false);
}

bool genguns(const std::string& root) {
    for (int gun = 1; gun <= guntypes; ++gun) {
        // Images 0-9 the player's shots of kinds 0-9, 10-19 the enemies',
        // 20-39 their normal maps in the same order.
        for (int i = 0; i < 40; ++i) {
            const int kind = i % 10;
            const bool player = (i / 10) % 2 == 0;
            const Image img = render(gun, kind, player, i >= 20);
            const std::string path = textf("%s/data/guns/%d/%d.png", root.c_str(), gun, i);
            if (!writepng(path, img)) return false;
        }
    }
    return true;
}

} // namespace cg
