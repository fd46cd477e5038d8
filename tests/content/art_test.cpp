// The shipped pictures read at play size: shots tell their side by hue and
// stand out by a bright core and a dark rim, also on the lava grounds; the
// bosses are big and unlike one another; enemies that fly side by side do
// not share a colour; no particle frame is cut off at its edge; the gas that
// drifts over the ships is thin and its relief smooth; settings look like
// their names.

#include "tests/content/shipped.h"

#include "platform/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Colour {
    double r, g, b, a;
};

// The pixels of an image of the data directory, rows top first.
struct Picture {
    int w = 0, h = 0;
    std::vector<Colour> px;
    const Colour& at(int x, int y) const { return px[size_t(y) * w + x]; }
    bool solid(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h && at(x, y).a >= 0.5;
    }
};

Picture picture(const std::string& relative) {
    Picture p;
    const auto img = gfx::read_image(datapath(relative));
    EXPECT_NE(img, nullptr) << relative;
    if (!img) return p;
    p.w = img->width;
    p.h = img->height;
    for (size_t i = 0; i + 3 < img->pixels.size(); i += 4)
        p.px.push_back({img->pixels[i] / 255.0, img->pixels[i + 1] / 255.0,
                        img->pixels[i + 2] / 255.0, img->pixels[i + 3] / 255.0});
    return p;
}

double luma(const Colour& c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}
double saturation(const Colour& c) {
    const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0 ? (hi - lo) / hi : 0;
}
// Hue in degrees, 0 red, 120 green, 240 blue.
double hue(const Colour& c) {
    const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    if (hi == lo) return 0;
    double h = hi == c.r   ? (c.g - c.b) / (hi - lo)
               : hi == c.g ? 2 + (c.b - c.r) / (hi - lo)
                           : 4 + (c.r - c.g) / (hi - lo);
    h *= 60;
    return h < 0 ? h + 360 : h;
}
// Colour that the eye takes for a hue at all: not grey, not black.
bool coloured(const Colour& c) {
    return c.a >= 0.5 && saturation(c) >= 0.3 && std::max({c.r, c.g, c.b}) >= 0.25;
}
// Fire and blood against water, sky and leaf.
bool warm(const Colour& c) {
    const double h = hue(c);
    return coloured(c) && (h < 65 || h >= 320);
}
bool cool(const Colour& c) {
    const double h = hue(c);
    return coloured(c) && h >= 85 && h < 290;
}
double huedistance(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}
// The hue most of a picture's colour has: the circular mean of the hues of
// its coloured pixels, weighted by how coloured each is.
double mainhue(const Picture& p) {
    double x = 0, y = 0;
    for (const Colour& c : p.px)
        if (coloured(c)) {
            const double a = hue(c) * 3.14159265358979 / 180, k = saturation(c);
            x += std::cos(a) * k;
            y += std::sin(a) * k;
        }
    const double h = std::atan2(y, x) * 180 / 3.14159265358979;
    return h < 0 ? h + 360 : h;
}

// A shot's outermost pixels (beside a clear pixel or the image's edge) that
// lie next to an inner pixel: its rim; the inner pixels: its core.
struct Parts {
    std::vector<Colour> rim, core;
};
Parts partsof(const Picture& p) {
    auto outer = [&](int x, int y) {
        return p.solid(x, y) &&
               !(p.solid(x - 1, y) && p.solid(x + 1, y) && p.solid(x, y - 1) && p.solid(x, y + 1));
    };
    auto inner = [&](int x, int y) { return p.solid(x, y) && !outer(x, y); };
    Parts parts;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (inner(x, y)) parts.core.push_back(p.at(x, y));
            if (outer(x, y) &&
                (inner(x - 1, y) || inner(x + 1, y) || inner(x, y - 1) || inner(x, y + 1)))
                parts.rim.push_back(p.at(x, y));
        }
    return parts;
}

std::string shotfile(int gun, int kind, bool player) {
    return "guns/" + std::to_string(gun) + "/" + std::to_string(player ? kind : 10 + kind) + ".png";
}

TEST(Art, PlayersShotsAreCoolAndEnemiesShotsWarm) {
    for (int g = 1; g < shippedguns; ++g)
        for (int kind = 0; kind < numshotkinds; ++kind)
            for (bool player : {true, false}) {
                const std::string file = shotfile(g, kind, player);
                const Picture p = picture(file);
                int warmpixels = 0, coolpixels = 0;
                for (const Colour& c : p.px) {
                    warmpixels += warm(c);
                    coolpixels += cool(c);
                }
                if (player) {
                    EXPECT_GT(coolpixels, 0) << file;
                    EXPECT_EQ(warmpixels, 0) << file;
                } else {
                    EXPECT_GT(warmpixels, 0) << file;
                    EXPECT_EQ(coolpixels, 0) << file;
                }
            }
}

TEST(Art, EveryShotWithAnInsideHasABrightCoreInADarkRim) {
    int thin = 0;
    for (int g = 1; g < shippedguns; ++g)
        for (int kind = 0; kind < numshotkinds; ++kind)
            for (bool player : {true, false}) {
                const std::string file = shotfile(g, kind, player);
                const Parts parts = partsof(picture(file));
                if (parts.core.empty()) {
                    ++thin; // two pixels wide: no room for a rim
                    continue;
                }
                double brightest = 0;
                for (const Colour& c : parts.core) brightest = std::max(brightest, luma(c));
                // Half the rim or more is dark: a rim all round, or one
                // chequered light and dark on a shot too small for both.
                const long darkrim =
                    std::count_if(parts.rim.begin(), parts.rim.end(),
                                  [&](const Colour& c) { return luma(c) <= brightest * 0.45; });
                EXPECT_GE(brightest, 0.65) << file;
                EXPECT_GE(2 * darkrim, long(parts.rim.size())) << file;
            }
    // Only the finest beams are too thin for a rim.
    EXPECT_LE(thin, 12);
}

// How much of a ground tile could hide a shot: the share of its pixels as
// warm as an enemy shot and within reach of the brightness of its core.
double camouflage(const Picture& tile, double core) {
    int hiding = 0, seen = 0;
    for (const Colour& c : tile.px) {
        if (c.a < 0.5) continue;
        ++seen;
        hiding += warm(c) && luma(c) >= core - 0.25;
    }
    return seen ? double(hiding) / seen : 0;
}

TEST(Art, EnemyShotsStandOutOnEveryLavaTile) {
    std::vector<double> cores;
    for (int g = 1; g < shippedguns; ++g)
        for (int kind = 0; kind < numshotkinds; ++kind) {
            const Parts parts = partsof(picture(shotfile(g, kind, false)));
            double brightest = 0;
            for (const Colour& c : parts.core) brightest = std::max(brightest, luma(c));
            if (!parts.core.empty()) cores.push_back(brightest);
        }
    const double dimmest = *std::min_element(cores.begin(), cores.end());
    for (int mission : {6, 10, 11, 16})
        for (int layer = 0; layer < 2; ++layer) {
            const int tiles = layer == 0 ? 4 : 18;
            for (int t = 0; t < tiles; ++t) {
                const std::string file = "levels/" + std::to_string(mission) + "/layer" +
                                         std::to_string(layer) + "/" + std::to_string(t) + ".png";
                const Picture tile = picture(file);
                EXPECT_LE(camouflage(tile, dimmest), 0.02) << file;
                if (layer == 0) {
                    double mean = 0;
                    for (const Colour& c : tile.px) mean += luma(c);
                    EXPECT_LE(mean / double(tile.px.size()), 0.3) << file;
                }
            }
        }
}

// Drifter's mines lie in wait on every ground, the night and space ones too.
TEST(Art, MinesAreLightOnTheDarkestGround) {
    double darkest = 1;
    for (int m = 0; m < shippedmissions; ++m)
        for (int t = 0; t < 4; ++t) {
            const Picture tile =
                picture("levels/" + std::to_string(m) + "/layer0/" + std::to_string(t) + ".png");
            double mean = 0;
            for (const Colour& c : tile.px) mean += luma(c);
            darkest = std::min(darkest, mean / double(tile.px.size()));
        }
    const int drifter = 13;
    for (int kind = 0; kind < numshotkinds; ++kind)
        for (bool player : {true, false}) {
            const std::string file = shotfile(drifter, kind, player);
            const Parts parts = partsof(picture(file));
            ASSERT_FALSE(parts.core.empty()) << file;
            double core = 0;
            for (const Colour& c : parts.core) core += luma(c);
            core /= double(parts.core.size());
            EXPECT_GE(core, 0.4) << file;
            EXPECT_GE(core, darkest + 0.3) << file;
        }
}

// A ship type's name and size as its file gives them.
struct Type {
    std::string name;
    double w = 0, h = 0;
};
Type shiptype(int n) {
    const auto lines = datalines("ships/" + std::to_string(n) + "/config.txt");
    Type t;
    EXPECT_GE(lines.size(), 2u) << n;
    if (lines.size() < 2) return t;
    t.name = lines[0];
    std::sscanf(lines[1].c_str(), "%lf %lf", &t.w, &t.h);
    return t;
}

constexpr int anchor = 11, warden = 15, dreadnought = 18, leviathan = 19;

TEST(Art, BossesAreBigAndUnlikeOneAnother) {
    const int bosses[] = {anchor, warden, dreadnought, leviathan};
    std::vector<double> hues;
    for (int b : bosses) {
        const Type t = shiptype(b);
        EXPECT_GE(std::max(t.w, t.h), 64) << t.name;
        hues.push_back(mainhue(picture("ships/" + std::to_string(b) + "/3.png")));
    }
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j) {
            const Type a = shiptype(bosses[i]), b = shiptype(bosses[j]);
            SCOPED_TRACE(a.name + " and " + b.name);
            // Sizes a glance tells apart: a tenth or more of the area, or
            // another shape of box.
            const double areas = (a.w * a.h) / (b.w * b.h);
            const double shapes = (a.w / a.h) / (b.w / b.h);
            EXPECT_TRUE(std::fabs(areas - 1) >= 0.1 || std::fabs(shapes - 1) >= 0.2)
                << a.w << "x" << a.h << " against " << b.w << "x" << b.h;
            EXPECT_GE(huedistance(hues[i], hues[j]), 40) << hues[i] << " against " << hues[j];
        }
}

// Enemies of one shape family that meet in the same missions: each pair
// must differ in colour.
TEST(Art, LookalikeEnemiesWearColoursOfTheirOwn) {
    const int dart = 3, weaver = 4, jinx = 7, spiral = 8, raptor = 13, marauder = 16;
    const int pairs[][2] = {
        {dart, raptor}, {dart, marauder}, {raptor, marauder}, {weaver, jinx}, {jinx, spiral}};
    for (const auto& pr : pairs) {
        const double a = mainhue(picture("ships/" + std::to_string(pr[0]) + "/3.png"));
        const double b = mainhue(picture("ships/" + std::to_string(pr[1]) + "/3.png"));
        EXPECT_GE(huedistance(a, b), 40)
            << shiptype(pr[0]).name << " " << a << " against " << shiptype(pr[1]).name << " " << b;
    }
}

// A frame of a particle larger than a spark keeps a clear border: nothing
// in it is cut off flat by the frame's edge.
TEST(Art, ParticleFramesEndInsideTheirEdges) {
    int frames = 0;
    for (const auto& entry : std::filesystem::directory_iterator(datapath("particles"))) {
        const std::string file = "particles/" + entry.path().filename().string();
        const Picture p = picture(file);
        if (p.w < 8) continue;
        ++frames;
        for (int i = 0; i < p.w; ++i)
            for (const Colour& c : {p.at(i, 0), p.at(i, p.h - 1), p.at(0, i), p.at(p.w - 1, i)})
                ASSERT_LE(c.a, 0.05) << file << " touches its edge at " << i;
    }
    EXPECT_GT(frames, 15);
}

// Mission 18's gas drifts over the ships: it lets them show through, and
// its relief, lit in play, has no ridge where the gas thins out.
TEST(Art, NebulaGasOverTheShipsIsThinAndSmooth) {
    for (int t = 0; t < 18; ++t) {
        const std::string base = "levels/18/layer1/" + std::to_string(t);
        const Picture gas = picture(base + ".png");
        const Picture relief = picture(base + "b.png");
        for (const Colour& c : gas.px) ASSERT_LE(c.a, 0.3) << base;
        double steepest = 0;
        auto normal = [&](int x, int y) {
            const Colour& c = relief.at(x, y);
            return std::array<double, 3>{c.r * 2 - 1, c.g * 2 - 1, c.b * 2 - 1};
        };
        auto step = [&](int x0, int y0, int x1, int y1) {
            const auto a = normal(x0, y0), b = normal(x1, y1);
            const double d =
                std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                          (a[2] - b[2]) * (a[2] - b[2]));
            steepest = std::max(steepest, d);
        };
        for (int y = 0; y < relief.h; ++y)
            for (int x = 0; x < relief.w; ++x) {
                if (x + 1 < relief.w) step(x, y, x + 1, y);
                if (y + 1 < relief.h) step(x, y, x, y + 1);
            }
        EXPECT_LE(steepest, 0.5) << base;
    }
}

// What a mission's layer looks like on the whole: its mean colour over the
// pixels it covers, how grey and how warm it is.
struct Look {
    Colour mean{0, 0, 0, 1};
    double saturation = 0, warmshare = 0;
};
Look lookof(int mission, int layer) {
    Look l;
    int n = 0, warmpixels = 0;
    for (int t = 0; t < 18; ++t) {
        const std::string file = "levels/" + std::to_string(mission) + "/layer" +
                                 std::to_string(layer) + "/" + std::to_string(t) + ".png";
        if (!std::filesystem::exists(datapath(file))) break;
        for (const Colour& c : picture(file).px) {
            if (c.a < 0.3) continue;
            l.mean.r += c.r;
            l.mean.g += c.g;
            l.mean.b += c.b;
            l.saturation += saturation(c);
            warmpixels += warm(c);
            ++n;
        }
    }
    if (n == 0) return l;
    l.mean = {l.mean.r / n, l.mean.g / n, l.mean.b / n, 1};
    l.saturation /= n;
    l.warmshare = double(warmpixels) / n;
    return l;
}
double distance(const Colour& a, const Colour& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

// Four settings share shapes or haze with another mission (Salt Flats with
// Dune Sweep, Reef Run and Squall Line with Coastal Patrol, Ash Valley with
// Ember Fields); each looks like its own name, not like that mission's
// layers re-tinted.
TEST(Art, NamedSettingsLookLikeTheirNames) {
    const Look salt = lookof(4, 0), reef = lookof(5, 0), ash = lookof(10, 0), storm = lookof(12, 0),
               squall = lookof(12, 2);
    // Salt Flats: a white, almost colourless crust.
    EXPECT_GE(luma(salt.mean), 0.7);
    EXPECT_LE(salt.saturation, 0.15);
    // Reef Run: light turquoise shallows.
    EXPECT_GE(luma(reef.mean), 0.45);
    EXPECT_GE(hue(reef.mean), 160);
    EXPECT_LE(hue(reef.mean), 200);
    // Ash Valley: grey ash with few embers.
    EXPECT_LE(ash.saturation, 0.2);
    EXPECT_LE(ash.warmshare, 0.05);
    // Squall Line: a dark sea under dark cloud.
    EXPECT_LE(luma(storm.mean), 0.25);
    EXPECT_LE(luma(squall.mean), 0.4);
    // And none is the other mission's layer re-tinted.
    EXPECT_GE(distance(salt.mean, lookof(1, 0).mean), 0.15) << "Dune Sweep";
    EXPECT_GE(distance(reef.mean, lookof(0, 0).mean), 0.15) << "Coastal Patrol";
    EXPECT_GE(distance(ash.mean, lookof(6, 0).mean), 0.08) << "Ember Fields";
    EXPECT_GE(distance(squall.mean, lookof(0, 2).mean), 0.3) << "Coastal Patrol's clouds";
}

// On the night grounds (stars, nebula), a star or a cross that shines in the
// players' blues, greens or lavenders passes for one of their shots, and a
// shot crossing it is lost.  Under each mission's light, the bright points
// of every very dark ground are white, grey or warm, never within 30
// degrees of the hue of a player's shot.
TEST(Art, NightSkiesShineInNoColourOfThePlayersShots) {
    std::vector<double> shothues;
    const Shipped& s = shipped();
    int nights = 0;
    for (int m = 0; m < shippedmissions; ++m) {
        const float* light = s.levels[size_t(m)]->lightcolor;
        auto lit = [&](Colour c) {
            return Colour{c.r * light[0], c.g * light[1], c.b * light[2], c.a};
        };
        std::vector<Picture> tiles;
        double mean = 0;
        int n = 0;
        for (int t = 0; t < 4; ++t) {
            tiles.push_back(
                picture("levels/" + std::to_string(m) + "/layer0/" + std::to_string(t) + ".png"));
            for (const Colour& c : tiles.back().px) {
                mean += luma(c);
                ++n;
            }
        }
        if (n == 0 || mean / n > 0.08) continue;
        ++nights;
        shothues.clear();
        for (int g = 1; g < shippedguns; ++g)
            for (int kind = 0; kind < numshotkinds; ++kind) {
                Picture p = picture(shotfile(g, kind, true));
                bool any = false;
                for (Colour& c : p.px) {
                    c = lit(c);
                    any |= coloured(c);
                }
                if (any) shothues.push_back(mainhue(p));
            }
        for (int t = 0; t < 4; ++t) {
            int alike = 0;
            for (const Colour& raw : tiles[size_t(t)].px) {
                const Colour c = lit(raw);
                if (luma(c) < 0.3 || !coloured(c)) continue;
                for (double h : shothues)
                    if (huedistance(hue(c), h) < 30) {
                        ++alike;
                        break;
                    }
            }
            EXPECT_EQ(alike, 0) << "mission " << m << " layer0/" << t;
        }
    }
    EXPECT_GE(nights, 3) << "the three star fields";
}

} // namespace
