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
#include <cstdlib>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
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

struct Sprite {
    std::string what;
    std::string image; // its picture under data/
    int x, y, w, h;    // its box on the plane: lower-left corner and size
};

// The opaque pixels of a picture (alpha of half or more), rows top first,
// read once.
struct Mask {
    int w = 0, h = 0;
    std::vector<bool> solid;
};
const Mask& maskof(const std::string& image) {
    static std::map<std::string, Mask> masks;
    auto it = masks.find(image);
    if (it != masks.end()) return it->second;
    Mask m;
    const auto img = gfx::read_image(datapath(image));
    EXPECT_NE(img, nullptr) << image;
    if (img) {
        m.w = img->width;
        m.h = img->height;
        for (int i = 0; i < m.w * m.h; ++i)
            m.solid.push_back(img->pixels[size_t(i) * 4 + 3] >= 128);
    }
    return masks.emplace(image, std::move(m)).first->second;
}

// How plainly a sprite stands out: the difference between the frames drawn
// with and without it, the mean over red, green and blue (0..255) of each
// pixel its picture covers, at the median of those pixels.  The camera maps
// the plane one to one onto the window, rows bottom up.
double change(const std::vector<unsigned char>& with, const std::vector<unsigned char>& without,
              const Sprite& s) {
    const Mask& m = maskof(s.image);
    std::vector<double> d;
    for (int r = 0; r < m.h; ++r)
        for (int c = 0; c < m.w; ++c) {
            const int row = s.y + m.h - 1 - r, col = s.x + c;
            if (!m.solid[size_t(r) * m.w + c]) continue;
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

    // No ship, shot or sprite in the scene.
    void clearscene() {
        players.clear();
        enemies.clear();
        playershots.clear();
        enemyshots.clear();
        sprites.clear();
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
        clearscene();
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

// Where the pictures fly.  A mission's ships and shots are laid out over its
// ground at many places, each at the place it would pass in play: the
// players' ships across the bottom quarter of the plane (where they are
// launched and where they stay to dodge), the enemies' ships and every shot
// across its whole height; several heights and across the width, under the
// mission's own light, at each graphics level (0 flat, 1 normal-mapped in
// white light, 2 in the mission's coloured light).  A light that stands high
// at the top of the field lights a ship at the bottom at a low angle, and a
// picture may read well in one place and poorly in another.
enum class Role { player, enemy, shot };

// One picture that flies: a ship's level flight or banking, or a shot's kind
// of one side.
struct Flyer {
    Role role;
    int type;  // ship type, or gun
    int frame; // a ship's picture (0 level, 1 banking left, 2 banking right); a shot's kind
    int side;  // a shot's side: 0 an enemy's, 1 a player's
    int w, h;
    std::string image, what;
    bool isship() const { return role != Role::shot; }
};

// Where a picture is seen: its lower-left corner at height y, somewhere
// from x0 to x1 across (the packing below finds room), on one frame.
struct Place {
    size_t flyer;
    int x0, x1, y;
    int x = 0;        // where it found room
    size_t frame = 0; // on which frame
};

// What a picture drawn at (x, y) shows: how plainly it reads, and the mean
// relative luminance of its pixels and of the ground under them.
struct Seen {
    double reads = 0, light = 0, groundlight = 0;
};

// What one mission's flights read: every place at each graphics level.
struct Flights {
    std::vector<Flyer> flyers;
    std::vector<Place> places;
    size_t frames = 0;
    std::array<std::vector<Seen>, 3> seen; // by graphics level, then place
};

// n heights from lo to hi, evenly apart.
std::vector<int> heights(int lo, int hi, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(n > 1 ? lo + (std::max(hi, lo) - lo) * i / (n - 1) : lo);
    return out;
}

// Which pixels of a frame the pictures laid out on it take.
struct Taken {
    std::vector<unsigned char> px = std::vector<unsigned char>(640 * 480, 0);
    // The first column at or after x from which a w x h box at height y is
    // clear, or none when there is none up to x1.
    std::optional<int> room(int x, int x1, int y, int w, int h) const {
        while (x <= x1) {
            int blocked = -1;
            for (int r = std::max(y, 0); r < std::min(y + h, 480); ++r)
                for (int c = std::min(x + w, 640) - 1; c >= std::max(x, 0) && c > blocked; --c)
                    if (px[size_t(r) * 640 + c]) blocked = c;
            if (blocked < 0) return x;
            x = blocked + 1;
        }
        return std::nullopt;
    }
    void take(int x, int y, int w, int h) {
        for (int r = std::max(y, 0); r < std::min(y + h, 480); ++r)
            for (int c = std::max(x, 0); c < std::min(x + w, 640); ++c) px[size_t(r) * 640 + c] = 1;
    }
};

// Lays the places out on as few frames as hold them, no picture touching
// another (an enemy keeps room above it for its bars); big pictures first.
// Returns the number of frames.
size_t packframes(const std::vector<Flyer>& flyers, std::vector<Place>& places) {
    std::vector<size_t> order(places.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto area = [&](size_t i) {
        const Flyer& f = flyers[places[i].flyer];
        return f.w * f.h;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return area(a) > area(b); });
    std::vector<Taken> frames;
    for (size_t i : order) {
        Place& p = places[i];
        const Flyer& f = flyers[p.flyer];
        // The box with a clear pixel around it, and the bars above an enemy.
        const int w = f.w + 2, h = f.h + (f.role == Role::enemy ? 5 : 2);
        for (p.frame = 0;; ++p.frame) {
            if (p.frame == frames.size()) frames.emplace_back();
            const auto x = frames[p.frame].room(p.x0 - 1, p.x1 - 1, p.y - 1, w, h);
            if (x) {
                frames[p.frame].take(*x, p.y - 1, w, h);
                p.x = *x + 1;
                break;
            }
        }
    }
    return frames.size();
}

// How plainly a picture reads: the standout of each of its
// pixels over the ground under it (the frame drawn without it), at the upper
// quartile: a quarter of the picture (a shot's bright core or its dark rim,
// a ship's lit plates or its outline) stands out at least this much.
Seen seenat(const std::vector<unsigned char>& with, const std::vector<unsigned char>& without,
            const Mask& m, int x, int y) {
    Seen out;
    std::vector<double> v;
    for (int r = 0; r < m.h; ++r)
        for (int c = 0; c < m.w; ++c) {
            const int row = y + m.h - 1 - r, col = x + c;
            if (!m.solid[size_t(r) * m.w + c] || row < 0 || row >= 480 || col < 0 || col >= 640)
                continue;
            const size_t i = (size_t(row) * 640 + col) * 4;
            v.push_back(standout(&with[i], &without[i]));
            out.light += luminance(&with[i]);
            out.groundlight += luminance(&without[i]);
        }
    if (v.empty()) return out;
    out.light /= double(v.size());
    out.groundlight /= double(v.size());
    std::nth_element(v.begin(), v.begin() + ptrdiff_t(v.size() * 3 / 4), v.end());
    out.reads = v[v.size() * 3 / 4];
    return out;
}

const char* framenames[3] = {"level", "banking left", "banking right"};

class Flying : public InPlay {
  protected:
    // Every mission's flights, measured once for all the cases below.
    const std::vector<Flights>& flights() {
        static std::vector<Flights> all;
        if (all.empty())
            for (int m = 0; m < shippedmissions; ++m) all.push_back(fly(m));
        return all;
    }

    // The types a player can own: those on sale from the start and those a
    // mission gives as its reward.
    std::vector<int> playertypes() const {
        std::set<int> rewards;
        for (const auto& l : shipped().levels)
            if (l->reward > 0) rewards.insert(l->reward);
        std::vector<int> out;
        for (const ship& s : ships)
            if (s.ai == 0 || rewards.count(s.id)) out.push_back(s.id);
        return out;
    }

    // A mission's flyers: each enemy ship of its schedule (the boss too) and
    // every shot kind of their guns, every ship type a player can own and
    // every shot kind of every gun a player can mount; with their places.
    Flights plan(const Level& full) const {
        Flights f;
        std::set<int> enemytypes, enemyguns;
        for (const ship& s : full.schedule) enemytypes.insert(s.id);
        for (int t : enemytypes)
            for (const gun* g : {&ships[size_t(t)].gun1, &ships[size_t(t)].gun2})
                if (g->id > 0) enemyguns.insert(g->id);
        auto addship = [&](int t, Role role) {
            const ship& s = ships[size_t(t)];
            for (int k = 0; k < 3; ++k)
                f.flyers.push_back(
                    {role, t, k, role == Role::player ? 1 : 0, s.texw, s.texh,
                     textf("ships/%d/%d.png", t, (role == Role::enemy ? 3 : 0) + k),
                     textf("%s (%s, %s)", s.name, role == Role::enemy ? "enemy" : "player",
                           framenames[k])});
        };
        for (int t : enemytypes) addship(t, Role::enemy);
        for (int t : playertypes()) addship(t, Role::player);
        auto addshots = [&](int g, int side) {
            const shottables& tb = guns[size_t(g)].tables();
            for (int k = 0; k < numshotkinds; ++k)
                f.flyers.push_back({Role::shot, g, k, side, tb.texw[k], tb.texh[k],
                                    textf("guns/%d/%d.png", g, side ? k : 10 + k),
                                    textf("%s %s shot kind %d", guns[size_t(g)].name,
                                          side ? "player" : "enemy", k)});
        };
        for (int g : enemyguns) addshots(g, 0);
        for (int g = 1; g < int(guns.size()); ++g) addshots(g, 1);
        // Across the width in four columns, at several heights: the
        // players' ships in the bottom quarter, clear of the cash corner at
        // the top.
        constexpr int bottomquarter = 120, top = 460, columns = 4;
        for (size_t i = 0; i < f.flyers.size(); ++i) {
            const Flyer& fl = f.flyers[i];
            int lo = 0, hi = 640;
            std::vector<int> ys;
            if (fl.role == Role::player) {
                const ship& s = ships[size_t(fl.type)];
                lo = int(s.minx);
                hi = int(s.maxx) + fl.w;
                ys = heights(0, bottomquarter - fl.h, 3);
            } else {
                ys = heights(0, top - fl.h - (fl.role == Role::enemy ? 4 : 0),
                             fl.role == Role::enemy ? 5 : 4);
            }
            for (int c = 0; c < columns; ++c) {
                const int x0 = lo + (hi - lo) * c / columns,
                          x1 = lo + (hi - lo) * (c + 1) / columns;
                for (int y : ys) f.places.push_back({i, x0, std::max(x0, x1 - fl.w), y});
            }
        }
        return f;
    }

    Flights fly(int mission) {
        const auto full = level(mission);
        std::unique_ptr<Level> header;
        {
            ScopedChdir cwd(QV_SOURCE_DIR);
            header = std::make_unique<Level>(mission);
        }
        Flights f = plan(*full);
        f.frames = packframes(f.flyers, f.places);
        for (int gfx = gfxflat; gfx <= gfxlightcolor; ++gfx) {
            std::vector<Seen>& seen = f.seen[size_t(gfx)];
            seen.assign(f.places.size(), Seen{});
            clearscene();
            const auto bare = drawground(*full, *header, gfx, false);
            for (size_t k = 0; k < f.frames; ++k) {
                clearscene();
                for (const Place& p : f.places)
                    if (p.frame == k) place(f.flyers[p.flyer], p);
                const auto with = drawground(*full, *header, gfx, true);
                for (size_t i = 0; i < f.places.size(); ++i) {
                    const Place& p = f.places[i];
                    if (p.frame == k)
                        seen[i] = seenat(with, bare, maskof(f.flyers[p.flyer].image), p.x, p.y);
                }
                if (k == 0) keep(with, textf("flights-%d-%d.png", mission, gfx));
            }
        }
        return f;
    }

    void place(const Flyer& f, const Place& p) {
        if (f.role == Role::shot) {
            shot t(float(p.x) + float(f.w) / 2, float(p.y) + float(f.h) / 2, &guns[size_t(f.type)],
                   f.frame, f.side);
            t.x = float(p.x);
            t.y = float(p.y);
            (f.side ? playershots : enemyshots).push_back(t);
            return;
        }
        ship s = ships[size_t(f.type)];
        s.x = float(p.x);
        s.y = float(p.y);
        s.ax = f.frame == 1 ? -1.0f : f.frame == 2 ? 1.0f : 0.0f;
        s.player = f.role == Role::player ? 1 : 0;
        (f.role == Role::player ? players : enemies).push_back(s);
    }
};

// The worst place of each flyer of a mission at a graphics level.
struct Worst {
    double reads = 1e9;
    int x = 0, y = 0;
};
std::vector<Worst> worstof(const Flights& f, int gfx) {
    std::vector<Worst> out(f.flyers.size());
    for (size_t i = 0; i < f.places.size(); ++i) {
        const Place& p = f.places[i];
        const double r = f.seen[size_t(gfx)][i].reads;
        if (r < out[p.flyer].reads) out[p.flyer] = {r, p.x, p.y};
    }
    return out;
}

// Every ship (or every shot) of every mission reads at `needs` or more at its
// worst place, at every graphics level.
void expecteveryplacereads(const std::vector<Flights>& all, bool ships, double needs) {
    for (size_t m = 0; m < all.size(); ++m)
        for (int gfx = gfxflat; gfx <= gfxlightcolor; ++gfx) {
            const auto worst = worstof(all[m], gfx);
            for (size_t i = 0; i < worst.size(); ++i)
                if (all[m].flyers[i].isship() == ships) {
                    EXPECT_GE(worst[i].reads, needs)
                        << "mission " << m << " level " << gfx << ": " << all[m].flyers[i].what
                        << " at " << worst[i].x << "," << worst[i].y;
                }
        }
}

// With QV_READS_REPORT set, every place's figure goes to the file it names,
// and the worst ship and shot of each mission and level to the output.
void report(const std::vector<Flights>& all) {
    const char* file = std::getenv("QV_READS_REPORT");
    if (!file || !*file) return;
    std::FILE* out = std::fopen(file, "w");
    ASSERT_NE(out, nullptr) << file;
    for (size_t m = 0; m < all.size(); ++m)
        for (int gfx = 0; gfx < 3; ++gfx)
            for (size_t i = 0; i < all[m].places.size(); ++i) {
                const Place& p = all[m].places[i];
                const Flyer& f = all[m].flyers[p.flyer];
                const Seen& s = all[m].seen[size_t(gfx)][i];
                std::fprintf(out, "%zu\t%d\t%d\t%d\t%s\t%s\t%.3f\t%.4f\t%.4f\n", m, gfx, p.x, p.y,
                             f.image.c_str(), f.what.c_str(), s.reads, s.light, s.groundlight);
            }
    std::fclose(out);
    for (size_t m = 0; m < all.size(); ++m)
        for (int gfx = 0; gfx < 3; ++gfx) {
            const auto worst = worstof(all[m], gfx);
            size_t enemy = 0, player = 0, shotflyer = 0;
            double e = 1e9, pl = 1e9, sh = 1e9;
            for (size_t i = 0; i < worst.size(); ++i) {
                const Role r = all[m].flyers[i].role;
                double& best = r == Role::enemy ? e : r == Role::player ? pl : sh;
                size_t& which = r == Role::enemy ? enemy : r == Role::player ? player : shotflyer;
                if (worst[i].reads < best) {
                    best = worst[i].reads;
                    which = i;
                }
            }
            std::printf("mission %zu level %d: enemy ship %.2f %s; player ship %.2f %s; shot "
                        "%.2f %s\n",
                        m, gfx, e, all[m].flyers[enemy].what.c_str(), pl,
                        all[m].flyers[player].what.c_str(), sh,
                        all[m].flyers[shotflyer].what.c_str());
        }
}

// Every ship reads over its ground wherever it flies, at every level: a
// quarter of its pixels stands out by a contrast ratio of 1.45 or by a plain
// change of hue (`reads`).
TEST_F(Flying, EveryShipReadsWhereItFliesAtEveryLevel) {
    constexpr double shipneeds = 1.45;
    report(flights());
    expecteveryplacereads(flights(), true, shipneeds);
}

// Lit ships read as well as flat ones: the light of the top levels must not
// take more from a ship than from its ground.  Each ship's worst place at
// levels 1 and 2 against its worst place at the flat level, up to a ratio
// of 2, where a ship reads plainly: the lit levels dim the whole scene (the
// ground keeps about five sixths of its flat light at level 1 and two
// thirds at level 2) and every ratio falls with the light, so a ship that
// reads far better than plainly flat may lose some of that lit.
TEST_F(Flying, LitShipsReadAsWellAsFlatOnes) {
    constexpr double plainly = 2;
    const auto& all = flights();
    for (size_t m = 0; m < all.size(); ++m) {
        const auto flat = worstof(all[m], gfxflat);
        for (int gfx = gfxbumptiles; gfx <= gfxlightcolor; ++gfx) {
            const auto lit = worstof(all[m], gfx);
            for (size_t i = 0; i < lit.size(); ++i)
                if (all[m].flyers[i].isship()) {
                    EXPECT_GE(lit[i].reads, std::min(flat[i].reads, plainly))
                        << "mission " << m << " level " << gfx << ": " << all[m].flyers[i].what
                        << " at " << lit[i].x << "," << lit[i].y;
                }
        }
    }
}

// Every shot reads on the open ground wherever it flies, at every level: a
// quarter of its pixels stands out by a contrast ratio of 1.9 or a plain
// change of hue.  A shot is small and fast, and the player must see the
// enemies' ones coming.
TEST_F(Flying, EveryShotReadsWhereItFliesAtEveryLevel) {
    constexpr double shotneeds = 1.9;
    expecteveryplacereads(flights(), false, shotneeds);
}

} // namespace
