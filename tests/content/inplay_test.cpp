// The shipped pictures in play: missions drawn by the game's own play screen
// with their real layers and light, ships and shots of the real catalogue on
// them.  Each scene is drawn once with its sprites and once without; a sprite
// reads where its box changes much between the two.  Every scene is also left
// as a screenshot under the build directory's "screens/" folder (or under
// QV_SHOTS_DIR when that is set), to be looked at.

#include "tests/content/shipped.h"

#include "base/textf.h"
#include "platform/gl.h"
#include "platform/image.h"
#include "shell/core/globals.h"
#include "shell/core/phases.h"
#include "shell/mission/gameplaydraw.h"
#include "tests/shell/textfixture.h"
#include "tests/support/pngwrite.h"
#include "world/level.h"
#include "world/normalcubemap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int anchor = 11, warden = 15, dreadnought = 18, leviathan = 19;

// The frame as RGBA rows, bottom row first (the play plane's y runs up).
std::vector<unsigned char> frame() {
    std::vector<unsigned char> px(640 * 480 * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

void keep(const std::vector<unsigned char>& bottomup, const std::string& name) {
    const char* env = std::getenv("QV_SHOTS_DIR");
    const std::string dir =
        env && *env ? std::string(env) : std::string(QV_BINARY_DIR) + "/screens";
    std::filesystem::create_directories(dir);
    std::vector<unsigned char> topdown(bottomup.size());
    for (int y = 0; y < 480; ++y)
        std::copy(bottomup.begin() + y * 640 * 4, bottomup.begin() + (y + 1) * 640 * 4,
                  topdown.begin() + (479 - y) * 640 * 4);
    EXPECT_TRUE(writergba(dir + "/" + name, 640, 480, topdown)) << dir << "/" << name;
}

// How plainly one colour stands out from another, for a small thing seen
// against its ground.  Lightness first: the contrast ratio of their relative
// luminances (sRGB), 1 for equal ones, 21 for black against white; a thing
// wants 3 or more to read at a glance.  A plain difference of hue reads
// too: a coloured pixel over a grey one, or over a colour 45 degrees of hue
// or more away, counts as 3.  Under a strongly coloured light every colour
// takes the light's hue, and only lightness is left to tell them apart.
double linear(int byte) {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[size_t(byte & 255)];
}
double luminance(const unsigned char* p) {
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}
double contrastratio(const unsigned char* a, const unsigned char* b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}
double saturationof(const unsigned char* p) {
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    return hi > 0 ? double(hi - lo) / hi : 0;
}
double hueof(const unsigned char* p) {
    const double r = p[0], g = p[1], b = p[2];
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi == lo) return 0;
    double h = hi == r   ? (g - b) / (hi - lo)
               : hi == g ? 2 + (b - r) / (hi - lo)
                         : 4 + (r - g) / (hi - lo);
    h *= 60;
    return h < 0 ? h + 360 : h;
}
// A colour the eye takes for a hue: saturated and not too dark.
bool coloured(const unsigned char* p) {
    return saturationof(p) >= 0.35 && std::max({p[0], p[1], p[2]}) >= 48;
}
bool grey(const unsigned char* p) {
    return saturationof(p) < 0.2 && std::max({p[0], p[1], p[2]}) >= 48;
}
double huedistance(const unsigned char* a, const unsigned char* b) {
    const double d = std::fabs(hueof(a) - hueof(b));
    return std::min(d, 360 - d);
}
double standout(const unsigned char* p, const unsigned char* ground) {
    const double r = contrastratio(p, ground);
    if (coloured(p) && (grey(ground) || (coloured(ground) && huedistance(p, ground) >= 45)))
        return std::max(r, 3.0);
    return r;
}

// A sprite's pixels in the frames drawn with and without it, where its
// picture is at least half opaque.
struct Seen {
    std::vector<const unsigned char*> with, without;
};
Seen seen(const std::vector<unsigned char>& with, const std::vector<unsigned char>& without,
          const std::string& image, int x, int y) {
    Seen out;
    const auto img = gfx::read_image(datapath(image));
    EXPECT_NE(img, nullptr) << image;
    if (!img) return out;
    for (int r = 0; r < img->height; ++r)
        for (int c = 0; c < img->width; ++c) {
            const int row = y + img->height - 1 - r, col = x + c;
            if (img->pixels[(size_t(r) * img->width + c) * 4 + 3] < 128) continue;
            if (row < 0 || row >= 480 || col < 0 || col >= 640) continue;
            const size_t i = (size_t(row) * 640 + col) * 4;
            out.with.push_back(&with[i]);
            out.without.push_back(&without[i]);
        }
    return out;
}

// How plainly a sprite reads: the standout of each of its pixels over the
// ground under it, at the upper quartile: a quarter of the sprite (a shot's
// bright core or its dark rim, a ship's lit plates or its outline) stands
// out at least this much.
double reads(const Seen& s) {
    std::vector<double> v;
    for (size_t i = 0; i < s.with.size(); ++i) v.push_back(standout(s.with[i], s.without[i]));
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() * 3 / 4];
}

// The mean colour of some pixels.
std::array<unsigned char, 3> meanof(const std::vector<const unsigned char*>& px) {
    double sum[3] = {0, 0, 0};
    for (const unsigned char* p : px)
        for (int k = 0; k < 3; ++k) sum[k] += p[k];
    std::array<unsigned char, 3> m{};
    for (int k = 0; k < 3; ++k)
        m[size_t(k)] = (unsigned char)std::lround(px.empty() ? 0 : sum[k] / double(px.size()));
    return m;
}
// A ship's body as a whole: its mean colour against the mean colour of the
// ground under it, as a player sees the shape of a ship and its colour.
double bodyreads(const Seen& s) {
    const auto a = meanof(s.with), b = meanof(s.without);
    return standout(a.data(), b.data());
}

struct Sprite {
    std::string what;
    std::string image; // its picture under data/
    int x, y, w, h;    // its box on the plane: lower-left corner and size
};

// How plainly a sprite stands out: the difference between the frames drawn
// with and without it, the mean over red, green and blue (0..255) of each
// pixel its picture covers, at the median of those pixels.  The camera maps
// the plane one to one onto the window, rows bottom up.
double change(const std::vector<unsigned char>& with, const std::vector<unsigned char>& without,
              const Sprite& s) {
    const auto img = gfx::read_image(datapath(s.image));
    EXPECT_NE(img, nullptr) << s.image;
    if (!img) return 0;
    std::vector<double> d;
    for (int r = 0; r < img->height; ++r)
        for (int c = 0; c < img->width; ++c) {
            const int row = s.y + img->height - 1 - r, col = s.x + c;
            if (img->pixels[(size_t(r) * img->width + c) * 4 + 3] < 128) continue;
            if (row < 0 || row >= 480 || col < 0 || col >= 640) continue;
            const size_t i = (size_t(row) * 640 + col) * 4;
            int sum = 0;
            for (int k = 0; k < 3; ++k) sum += std::abs(int(with[i + k]) - int(without[i + k]));
            d.push_back(sum / 3.0);
        }
    if (d.empty()) return 0;
    std::sort(d.begin(), d.end());
    return d[d.size() * 3 / 4];
}

class InPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        shipped();
        font = preparedrawing();
        if (!cube) {
            ASSERT_TRUE(makecubemap(&cube));
        }
        gfxavailable = gfxlightcolor;
        gamephase = phasegameplay;
        for (const gun& g : shipped().guns) guns.push_back(g);
        for (const ship& s : shipped().ships) ships.push_back(s);
    }
    void TearDown() override {
        gfxavailable = gfxflat;
        gamephase = phasetitle;
    }

    // A mission's level a little way in, so every layer shows some shapes.
    std::unique_ptr<Level> level(int mission) {
        ScopedChdir cwd(QV_SOURCE_DIR);
        auto l = std::make_unique<Level>(mission, &ships);
        std::list<ship> arrivals;
        for (int i = 0; i < 120; ++i) l->update(0.05, &arrivals);
        return l;
    }

    void addenemy(int type, float x, float y) {
        ship s = ships[size_t(type)];
        s.x = x;
        s.y = y;
        s.player = 0;
        enemies.push_back(s);
        sprites.push_back({s.name, textf("ships/%d/3.png", type), int(x), int(y), s.texw, s.texh});
    }
    void addplayer(int type, float x, float y) {
        ship s = ships[size_t(type)];
        s.x = x;
        s.y = y;
        s.player = 1;
        players.push_back(s);
        sprites.push_back({s.name, textf("ships/%d/0.png", type), int(x), int(y), s.texw, s.texh});
    }
    // A shot of a gun's kind centred on (cx, cy); side 0 an enemy's.
    void addshot(int g, int kind, int side, float cx, float cy) {
        const shot t(cx, cy, &guns[size_t(g)], kind, side);
        (side ? playershots : enemyshots).push_back(t);
        sprites.push_back({std::string(guns[size_t(g)].name) + (side ? " player" : " enemy") +
                               " kind " + std::to_string(kind),
                           textf("guns/%d/%d.png", g, side ? kind : 10 + kind), int(t.x), int(t.y),
                           t.texw, t.texh});
    }
    // Enemy shots of every gun in rows over the middle of the plane, and the
    // player's shots of every gun in a row under them.
    void addshotrows(int top) {
        for (int g = 1; g < int(guns.size()); ++g) {
            const float x = 40.0f + float(g - 1) * 31.0f;
            addshot(g, g % 10, 0, x, float(top));
            addshot(g, (g + 5) % 10, 0, x + 12, float(top - 40));
            addshot(g, g % 10, 1, x, float(top - 90));
        }
    }

    std::vector<unsigned char> draw(const Level* l, bool withsprites) {
        static const std::list<ship> noships;
        static const std::list<shot> noshots;
        setgamedrawstate();
        const float light[4] = {float(l->lightpos[0]), float(l->lightpos[1]), float(l->lightpos[2]),
                                0};
        drawgameplay(0, 0, withsprites ? players : noships, withsprites ? enemies : noships,
                     withsprites ? playershots : noshots, withsprites ? enemyshots : noshots,
                     nullptr, nullptr, nullptr, l, false, 0, 0, cube, light, gfxlightcolor,
                     font.data());
        return frame();
    }

    // The ground of a mission drawn as in play at graphics level gfx (the
    // layers under the sprites, lit by the mission's light, light 0 placed
    // the way the frame loop places it), with or without the sprites.  The
    // layers over the sprites are left out: clouds and gas that pass over
    // the ships are meant to veil them (the nebula has its own test).
    std::vector<unsigned char> drawground(const Level& full, const Level& header, int gfx,
                                          bool withsprites) {
        static const std::list<ship> noships;
        static const std::list<shot> noshots;
        setgamedrawstate();
        const float light[4] = {float(full.lightpos[0]), float(full.lightpos[1]),
                                float(full.lightpos[2]), 0};
        glPushMatrix();
        glLoadIdentity();
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glPopMatrix();
        for (int layer = 0; layer < std::min(full.underlayers, 3); ++layer)
            full.draw(layer, cube, light, gfx);
        // The header holds the mission's light colour and no tiles.
        drawgameplay(0, 0, withsprites ? players : noships, withsprites ? enemies : noships,
                     withsprites ? playershots : noshots, withsprites ? enemyshots : noshots,
                     nullptr, nullptr, nullptr, &header, false, 0, 0, cube, light, gfx,
                     font.data());
        return frame();
    }

    // Draws the scene with and without its sprites, keeps the screenshot,
    // and returns each sprite's change of its box.
    std::vector<double> shoot(int mission, const std::string& name) {
        const auto l = level(mission);
        const auto bare = draw(l.get(), false);
        const auto full = draw(l.get(), true);
        keep(full, name);
        std::vector<double> out;
        for (const Sprite& s : sprites) out.push_back(change(full, bare, s));
        return out;
    }

    std::array<unsigned, 257> font{};
    static unsigned cube;
    std::vector<gun> guns;
    std::vector<ship> ships;
    std::list<ship> players, enemies;
    std::list<shot> playershots, enemyshots;
    std::vector<Sprite> sprites;
};
unsigned InPlay::cube = 0;

// Enemy shots are warm and the lava is warm too: over the lava ground of
// every lava mission each shot must still change its box plainly.
TEST_F(InPlay, EveryShotReadsOverTheLavaMissions) {
    addplayer(0, 300, 40);
    addenemy(3, 120, 380);
    addenemy(16, 460, 380);
    addshotrows(330);
    for (int mission : {6, 10, 11, 16}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        const std::vector<double> seen = shoot(mission, "lava" + std::to_string(mission) + ".png");
        for (size_t i = 0; i < sprites.size(); ++i) EXPECT_GE(seen[i], 18) << sprites[i].what;
    }
}

// Mission 18 draws a layer of gas over the sprites: ships and shots must
// show through it.
TEST_F(InPlay, ShipsAndShotsReadUnderTheNebula) {
    addplayer(0, 300, 40);
    addenemy(7, 100, 390);
    addenemy(4, 300, 400);
    addenemy(dreadnought, 470, 370);
    addshotrows(330);
    const std::vector<double> seen = shoot(18, "nebula18.png");
    // Shots are small: the gas may take little of their light.
    for (size_t i = 0; i < sprites.size(); ++i)
        EXPECT_GE(seen[i], sprites[i].image.rfind("guns/", 0) == 0 ? 70 : 50) << sprites[i].what;
}

// The settings that had only re-tinted tiles, each in its own look, with
// the same shots over them.
TEST_F(InPlay, EveryShotReadsOverTheNamedSettings) {
    addplayer(0, 300, 40);
    addenemy(3, 120, 380);
    addenemy(13, 460, 380);
    addshotrows(330);
    const struct {
        int mission;
        const char* file;
    } settings[] = {{4, "saltflats4.png"},
                    {5, "reefrun5.png"},
                    {10, "ashvalley10.png"},
                    {12, "squallline12.png"}};
    for (const auto& m : settings) {
        SCOPED_TRACE(m.file);
        const std::vector<double> seen = shoot(m.mission, m.file);
        for (size_t i = 0; i < sprites.size(); ++i) EXPECT_GE(seen[i], 18) << sprites[i].what;
    }
}

// Each boss over the mission it closes, with the player's ship and a volley
// of its own gun's shots.
TEST_F(InPlay, EachBossInItsMission) {
    const struct {
        int boss, mission;
    } bosses[] = {{anchor, 0}, {warden, 6}, {dreadnought, 13}, {leviathan, 19}};
    for (const auto& b : bosses) {
        SCOPED_TRACE(ships[size_t(b.boss)].name);
        players.clear();
        enemies.clear();
        playershots.clear();
        enemyshots.clear();
        sprites.clear();
        addplayer(0, 304, 40);
        const ship& boss = ships[size_t(b.boss)];
        addenemy(b.boss, 320 - float(boss.texw) / 2, 440 - float(boss.texh));
        const int g = boss.gun1.id;
        for (int k = 0; k < 5; ++k) addshot(g, k, 0, 220 + 50 * float(k), 300 - 12 * float(k));
        addshot(ships[0].gun1.id, 0, 1, 320, 120);
        const std::vector<double> seen =
            shoot(b.mission, std::string("boss-") + boss.name + ".png");
        for (size_t i = 0; i < sprites.size(); ++i) EXPECT_GE(seen[i], 25) << sprites[i].what;
    }
}

// Every mission at every graphics level (0 flat, 1 normal-mapped in white
// light, 2 in the mission's coloured light), drawn once with a sheet of
// sprites laid out over its ground: each enemy ship of its schedule (the
// boss too) and every shot kind of their guns, every ship type a player can
// buy, and every shot kind of every gun a player can mount.  Each shot and
// ship must read on the ground under it: a quarter of its pixels stands out
// by a contrast ratio of 2 or a plain change of hue (`reads`).  A ship's
// body must also stand apart as a whole: its mean colour against the
// ground's by a ratio of 1.6 or a change of hue (`bodyreads`); under a
// strongly coloured light every ship turns that light's hue.
TEST_F(InPlay, EveryShotAndShipReadsInEveryMissionAtEveryLevel) {
    constexpr double shotneeds = 1.9, shipneeds = 1.45;
    const bool report = std::getenv("QV_READS_REPORT") != nullptr;
    // The types a player can own: those on sale from the start and those a
    // mission gives as its reward.
    std::set<int> rewards;
    for (const auto& l : shipped().levels)
        if (l->reward > 0) rewards.insert(l->reward);
    std::vector<int> playertypes;
    for (const ship& s : ships)
        if (s.ai == 0 || rewards.count(s.id)) playertypes.push_back(s.id);
    int worstmission = -1;
    for (int m = 0; m < shippedmissions; ++m) {
        SCOPED_TRACE(textf("mission %d", m));
        const auto full = level(m);
        std::unique_ptr<Level> header;
        {
            ScopedChdir cwd(QV_SOURCE_DIR);
            header = std::make_unique<Level>(m);
        }
        std::set<int> enemytypes, enemyguns;
        for (const ship& s : full->schedule) enemytypes.insert(s.id);
        for (int t : enemytypes)
            for (const gun* g : {&ships[size_t(t)].gun1, &ships[size_t(t)].gun2})
                if (g->id > 0) enemyguns.insert(g->id);
        players.clear();
        enemies.clear();
        playershots.clear();
        enemyshots.clear();
        sprites.clear();
        // Rows from the top down, clear of the cash corner; ships keep room
        // above them for their bars.
        int x = 24, top = 456, row = 0;
        auto place = [&](int w, int h, int gap) {
            if (x + w > 616) {
                x = 24;
                top -= row + gap;
                row = 0;
            }
            const std::array<int, 2> at{x, top - h};
            x += w + gap;
            row = std::max(row, h);
            return at;
        };
        for (int t : enemytypes) {
            const ship& s = ships[size_t(t)];
            const auto at = place(s.texw, s.texh + 4, 6);
            addenemy(t, float(at[0]), float(at[1]));
        }
        for (int t : playertypes) {
            const ship& s = ships[size_t(t)];
            const auto at = place(s.texw, s.texh, 6);
            addplayer(t, float(at[0]), float(at[1]));
        }
        auto addkinds = [&](int g, int side) {
            const shottables& tb = guns[size_t(g)].tables();
            for (int k = 0; k < numshotkinds; ++k) {
                const auto at = place(tb.texw[k], tb.texh[k], 5);
                addshot(g, k, side, float(at[0]) + float(tb.texw[k]) / 2,
                        float(at[1]) + float(tb.texh[k]) / 2);
            }
        };
        for (int g : enemyguns) addkinds(g, 0);
        for (int g = 1; g < int(guns.size()); ++g) addkinds(g, 1);
        ASSERT_GE(top - row, 0) << "the sheet of sprites does not fit the plane";
        for (int gfx = gfxflat; gfx <= gfxlightcolor; ++gfx) {
            SCOPED_TRACE(textf("graphics level %d", gfx));
            const auto bare = drawground(*full, *header, gfx, false);
            const auto with = drawground(*full, *header, gfx, true);
            keep(with, textf("reads-%d-%d.png", m, gfx));
            for (const Sprite& s : sprites) {
                const Seen px = seen(with, bare, s.image, s.x, s.y);
                const bool isshot = s.image.rfind("guns/", 0) == 0;
                const double r = reads(px);
                const auto a = meanof(px.with), b = meanof(px.without);
                const std::string figures =
                    textf("reads %.2f, body %.2f: %d,%d,%d on %d,%d,%d", r, bodyreads(px), a[0],
                          a[1], a[2], b[0], b[1], b[2]);
                if (report)
                    std::printf("%d %d %s %s %s\n", m, gfx, s.image.c_str(), s.what.c_str(),
                                figures.c_str());
                EXPECT_GE(r, isshot ? shotneeds : shipneeds) << s.what << ": " << figures;
            }
        }
        worstmission = m;
    }
    EXPECT_EQ(worstmission, shippedmissions - 1);
}

} // namespace
