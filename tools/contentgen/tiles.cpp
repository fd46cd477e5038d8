/*
 * Paints the scrolling background of each mission as square tiles, each with a colour image and a
 * normal map, in three layers: ground, shapes standing on it, and haze above. For each pixel a
 * mission's row in a table picks a painter, which builds colour, height, coverage and glow from
 * noise, waves and hashes. The heights become normals, and these shade the colour image and fill
 * the normal map. Nothing is kept between pixels: all randomness is recomputed from a seed made of
 * mission and layer, so tiles of one layer share the same noise and meet at their borders.
 * Whatever differs from tile to tile has to fade out or stop before the border.
 */
#include "tools/contentgen/tiles.h"

#include "base/textf.h"
#include "tools/contentgen/raster.h"
#include "tools/contentgen/relief.h"
#include "tools/contentgen/rng.h"

#include <cmath>
#include <cstdio>

namespace cg {

namespace {

// Selects the case in groundtexel. Two values matter elsewhere too: lava dims the paint and lamps
// of plating laid over it, and glowing pixels of stars skip the mission's tint.
enum Ground { water, sand, meadow, icewater, lava, deck, stars, shallows, saltpan, ash, stormsea };
enum Shape { islands, mesa, canopy, icesheet, basalt, plating, asteroids, nebula, reef };
// The order is binding: hazetexel uses the value as an index into its table of kinds, so a new
// haze needs its row at the same position there.
enum Haze { clouds, dust, mist, snow, smoke, steam, spacedust, squall };

// One mission's choice of painters plus a colour factor for each layer. Several missions reuse the
// same painters and differ just by tint: missions 1 and 14 are both sand, mesa and dust, the
// latter with red kept up and green and blue pulled down.
struct MissionLook {
    Ground ground;
    Shape shape;
    Haze haze;
    Rgb groundtint;
    Rgb shapetint;
    Rgb hazetint;
};

// The neutral tint. It stands above the table because objects at namespace scope in one file are
// initialised in order of definition, and the table copies it.
const Rgb one{1, 1, 1};

// The row number is the mission number, used as an index by texelof, so rows can't be reordered
// without changing which mission gets which look.
const MissionLook looks[missions] = {
    {water, islands, clouds, one, one, one},                                     // 0 Coastal Patrol
    {sand, mesa, dust, one, one, one},                                           // 1 Dune Sweep
    {meadow, canopy, mist, one, one, one},                                       // 2 Pine Ridge
    {icewater, icesheet, snow, one, one, one},                                   // 3 Frost Line
    {saltpan, mesa, dust, one, {1.2, 1.16, 1.14}, {1.25, 1.25, 1.3}},            // 4 Salt Flats
    {shallows, reef, clouds, one, one, one},                                     // 5 Reef Run
    {lava, basalt, smoke, one, one, one},                                        // 6 Ember Fields
    {water, plating, steam, {0.75, 0.82, 0.9}, one, one},                        // 7 Iron Harbor
    {meadow, canopy, mist, {0.8, 0.95, 0.8}, {0.85, 1.0, 0.9}, {0.9, 1, 0.9}},   // 8 Canopy
    {icewater, icesheet, snow, {0.85, 0.95, 1.1}, {0.92, 0.97, 1.05}, one},      // 9 Glacier Gate
    {ash, basalt, smoke, one, {1.1, 1.05, 1.05}, {1.3, 1.3, 1.3}},               // 10 Ash Valley
    {lava, plating, smoke, one, {0.95, 0.85, 0.75}, one},                        // 11 Foundry
    {stormsea, islands, squall, one, {0.7, 0.75, 0.8}, one},                     // 12 Squall Line
    {stars, plating, spacedust, one, {0.9, 0.95, 1.1}, one},                     // 13 High Orbit
    {sand, mesa, dust, {1.1, 0.8, 0.68}, {1.1, 0.85, 0.75}, {1.1, 0.85, 0.75}},  // 14 Red Mesa
    {stars, asteroids, spacedust, one, one, one},                                // 15 Debris Belt
    {lava, basalt, smoke, {1.1, 1.05, 1.0}, {0.9, 0.85, 0.85}, {0.8, 0.7, 0.7}}, // 16 Magma Core
    {deck, plating, steam, one, one, one},                                       // 17 Citadel
    {stars, nebula, spacedust, {0.9, 0.85, 1.1}, one, {1.2, 0.8, 1.1}},          // 18 Dark Nebula
    {deck, plating, smoke, {1.15, 0.7, 0.7}, {0.72, 0.4, 0.4}, {1.1, 0.8, 0.8}}, // 19 Mothership
};

// What one pixel of a tile holds before it is written.
struct Texel {
    // A fresh texel is opaque and lies at height 0. The ground painter relies on this and leaves
    // alpha alone, while the shape and haze painters lower it where the layer below should show.
    double alpha = 1, height = 0;
    Rgb colour;
    // Glowing pixels skip the baked shading in render, so they keep their full colour on a slope;
    // their normals still follow the relief.
    bool glow = false; // lava, lamps and stars shine by themselves
};

Rgb tint(const Rgb& c, const Rgb& t) {
    return {c.r * t.r, c.g * t.g, c.b * t.b};
}

// Noise for all painters. The tile size goes along as the period, which is what lets a pattern
// leaving one side of a tile come back in on the other.
double fbm(double x, double y, int cell, int octaves, unsigned seed) {
    return fractal(x, y, cell, octaves, tilesize, seed);
}

// 1 well inside the tile, falling to 0 at its edges, so that features drawn
// under it leave the borders that every tile of a layer shares untouched.
double window(double x, double y, double inner) {
    // Distance to the nearest border. With inner = 14 the result is 0 up to one unit from the
    // border, 0.5 at 7.5 units and 1 from 14 on, so a test such as w > 0.5 means more than 7.5
    // units inside. Samples just outside the tile also give 0.
    const double e = std::fmin(std::fmin(x, tilesize - 1 - x), std::fmin(y, tilesize - 1 - y));
    return smoothstep(1, inner, e);
}

// A round bump: 1 at its centre, 0 from radius r on.
double blob(double x, double y, double cx, double cy, double r) {
    // Works on the squared distance and needs no root. The profile is a parabola: with r = 14 a
    // point 7 away gives 1 - 49/196 = 0.75. A threshold t therefore cuts a disc of radius r *
    // sqrt(1 - t).
    const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r);
    return d2 < 1 ? 1 - d2 : 0;
}

// Picks a colour band: t in [0, 1) across n colours.
Rgb band(double t, std::initializer_list<unsigned> colours) {
    // Callers pass sums that can leave the range, so t is clamped first; without that the index
    // would run past the list. Of five colours, 0.5 picks index 2, and 1.3 becomes 0.9999 * 5 =
    // 4.99 and picks index 4. The list must not be empty.
    const int n = int(colours.size());
    int i = int(clamp(t, 0, 0.9999) * n);
    return hex(*(colours.begin() + i));
}

// Integer pixel coordinates wrapped into the tile, for per-pixel hashes.
int wrapi(double v) {
    // Rounds down before taking the remainder, so that the sample column at -1 becomes the last
    // column of the tile, as the neighbour has it. The remainder of a negative number is negative
    // in C++, hence the correction below.
    int i = int(std::floor(v)) % tilesize;
    return i < 0 ? i + tilesize : i;
}

// The tile number is left out on purpose of the seams: two tiles with different noise would not
// match at their borders. Unsigned arithmetic simply wraps if it overflows.
unsigned missionseed(int mission, int layer) {
    return 7919u * unsigned(mission + 1) + 104729u * unsigned(layer);
}

// Features of the ground variants sit somewhere inside the tile.
struct Spot {
    // Tile coordinates of a feature's centre, kept well away from the borders by the range spot
    // draws from.
    double x, y;
};
// Builds its own generator from seed and k, so each pixel of a tile finds the feature in the same
// place. The braces evaluate from left to right, which fixes x as the first draw and y as the
// second.
Spot spot(unsigned seed, int k) {
    Rng r(seed * 31u + unsigned(k) * 977u);
    return {r.range(20, 44), r.range(20, 44)};
}

// Paints the bottom layer, which is opaque everywhere. A base pattern shared by all variants comes
// first, then variants 1 to 3 lay their own feature over it, and variant 0 stays mostly plain.
// Features are weighted by w, tested against it, or small enough around their spot not to reach
// the border, so any variant can lie beside any other.
Texel groundtexel(const MissionLook& look, unsigned seed, int variant, double x, double y) {
    Texel t;
    const double w = window(x, y, 14);
    const Spot s1 = spot(seed, variant), s2 = spot(seed + 5, variant), s3 = spot(seed + 9, variant);
    switch (look.ground) {
    case water:
    case icewater: {
        const double n = fbm(x, y, 16, 3, seed);
        // The phase gains two whole turns across the tile and one down it, so the wave closes at
        // the seams; changing the factors to fractions would break that. Adding noise to the phase
        // bends the straight crests.
        const double rip = qsin(2 * pi * (2 * x + y) / tilesize + 5 * n) * 0.5 + 0.5;
        double h = 0.7 * n + 0.3 * rip;
        if (look.ground == icewater) {
            t.colour = band(h, {0x0C2038, 0x122C4C, 0x183A60, 0x204A72});
            t.height = h * 1.5;
            double floe = 0;
            if (variant == 1) floe = blob(x, y, s1.x, s1.y, 14);
            if (variant == 2)
                floe = std::fmax(blob(x, y, s1.x - 6, s1.y, 8), blob(x, y, s2.x + 6, s2.y, 7));
            if (variant == 3)
                floe = std::fmax(
                    std::fmax(blob(x, y, s1.x, s1.y - 8, 5), blob(x, y, s2.x, s2.y + 8, 6)),
                    blob(x, y, s3.x, s3.y, 4));
            // Noise frays the outline of the floes. With noise no higher than 1 this term adds at
            // most 0.25, which does not pass the test below, so variant 0 remains open water.
            floe = floe * w + (fbm(x, y, 8, 2, seed + 3) - 0.5) * 0.5 * w;
            if (floe > 0.25) {
                t.colour = band((floe - 0.25) * 2 + fbm(x, y, 4, 1, seed + 4) * 0.4,
                                {0x90B4D4, 0xC8DCEC, 0xE4EEF8});
                t.height = 2.5 + floe;
            }
            // Ice water is finished here; the code below handles open water alone.
            break;
        }
        // Lowers h before the colour is chosen, so the patch turns darker and sinks in the relief
        // together.
        if (variant == 3) h -= blob(x, y, s1.x, s1.y, 16) * 0.35 * w;
        t.colour = band(h, {0x123670, 0x17468A, 0x1F5AA4, 0x2C70BC, 0x3C86CC});
        if (h > 0.86) t.colour = hex(0xA0D4F0);
        if (variant == 2 && fbm(x, y, 8, 2, seed + 7) * w > 0.62) t.colour = hex(0xB8E0F4);
        t.height = h * 1.5;
        if (variant == 1) {
            // A sandbar awash in foam.
            const double bar =
                std::fmax(blob(x, y, s1.x, s1.y, 7), blob(x, y, s1.x + 6, s1.y + 3, 4)) * w;
            // The bar's blob is cut twice: above 0.1 it is sand, and the thin ring left between 0
            // and 0.1 becomes foam. For the larger blob of radius 7, where w is 1, sand ends at
            // about 6.6.
            if (bar > 0.1) {
                t.colour =
                    band(bar + fbm(x, y, 4, 1, seed + 2) * 0.3, {0xC8B078, 0xD8C08A, 0xE6D29C});
                t.height = 1.5 + bar * 2;
            } else if (bar > 0) {
                t.colour = hex(0xB8E0F4);
            }
        }
        break;
    }
    case sand: {
        const double n = fbm(x, y, 16, 3, seed);
        const double dune = qsin(2 * pi * (x + 2 * y) / tilesize + 4 * n) * 0.5 + 0.5;
        const double h = 0.5 * dune + 0.5 * n;
        t.colour = band(h, {0xB08848, 0xC49C5C, 0xD4B070, 0xE2C486, 0xEED49C});
        t.height = h * 3;
        if (variant == 1) {
            const double r =
                std::fmax(blob(x, y, s1.x, s1.y, 5), blob(x, y, s1.x + 7, s1.y + 3, 3.5)) * w;
            // Any positive value counts, so the rock keeps the round outline of its blobs; the
            // noise only mixes the colours inside.
            if (r > 0) {
                t.colour =
                    band(r + fbm(x, y, 4, 1, seed + 2) * 0.3, {0x6A5A48, 0x7E6E58, 0x948268});
                t.height = 3 + r * 4;
            }
        } else if (variant == 2) {
            const double b = blob(x, y, s1.x, s1.y, 6) * w;
            // Fine noise punches holes into the blob, so the sand shows through and the patch
            // looks like scrub rather than a disc.
            if (b > 0 && fbm(x, y, 2, 1, seed + 6) > 0.35) {
                t.colour =
                    band(b + fbm(x, y, 2, 1, seed + 8) * 0.4, {0x4A5028, 0x606A34, 0x788040});
                t.height = 3 + b * 3;
            }
        } else if (variant == 3) {
            const double b = blob(x, y, s1.x, s1.y, 15) * w;
            if (b > 0.1) {
                t.colour = mix(t.colour, hex(0xF2E2C0), 0.5);
                // Keeping only the values close to 0.5 turns smooth noise into thin winding lines
                // along its middle level. The tolerance sets their width. Other painters draw
                // cracks the same way.
                if (std::fabs(fbm(x, y, 8, 2, seed + 11) - 0.5) < 0.03) {
                    t.colour = hex(0x8A7450);
                    t.height -= 1;
                }
            }
        }
        break;
    }
    case meadow: {
        const double n = fbm(x, y, 16, 4, seed);
        const double m = fbm(x, y, 4, 2, seed + 3);
        t.colour = band(m, {0x35692A, 0x3E7A2E, 0x4A8A34, 0x58983C});
        // Low spots of the broad noise n turn to bare earth. The bands still follow the fine noise
        // m, so the grain runs on across the change.
        if (n < 0.24) t.colour = band(m, {0x6A5638, 0x7A6642, 0x8A764E});
        t.height = n * 2 + m * 0.8;
        if (variant == 1) {
            const double p = blob(x, y, s1.x, s1.y, 10) * w;
            // The pond's surface is level at height 0, and the ring from 0.02 to 0.15 forms a
            // muddy bank half a pixel higher, which gives the shore its shaded edge.
            if (p > 0.15) {
                t.colour = band(p, {0x2C5A8C, 0x2A5486, 0x244C7C});
                t.height = 0;
            } else if (p > 0.02) {
                t.colour = hex(0x5C5030);
                t.height = 0.5;
            }
        } else if (variant == 2) {
            const double r = std::fmax(blob(x, y, s1.x, s1.y, 5), blob(x, y, s2.x, s2.y, 4)) * w;
            if (r > 0) {
                t.colour = band(r + m * 0.3, {0x6A6A66, 0x807E78, 0x98968E});
                t.height = 2 + r * 4;
            }
        } else if (variant == 3) {
            const unsigned hsh = hash3(wrapi(x), wrapi(y), seed + 13);
            // About one pixel in 19 becomes a flower. The same hash then picks its colour by
            // parity, which works because 19 is odd and so multiples of it are both even and odd.
            if (w > 0.5 && hsh % 19 == 0) t.colour = hsh % 2 ? hex(0xF0E060) : hex(0xF4F0F8);
        }
        break;
    }
    case lava: {
        // This value decides between crust and melt at 0.4. The variants shift it before that
        // test: 1 raises it and closes the crust over its spot, 2 lowers it and opens a pool.
        double n = 0.55 * fbm(x, y, 16, 3, seed) + 0.45 * fbm(x, y, 8, 2, seed + 9);
        const double c = fbm(x, y, 8, 2, seed + 5);
        if (variant == 1) n += blob(x, y, s1.x, s1.y, 15) * 0.3 * w;
        if (variant == 2) n -= blob(x, y, s1.x, s1.y, 12) * 0.3 * w;
        // Mostly cooled crust, with the melt in dull, deep reds: the warm
        // shots of the enemies must stay the brightest warm thing on screen.
        if (n > 0.4) {
            t.colour = band(c, {0x2A2422, 0x342C29, 0x3E3531, 0x4A403A});
            t.height = 1.5 + c + (n - 0.4) * 4;
        } else {
            // Runs from 0 at the crust's edge to 1 where n is 0. Times 2.2 it reaches the last of
            // five bands early: that band starts at 0.8, so at a heat of about 0.36, or n near
            // 0.25. Variant 2 can push n below 0, and band clamps the result.
            const double heat = (0.4 - n) / 0.4;
            t.glow = true;
            t.colour = band(heat * 2.2, {0x4A1C12, 0x642414, 0x7C2E18, 0x8E3A1E, 0xA04A24});
            t.height = 0.2;
        }
        if (variant == 3) {
            // A cooled crust floe with a glowing rim.
            const double r = (blob(x, y, s1.x, s1.y, 9) + (c - 0.5) * 0.4) * w;
            if (r > 0.2) {
                // Has to be reset, since the floe may cover melt that was marked as glowing above.
                t.glow = false;
                t.colour = band(r + c * 0.3, {0x30241E, 0x3A2C24, 0x44342A});
                t.height = 2 + r * 2;
            } else if (r > 0.12) {
                t.glow = true;
                t.colour = hex(0x94401E);
            }
        }
        break;
    }
    case shallows: {
        // Clear turquoise water over a pale sand floor, ripples of light
        // on it, coral heads and sea grass on the bottom.
        const double n = fbm(x, y, 16, 3, seed);
        // Taking the absolute value makes both crests and troughs of the wave into bright lines.
        // The pattern then repeats every 8 units across and 16 down, so the tile size must be a
        // multiple of 16 for the ripples to join.
        const double caustic =
            std::fabs(qsin(2 * pi * (x + 0.5 * y) / 16 + 6 * fbm(x, y, 16, 2, seed + 4)));
        const double depth = 0.6 * n + 0.4 * fbm(x, y, 32, 2, seed + 2);
        t.colour = band(depth, {0x7ED8C8, 0x5CC8C0, 0x3CB0B4, 0x2894A4, 0x1C7890});
        if (caustic > 0.93) t.colour = mix(t.colour, hex(0xD8FFF4), 0.45);
        // Depth works backwards on the relief: the pale shallow bands stand highest and the dark
        // ones lowest.
        t.height = (1 - depth) * 1.5;
        double head = 0;
        // Adding the two blobs piles the coral up where they overlap, while variant 2 takes the
        // larger one, so two heads that meet do not grow taller.
        if (variant == 1) head = blob(x, y, s1.x, s1.y, 7) + blob(x, y, s1.x + 6, s1.y - 4, 4);
        if (variant == 2) head = std::fmax(blob(x, y, s1.x, s1.y, 5), blob(x, y, s2.x, s2.y, 4.5));
        head *= w;
        if (head > 0.1) {
            const double grain = fbm(x, y, 4, 1, seed + 6);
            t.colour = band(grain, {0xD07088, 0xE08C7A, 0xC87AB8, 0xE8A870});
            t.height = 1.5 + head * 2 + grain;
        }
        if (variant == 3 && w > 0.4) {
            // Dividing the row by 3 gives three rows the same hash, which stretches each hit into
            // an upright blade of grass instead of a dot.
            const unsigned hsh = hash3(wrapi(x), wrapi(y) / 3, seed + 9);
            if (hsh % 7 == 0 && blob(x, y, s1.x, s1.y, 14) > 0.1) {
                t.colour = hex(0x3A8A5A);
                t.height = 1.2;
            }
        }
        break;
    }
    case saltpan: {
        // A white crust broken into plates by a net of cracks, a brine pool
        // or a tyre track here and there.
        const double a = fbm(x, y, 16, 2, seed), b = fbm(x, y, 8, 2, seed + 3);
        const double grit = fbm(x, y, 4, 1, seed + 5);
        t.colour = band(grit, {0xD8D2C6, 0xE2DDD2, 0xECE8E0, 0xF4F2EC});
        t.height = 1.2 + grit * 0.4;
        // Two nets of different cell size cross each other, the coarse one slightly wider than the
        // fine one. The cracks lie lower than the crust, so they also catch shade.
        if (std::fabs(a - 0.5) < 0.018 || std::fabs(b - 0.5) < 0.014) {
            t.colour = hex(0xA49A88);
            t.height = 0.6;
        }
        if (variant == 1) {
            // The coarse crack noise also bends the pool's outline. By itself it adds at most 0.25
            // when the noise stays within 0 to 1, so water needs the blob beneath it.
            const double pool = (blob(x, y, s1.x, s1.y, 12) + (a - 0.5) * 0.5) * w;
            if (pool > 0.25) {
                t.colour = band(pool, {0xB8D4D8, 0xA0C4CC, 0x8CB4C0});
                t.height = 0.3;
            } else if (pool > 0.18) {
                t.colour = hex(0xFAFAF6);
                t.height = 1.8;
            }
        } else if (variant == 2 && w > 0.5) {
            const double lane = std::fabs(x - s1.x);
            // Only the x of the spot is used: the test hits one strip on each side of it and runs
            // up the tile until w ends it. Leaving out every third row gives the tread marks.
            if ((lane > 3 && lane < 5.5) && int(y) % 3 != 0) {
                t.colour = hex(0xB8B0A0);
                t.height = 0.8;
            }
        } else if (variant == 3) {
            const double mound = blob(x, y, s1.x, s1.y, 8) * w;
            if (mound > 0) {
                t.colour = mix(t.colour, hex(0xFFFFFF), 0.5);
                t.height += mound * 3;
            }
        }
        break;
    }
    case ash: {
        // Grey drifts of ash, a few embers still red in it, charred stumps.
        const double n = fbm(x, y, 16, 3, seed);
        const double drift = qsin(2 * pi * (2 * x - y) / tilesize + 5 * n) * 0.5 + 0.5;
        const double h = 0.6 * n + 0.4 * drift;
        t.colour = band(h, {0x34302E, 0x3E3A37, 0x484340, 0x524D49, 0x5C5652});
        t.height = h * 2.5;
        const unsigned hsh = hash3(wrapi(x), wrapi(y), seed + 11);
        // Embers occur in every variant. They are single hashed pixels, about one in 97, and w
        // keeps them off the borders.
        if (w > 0.3 && hsh % 97 == 0) {
            t.glow = true;
            t.colour = hex(0x8A3A1C);
        }
        if (variant == 1 || variant == 3) {
            const Spot s = variant == 1 ? s1 : s2;
            const double r = std::sqrt((x - s.x) * (x - s.x) + (y - s.y) * (y - s.y));
            if (w > 0.5 && r < 3.2) {
                t.colour = r < 1.4 ? hex(0x120E0C) : hex(0x2A2220);
                // The height grows toward the middle, from 3 at the stump's edge to 6.2 at its
                // centre, so the sides slope and take light.
                t.height = 3 + (3.2 - r);
            }
        } else if (variant == 2) {
            const double bed = blob(x, y, s1.x, s1.y, 9) * w;
            if (bed > 0.2 && fbm(x, y, 4, 1, seed + 13) > 0.55) {
                t.glow = true;
                t.colour = hex(0x6A2A16);
                t.height = 0.4;
            }
        }
        break;
    }
    case stormsea: {
        // A slate sea whipped by the wind: long crests with white caps
        // streaming across it.
        const double n = fbm(x, y, 16, 3, seed);
        const double swell = qsin(2 * pi * (x - 2 * y) / tilesize + 7 * n) * 0.5 + 0.5;
        const double h = 0.5 * n + 0.5 * swell;
        t.colour = band(h, {0x16202A, 0x1C2834, 0x24323E, 0x2E3C48, 0x3A4854});
        t.height = h * 2.5;
        if (swell > 0.93 && fbm(x, y, 4, 2, seed + 8) > 0.55) {
            t.colour = hex(0x8A98A4);
            t.height += 0.5;
        }
        if (variant > 0 && w > 0.4) {
            // Halving the column makes flecks two pixels wide, and adding the variant to the seed
            // scatters them differently in each variant. They appear only on the higher part of
            // the swell.
            const unsigned hsh = hash3(wrapi(x) / 2, wrapi(y), seed + unsigned(variant));
            if (hsh % 23 == 0 && swell > 0.6) t.colour = hex(0x9AA6B0);
        }
        break;
    }
    case deck: {
        const int ix = wrapi(x), iy = wrapi(y);
        const int lx = ix % 16, ly = iy % 16;
        // One hash per 16-unit panel, so all its pixels agree on a shade. The tile size must be a
        // multiple of 16, or a cut panel would sit at each seam.
        const unsigned panel = hash3(ix / 16, iy / 16, seed);
        const double grime = fbm(x, y, 8, 2, seed + 3);
        if (lx == 0 || ly == 0) {
            t.colour = hex(0x121418);
            t.height = 0;
        } else {
            t.colour = scale(band((panel % 4) / 4.0, {0x2C323A, 0x30363E, 0x343A44, 0x383F4A}),
                             0.85 + grime * 0.3);
            // The row and column next to a groove lie 0.3 lower, a small bevel that softens the
            // step from the groove at 0 up to the plate at 1.
            t.height = 1 + (lx == 1 || ly == 1 ? -0.3 : 0);
            if ((lx == 2 || lx == 14) && (ly == 2 || ly == 14)) {
                t.colour = hex(0x5A6470);
                t.height = 1.5;
            }
        }
        // Lights along a horizontal strip, two pixels on and two off. The window test ends the
        // strip before the border, where the next tile may be another variant.
        if (variant == 1 && w > 0.6 && std::fabs(y - s1.y) < 1.5 && ix % 4 < 2) {
            t.glow = true;
            t.colour = hex(0xFFD070);
        } else if (variant == 2 && w > 0.6 && std::fabs(x - s1.x) < 10 && std::fabs(y - s1.y) < 8) {
            t.colour = iy % 3 == 0 ? hex(0x0A0C10) : hex(0x4A525C);
            t.height = iy % 3 == 0 ? 0 : 1.2;
        } else if (variant == 3) {
            const double r = std::sqrt((x - s1.x) * (x - s1.x) + (y - s1.y) * (y - s1.y));
            if (w > 0.5 && r < 9) {
                // Rings from the outside in: a raised rim down to radius 7, a dark groove between
                // 6 and 7, then the flat pad. The lamp in the centre goes on last.
                t.colour = r > 7 ? hex(0x646E7A) : (r > 6 ? hex(0x101216) : hex(0x3E4650));
                t.height = r > 7 ? 1.8 : (r > 6 ? 0.2 : 0.8);
                if (r < 1.5) {
                    t.glow = true;
                    t.colour = hex(0x60E060);
                }
            }
        }
        break;
    }
    case stars: {
        const double n = fbm(x, y, 32, 3, seed);
        t.colour = mix(hex(0x04050A), hex(0x2A1640), smoothstep(0.5, 0.85, n));
        const unsigned hsh = hash3(wrapi(x), wrapi(y), seed + 1);
        // Stars may touch the borders because the hash is the same in each variant. The colour
        // uses higher bits of the hash, so it does not hang on the remainder that selected the
        // pixel.
        if (hsh % 61 == 0) {
            t.glow = true;
            const int k = int((hsh >> 8) % 4);
            t.colour = k == 0 ? hex(0xFFFFFF)
                              : (k == 1 ? hex(0xE8ECF0) : (k == 2 ? hex(0xFFE8B0) : hex(0x707888)));
        }
        if (variant == 1) {
            const double dx = std::fabs(x - s1.x), dy = std::fabs(y - s1.y);
            if ((dx < 0.6 && dy < 5) || (dy < 0.6 && dx < 5) || (dx < 1.6 && dy < 1.6)) {
                t.glow = true;
                // White with a warm glint: the players' shots are the
                // blues, greens and lavenders, and a star must not pass for one.
                t.colour = dx + dy < 2 ? hex(0xFFFFFF) : hex(0xF0E4C8);
            }
        } else if (variant == 2) {
            const double r = std::sqrt((x - s1.x) * (x - s1.x) + (y - s1.y) * (y - s1.y));
            if (r < 9) {
                // The disc must cover the stars behind it; a hashed star under it would otherwise
                // leave a pixel without shading.
                t.glow = false;
                t.colour = band(fbm(x, y, 4, 2, seed + 4), {0x7A4A3A, 0x9A6040, 0xB87A50});
                // The height of a half sphere of radius 9, flattened by 0.8: 7.2 at the centre and
                // 0 at the edge, so it meets the sky without a step.
                t.height = std::sqrt(81 - r * r) * 0.8;
            }
        } else if (variant == 3) {
            const double b = blob(x, y, s1.x, s1.y, 12) * w;
            const double ang = qsin((x - s1.x) * 0.4 + (y - s1.y) * 0.25 + b * 6);
            // The wisp is blended into the sky only, so stars inside it stay clear.
            if (b > 0.05 && !t.glow) t.colour = mix(t.colour, hex(0x9080C0), b * (0.4 + 0.3 * ang));
        }
        break;
    }
    }
    // Stars keep their own light: a tinted sky must not turn them into the
    // blues and lavenders of the players' shots.
    if (!(look.ground == stars && t.glow)) t.colour = tint(t.colour, look.groundtint);
    return t;
}

// The corner field of a layer-1 tile: 1 on the corners that hold the shape,
// blended smoothly; the shared noise makes the edges wander the same way on
// both sides of every seam.
double shapefield(const MissionLook& look, unsigned seed, int tile, double x, double y) {
    const bool full = tile >= 16;
    // The lower four bits of the tile number say which corners hold the shape: 8 top left, 4 top
    // right, 2 bottom left, 1 bottom right. Tile 10 is 8 + 2, so its left side is filled. Tiles
    // from 16 on are full like 15 and carry an extra feature.
    const int tl = full ? 1 : (tile >> 3) & 1, tr = full ? 1 : (tile >> 2) & 1;
    const int bl = full ? 1 : (tile >> 1) & 1, br = full ? 1 : tile & 1;
    double qx = x, qy = y;
    if (look.shape == plating) { // blocky outlines for built structures
        // Samples the middle of a 4-unit block, so all its pixels share one corner blend: x = 5
        // becomes 4 + 2 = 6. Rounding down keeps this right at -1 too.
        qx = std::floor(x / 4) * 4 + 2;
        qy = std::floor(y / 4) * 4 + 2;
    }
    // Smoothstep is level at both ends, so the blend arrives at a seam without a slope and the
    // relief runs on into the next tile.
    const double su = smoothstep(0, 1, (qx + 0.5) / tilesize),
                 sv = smoothstep(0, 1, (qy + 0.5) / tilesize);
    const double f = lerp(lerp(tl, tr, su), lerp(bl, br, su), sv);
    const double amp = look.shape == plating ? 0.3 : 0.55;
    // The shared noise wanders by at most 0.275 either way and the line below by 0.2, if noise
    // stays within 0 to 1. An empty tile thus peaks at 0.475 and a full one bottoms out at 0.525,
    // so neither crosses the cut at 0.5 that solid shapes use. Larger factors would punch holes or
    // leave crumbs.
    double g = f + (fbm(qx, qy, 16, 3, seed) - 0.5) * amp;
    // This noise is seeded by tile, so it differs between neighbours; the window takes it to 0 at
    // the borders to keep them in step.
    g += (fbm(qx, qy, 8, 2, seed + 17u * unsigned(tile + 1)) - 0.5) * 0.4 * window(x, y, 14);
    return g;
}

// Paints the middle layer, clear outside the shape. The field minus 0.5, kept in e, tells how far
// inside a pixel lies and drives both the colour zones and the climb from the edge. Tiles 16 and
// 17 then add a landmark, held off the border by w.
Texel shapetexel(const MissionLook& look, unsigned seed, int tile, double x, double y) {
    Texel t;
    const double g = shapefield(look, seed, tile, x, y);
    const double e = g - 0.5;
    const double d = fbm(x, y, 4, 2, seed + 3);
    const double w = window(x, y, 14);
    const Spot s1 = spot(seed, tile), s2 = spot(seed + 5, tile), s3 = spot(seed + 9, tile);
    if (look.shape == nebula) {
        // The gas drifts over the ships: thin enough that they and their
        // shots show through, and its relief fades out with it, so no ridge
        // lights up where the gas ends.
        const double gas = smoothstep(0.4, 0.85, g);
        // Handled before the cut at 0.5 below, because gas needs a soft edge: it starts at a field
        // of 0.4, and its coverage never exceeds 0.22.
        t.alpha = gas * 0.22;
        t.glow = true;
        t.colour = mix(hex(0x5020A0), hex(0xD060C0), d);
        if (tile >= 16) t.colour = mix(t.colour, hex(0xFFC0F0), blob(x, y, s1.x, s1.y, 14) * w);
        t.height = gas * 3;
        if (t.alpha <= 0) t.alpha = 0;
        t.colour = tint(t.colour, look.shapetint);
        return t;
    }
    if (e <= 0) {
        t.alpha = 0;
        return t;
    }
    switch (look.shape) {
    case islands:
        // The zones rise with e: beach, green, rock, snow. A corner blend alone gives an e of at
        // most 0.5, so rock and snow appear only where the noise lifts a filled area further.
        if (e < 0.05) {
            t.colour = band(d, {0xD2BC80, 0xE0CC92});
        } else if (e < 0.62) {
            t.colour = band(d, {0x3C7A2C, 0x4A8C34, 0x5A9C3E});
        } else if (e < 0.85) {
            t.colour = band(d, {0x7E7664, 0x8E8674, 0xA09884});
        } else {
            t.colour = hex(0xF0F2F4);
        }
        t.height = 2 + e * 10 + d * 0.8;
        if (tile == 16) {
            for (const Spot& s : {s1, s2, s3}) {
                const double hx = std::fabs(x - s.x), hy = std::fabs(y - s.y);
                if (w > 0.5 && hx < 2.6 && hy < 2.6) {
                    t.colour = hx < 0.6 ? hex(0xD8705A) : hex(0xB04430);
                    // The roof falls away from its middle line, 2.5 high there and about 0.9 at
                    // the eaves, so its two halves take the light differently.
                    t.height += 2.5 - hx * 0.6;
                }
            }
        } else if (tile == 17 && w > 0.3 && fbm(x, y, 4, 1, seed + 21) > 0.5) {
            t.colour = band(d, {0x1E4418, 0x2C5A22, 0x3A6E2A});
            t.height += 1.5 + d;
        }
        break;
    case reef: {
        // Coral banks breaking the surface: a rim of surf, then branching
        // coral in soft pinks, corals and violets, bleached crowns on top.
        const double branch = fbm(x, y, 4, 2, seed + 23);
        if (e < 0.04) {
            t.colour = hex(0xE8F4F0);
            t.height = 1.5;
            // Leaves the switch before the coral is drawn, so the surf stays a flat, even band;
            // the tint after the switch still applies.
            break;
        }
        t.colour = band(d * 0.7 + branch * 0.3, {0xB86478, 0xC87A6A, 0x9C6AA0, 0xC89070});
        // The climb stops at e = 0.3, after 2.4 pixels, so banks have sloping edges and a level
        // top that only the branches roughen.
        t.height = 2 + std::fmin(e, 0.3) * 8 + branch * 2.5;
        if (branch > 0.7) {
            t.colour = hex(0xEED8C8);
            t.height += 1;
        } else if (branch < 0.25) {
            t.colour = scale(t.colour, 0.6);
            t.height -= 1.5;
        }
        if (tile == 16 && w > 0.5 && blob(x, y, s1.x, s1.y, 6) > 0) {
            t.colour = hex(0xE0C890); // a sandy cay
            t.height = 3 + blob(x, y, s1.x, s1.y, 6) * 2;
        }
        break;
    }
    case mesa: {
        if (e < 0.22) {
            // Each layer of rock is 0.025 of e thick, and d makes the lines waver. With e = 0.1
            // and d = 0.4 the sum is 4.6, which rounds down to 4 and leaves 1, the middle colour.
            const int strata = int(std::floor(e * 40 + d * 1.5)) % 3;
            t.colour = strata == 0 ? hex(0x82462A) : (strata == 1 ? hex(0x9A5632) : hex(0xB0663A));
        } else {
            t.colour = band(d, {0xBA7844, 0xC88450, 0xD4925C});
        }
        // The cliff rises 9.9 pixels while e goes from 0 to 0.22, the same limit that ends the
        // layered colours, and the top beyond is flat apart from its grain.
        t.height = std::fmin(e, 0.22) * 45 + d * 0.8;
        if (tile == 16) {
            const double r = std::sqrt((x - s1.x) * (x - s1.x) + (y - s1.y) * (y - s1.y));
            if (w > 0.5 && r < 10) {
                t.colour = r > 8 ? hex(0xE0A068) : hex(0x8A5030);
                t.height += r > 8 ? 1.5 : -2 + r * 0.15;
            }
        } else if (tile == 17) {
            const int ix = wrapi(x), iy = wrapi(y);
            // Walls follow a 6-unit grid fixed to the tile, and the spot only chooses which
            // 20-unit square of it is visible.
            if (w > 0.6 && std::fabs(x - s1.x) < 10 && std::fabs(y - s1.y) < 10 &&
                (ix % 6 == 0 || iy % 6 == 0)) {
                t.colour = hex(0x9A9080);
                t.height += 1.5;
            }
        }
        break;
    }
    case canopy:
        // Capping e keeps the sum at or below 0.99 for d up to 1, so darker leaves at the forest's
        // edge give way to a full range of greens inside.
        t.colour = band(d * 0.6 + std::fmin(e, 0.3) * 1.3,
                        {0x1A3C16, 0x24501E, 0x306426, 0x3E782E, 0x54903A});
        t.height = 2 + d * 3.5 + std::fmin(e, 0.2) * 10;
        if (tile == 16) {
            const double b = blob(x, y, s1.x, s1.y, 11) * w;
            if (b > 0.25) {
                t.colour = band(d, {0x6A5A38, 0x7A6842});
                t.height = 1;
                if (std::fabs(x - s1.x) < 3 && std::fabs(y - s1.y) < 2.5) {
                    t.colour = hex(0x8A4A2A);
                    t.height = 3;
                }
            }
        } else if (tile == 17 && w > 0.3) {
            const unsigned hsh = hash3(wrapi(x), wrapi(y), seed + 31);
            if (hsh % 11 == 0 && d > 0.5) t.colour = hex(0xE088B0);
        }
        break;
    case icesheet:
        t.colour = e < 0.04 ? hex(0x86A8CA) : band(d, {0xB4CEE4, 0xD0E2F0, 0xE6F0F8});
        t.height = 1.5 + std::fmin(e, 0.3) * 8 + d * 0.5;
        if (std::fabs(fbm(x, y, 16, 2, seed + 7) - 0.5) < 0.012) {
            t.colour = hex(0x5A82AC);
            t.height -= 1;
        }
        // The sine shifts the centre line by up to 3 units, so the crevasse winds. The low limit
        // on w lets it run almost the whole height of the tile.
        if (tile == 16 && w > 0.2 && std::fabs(x - s1.x + qsin(y * 0.3) * 3) < 1.6) {
            t.colour = hex(0x203C64);
            t.height = 0;
        } else if (tile == 17) {
            const double r = std::sqrt((x - s1.x) * (x - s1.x) + (y - s1.y) * (y - s1.y));
            if (w > 0.5 && r < 8) {
                t.colour = r > 7 ? hex(0x506070) : hex(0xF4F6FA);
                t.height += std::sqrt(64 - r * r) * 0.7;
                // A dark strip on the lower side of the dome. It comes after the dome's colour
                // because it overwrites it, and the dome's radius ends it.
                if (std::fabs(x - s1.x) < 1 && y > s1.y + 4) t.colour = hex(0x304050);
            }
        }
        break;
    case basalt:
        t.colour = band(d, {0x262224, 0x322C2E, 0x3E3739, 0x4A4244});
        t.height = 2 + std::fmin(e, 0.3) * 10 + d;
        // The cracks smoulder in dull reds, well under the heat of a shot.
        if (e < 0.035 || std::fabs(fbm(x, y, 16, 2, seed + 7) - 0.5) < 0.01) {
            t.glow = true;
            t.colour = e < 0.015 ? hex(0xA04A22) : hex(0x7A2A14);
            t.height = 0.5;
        }
        if (tile == 16) {
            const double r = std::sqrt((x - s1.x) * (x - s1.x) + (y - s1.y) * (y - s1.y));
            if (w > 0.5 && r < 9) {
                // Assigned, not just switched on: the crater's dark wall must not keep the glow of
                // a crack that passed under it.
                t.glow = r < 4;
                t.colour = r < 2 ? hex(0xB05A28) : (r < 4 ? hex(0x8A3418) : hex(0x1A1416));
                // The wall climbs from 0 at radius 9 to almost 4 at radius 4, then drops back, so
                // the melt lies sunk inside a cone.
                t.height += r < 4 ? 0 : (9 - r) * 0.8;
            }
        } else if (tile == 17) {
            const double b =
                std::fmax(std::fmax(blob(x, y, s1.x, s1.y, 4), blob(x, y, s2.x, s2.y, 3)),
                          blob(x, y, s3.x, s3.y, 3.5)) *
                w;
            if (b > 0) {
                // The rocks cover any glowing crack below them and need shading like other stone.
                t.glow = false;
                t.colour = b > 0.6 ? hex(0x6A6A80) : hex(0x141218);
                t.height += b * 6;
            }
        }
        break;
    case plating: {
        const int ix = wrapi(x), iy = wrapi(y);
        const int lx = ix % 16, ly = iy % 16;
        // Over a lava ground the warning paint and the lamps are dimmed, so
        // the warm shots of the enemies stay the brightest warm things there.
        const bool hot = look.ground == lava;
        if (e < 0.07) {
            // Diagonal stripes 4 units wide, since both coordinates count alike: a sum of 13 gives
            // 3, odd, and is painted; 10 gives 2 and is dark.
            t.colour = ((ix + iy) / 4) % 2 ? hex(hot ? 0x6A5418 : 0xD8B020) : hex(0x24221E);
            t.height = 2;
        } else if (lx == 0 || ly == 0) {
            t.colour = hex(0x3A4048);
            t.height = 2.4;
        } else {
            // Every 16-unit panel is one of a few kinds: plain plates in two
            // shades, a raised plate, a vent, a row of lamps.
            const unsigned panel = hash3(ix / 16, iy / 16, seed + 2);
            const int kind = int(panel % 7);
            // Odd kinds take the two darker plates and even kinds the two lighter ones: 0.2 to 0.4
            // of four colours gives index 0 or 1, and 0.6 to 0.9 gives 2 or 3.
            t.colour = band(kind % 2 ? 0.2 + d * 0.2 : 0.6 + d * 0.3,
                            {0x5E6878, 0x6A7484, 0x747E8E, 0x808A9A});
            t.height = 3;
            if (kind == 2) {
                t.height = (lx > 2 && lx < 14 && ly > 2 && ly < 14) ? 4.2 : 3;
                if (lx > 2 && lx < 14 && ly > 2 && ly < 14) t.colour = hex(0x8A94A4);
            } else if (kind == 3 && lx > 3 && lx < 13 && ly > 3 && ly < 13) {
                t.colour = ly % 2 ? hex(0x22262C) : hex(0x6A7484);
                t.height = ly % 2 ? 2 : 3;
            } else if (kind == 4 && ly == 8 && lx > 2 && lx < 14 && lx % 3 == 0) {
                t.glow = true;
                t.colour = hex(hot ? 0x7A6A48 : 0xFFE080);
            }
            // Rivets come after the kinds so that they sit on top of whichever panel was drawn.
            if ((lx == 2 || lx == 14) && (ly == 2 || ly == 14)) {
                t.colour = hex(0xA8B0BC);
                t.height = 3.4;
            }
        }
        if (tile == 16) {
            const double r = std::sqrt((x - s1.x) * (x - s1.x) + (y - s1.y) * (y - s1.y));
            if (w > 0.5 && r < 9) {
                t.colour = r > 8 ? hex(0x2A2E34) : band(d, {0x4A505A, 0x565E68});
                t.height = 3 + std::sqrt(81 - r * r) * 0.6;
            }
            // The barrel reaches up the tile from just outside the hub. Its fixed height of 7
            // replaces the dome's where the two overlap.
            if (w > 0.5 && std::fabs(x - s1.x) < 1.5 && y < s1.y - 4 && y > s1.y - 16) {
                t.colour = hex(0x30343A);
                t.height = 7;
            }
        } else if (tile == 17) {
            const double r = std::sqrt((x - s1.x) * (x - s1.x) + (y - s1.y) * (y - s1.y));
            if (w > 0.5 && r < 11) {
                t.colour = r > 9.5 ? hex(0xE0E4E8) : hex(0x3A4452);
                const double hx = std::fabs(x - s1.x), hy = std::fabs(y - s1.y);
                // Two uprights and a crossbar make the letter H on the pad.
                if ((hx > 3 && hx < 5 && hy < 5) || (hx < 5 && hy < 1)) t.colour = hex(0xF0D040);
                t.height = 3.2;
            }
        }
        break;
    }
    case asteroids: {
        t.colour = band(d * 0.7 + std::fmin(e, 0.3), {0x4A423C, 0x5A5048, 0x6E6258, 0x847668});
        t.height = 2 + std::fmin(e, 0.35) * 12 + d * 2;
        const double c = fbm(x, y, 8, 2, seed + 9);
        if (c < 0.28) {
            t.colour = scale(t.colour, 0.7);
            // The depth starts from 0 at the limit of 0.28, so pits have sloping walls: a c of
            // 0.18 sinks by 1 pixel.
            t.height -= (0.28 - c) * 10;
        }
        if (tile == 16) {
            const double r = std::sqrt((x - s1.x) * (x - s1.x) + (y - s1.y) * (y - s1.y));
            if (w > 0.5 && r < 12) {
                t.colour = r > 10 ? hex(0x9A8A7A) : hex(0x3A332E);
                t.height += r > 10 ? 2 : -3 + r * 0.2;
            }
        } else if (tile == 17) {
            const double b = std::fmax(blob(x, y, s1.x, s1.y, 5), blob(x, y, s2.x, s2.y, 4)) * w;
            if (b > 0) {
                t.glow = true;
                t.colour = b > 0.6 ? hex(0xC0FFFF) : hex(0x40C8D8);
                t.height += b * 5;
            }
        }
        break;
    }
    // Returned earlier with its own soft edge; the case is here to name each shape in the switch.
    case nebula:
        break;
    }
    t.colour = tint(t.colour, look.shapetint);
    return t;
}

// Paints the top layer: soft puffs that end before the border, so any haze tile can lie next to
// any other.
Texel hazetexel(const MissionLook& look, unsigned seed, int tile, double x, double y) {
    Texel t;
    t.alpha = 0;
    // Tile 0 is the empty one, which leaves gaps in the haze.
    if (tile == 0) return t;
    // Reseeded for each pixel with the same numbers, so all pixels of a tile see the same puffs.
    // Changing the number or order of the draws below moves the puffs of each tile.
    Rng r(seed * 13u + unsigned(tile) * 7u);
    double d = 0;
    const int puffs = 3 + r.below(3);
    for (int i = 0; i < puffs; ++i) {
        const double cx = r.range(18, 46), cy = r.range(18, 46), rad = r.range(8, 15);
        // The largest puff wins instead of the sum, so overlapping puffs merge without a dense
        // spot.
        d = std::fmax(d, blob(x, y, cx, cy, rad));
    }
    d += (fbm(x, y, 8, 3, seed + unsigned(tile)) - 0.5) * 0.6;
    // Comes after the noise, so that nothing is left at the borders.
    d *= window(x, y, 12);
    struct Kind {
        unsigned colour;
        double alpha;
        bool glow;
    };
    const Kind kinds[] = {
        {0xF2F6FC, 0.75, false}, // clouds
        {0xD8C090, 0.4, false},  // dust
        {0xE0F0E0, 0.45, false}, // mist
        {0xF8FAFF, 0.6, false},  // snow
        {0x2C2626, 0.6, false},  // smoke
        {0xC0C8D2, 0.45, false}, // steam
        {0x9070C8, 0.4, true},   // space dust
        {0x363C46, 0.7, false},  // squall: heavy storm cloud
    };
    const Kind& k = kinds[look.haze];
    // The relief follows the coverage, so it sinks to the ground where the
    // haze thins out instead of ending in a step.
    const double cover = smoothstep(0.2, 0.7, d);
    t.alpha = cover * k.alpha;
    t.height = cover * 2.5;
    t.glow = k.glow;
    t.colour = tint(hex(k.colour), look.hazetint);
    // Scattered pixels, about one in 17, become fully opaque flakes. The limit on alpha keeps them
    // inside the drift.
    if (look.haze == snow && t.alpha > 0.1 && hash3(wrapi(x), wrapi(y), seed + 3) % 17 == 0)
        t.alpha = 1;
    if (look.haze == squall && t.alpha > 0.05) {
        // Rain falls slanting out of the cloud; now and then a flash lights
        // its underside.
        const int lane = wrapi(x + y * 0.35);
        // Every fifth lane carries rain, cut into pieces of four rows by the hash, which drops
        // about a third of them.
        if (lane % 5 == 0 && hash3(lane, wrapi(y) / 4, seed + 5) % 3 != 0) {
            t.colour = hex(0x9AA8B8);
            t.alpha = std::fmax(t.alpha, 0.5);
        }
        if (tile == 3 && blob(x, y, 32, 30, 10) > 0.6) {
            t.glow = true;
            t.colour = mix(t.colour, hex(0xE8F0FF), 0.6);
        }
    }
    return t;
}

// Recomputes everything from the arguments, so any pixel can be asked for alone and in any order,
// including those one step outside the tile.
Texel texelof(int mission, int layer, int tile, double x, double y) {
    const MissionLook& look = looks[mission];
    const unsigned seed = missionseed(mission, layer);
    if (layer == 0) return groundtexel(look, seed, tile, x, y);
    if (layer == 1) return shapetexel(look, seed, tile, x, y);
    return hazetexel(look, seed, tile, x, y);
}

// Draws a tile and its normal map.  The relief is sampled one pixel beyond
// the tile on every side, where the neighbouring tiles continue it, so the
// normals along the seams agree with the tiles next door.
void render(int mission, int layer, int tile, Image* colour, Image* normalmap) {
    const int n = tilesize + 2;
    std::vector<Texel> texels(size_t(n) * n);
    Field height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const Texel t = texelof(mission, layer, tile, x - 1, y - 1);
            texels[size_t(y) * n + x] = t;
            // Clear pixels count as height 0, whatever the painter left in them, so the edge of a
            // shape forms a step that the normals pick up.
            height.at(x, y) = t.alpha > 0 ? t.height : 0;
        }
    const std::vector<Vec3> normals = normalsof(height, false);
    *colour = Image(tilesize, tilesize);
    *normalmap = Image(tilesize, tilesize);
    // The light on a surface facing the viewer. Dividing by it below makes level ground come out
    // near 1, so it keeps roughly the colour its painter chose.
    const double flat = diffuse({0, 0, 1}, 0.45);
    for (int y = 0; y < tilesize; ++y)
        for (int x = 0; x < tilesize; ++x) {
            // Skips the extra border: pixel (0, 0) of the image is sample (1, 1) of the larger
            // grid.
            const size_t i = size_t(y + 1) * n + (x + 1);
            const Texel& t = texels[i];
            // Written before clear pixels are skipped, so the normal map is solid over the whole
            // tile even where the colour image is not.
            putnormal(*normalmap, x, y, normals[i], 1);
            if (t.alpha <= 0) continue;
            Rgb c = t.colour;
            if (!t.glow) c = scale(c, posterize(diffuse(normals[i], 0.45) / flat / 1.3, 10) * 1.3);
            colour->set(x, y, c, t.alpha);
        }
}

} // namespace

// Draws the normal map as well and drops it, since both come from the same pass.
Image tilepicture(int mission, int layer, int tile) {
    Image c, nm;
    render(mission, layer, tile, &c, &nm);
    return c;
}

// Writes tile N of a layer as N.png and its normal map as Nb.png. The first failed write ends the
// run with false, and files written before it stay on disk.
bool genlevels(const std::string& root) {
    for (int mission = 0; mission < missions; ++mission)
        for (int layer = 0; layer < 3; ++layer)
            for (int tile = 0; tile < layertiles[layer]; ++tile) {
                Image colour, normalmap;
                render(mission, layer, tile, &colour, &normalmap);
                const std::string tilepath =
                    textf("%s/data/levels/%d/layer%d/%d", root.c_str(), mission, layer, tile);
                if (!writepng(tilepath + ".png", colour)) return false;
                if (!writepng(tilepath + "b.png", normalmap)) return false;
            }
    return true;
}

} // namespace cg
