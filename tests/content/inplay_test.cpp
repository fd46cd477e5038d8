// The shipped pictures in play: missions drawn by the game's own play screen
// with their real layers and light, ships and shots of the real catalogue on
// them.  Each scene is drawn once with its sprites and once without; a sprite
// reads where its box changes much between the two.  Every scene is also left
// as a screenshot under the build directory's "screens/" folder (or under
// QV_SHOTS_DIR when that is set), to be looked at.

#include "tests/content/shipped.h"

#include "base/numeric.h"

#include "base/textf.h"
#include "platform/gl.h"
#include "platform/image.h"
#include "shell/core/globals.h"
#include "shell/core/phases.h"
#include "shell/mission/gameplaydraw.h"
#include "shell/mission/gameplayhud.h"
#include "tests/content/framecopy.h"
#include "tests/content/framepacking.h"
#include "tests/content/placegrid.h"
#include "tests/content/standout.h"
#include "tests/content/worker.h"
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

// The frame as RGBA rows, bottom row first (the play plane's y runs up),
// read into `px`.
void readframe(std::vector<unsigned char>& px) {
    px.resize(640 * 480 * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
}
std::vector<unsigned char> frame() {
    std::vector<unsigned char> px;
    readframe(px);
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

struct Sprite {
    std::string what;
    std::string image; // its picture under data/
    int x, y, w, h;    // its box on the plane: lower-left corner and size
};

// The opaque pixels of a picture (alpha of half or more), each as its
// column and its row up from the bottom, as the plane's y runs; read once.
struct Mask {
    int w = 0, h = 0;
    std::vector<std::array<int, 2>> pixels;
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
        for (int r = 0; r < m.h; ++r)
            for (int c = 0; c < m.w; ++c)
                if (img->pixels[(size_t(r) * m.w + c) * 4 + 3] >= 128)
                    m.pixels.push_back({c, m.h - 1 - r});
    }
    return masks.emplace(image, std::move(m)).first->second;
}

// How plainly a sprite stands out: the difference between the frames drawn
// with and without it, the mean over red, green and blue (0..255) of each
// pixel its picture covers, at the upper quartile of those pixels.  The camera maps
// the plane one to one onto the window, rows bottom up.
double change(const std::vector<unsigned char>& with, const std::vector<unsigned char>& without,
              const Sprite& s) {
    std::vector<double> d;
    for (const auto& [c, up] : maskof(s.image).pixels) {
        const int row = s.y + up, col = s.x + c;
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
        const auto light = lightvector(*l);
        drawgameplay(0, 0, withsprites ? players : noships, withsprites ? enemies : noships,
                     withsprites ? playershots : noshots, withsprites ? enemyshots : noshots,
                     nullptr, nullptr, nullptr, l, false, 0, 0, cube, light.data(), gfxlightcolor,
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
        setgamedrawstate();
        const auto light = lightof(full);
        for (int layer = 0; layer < std::min(full.underlayers, 3); ++layer)
            full.draw(layer, cube, light.data(), gfx);
        drawsprites(full, header, gfx, withsprites);
        return frame();
    }

    // The same picture as drawground with the sprites, drawn over the bare
    // ground kept in `ground` instead of over its layers drawn again.  The
    // play screen leaves the state between drawing steps as it takes it, so
    // the state need not be set again after the ground was drawn.
    void drawover(const FrameCopy& ground, const Level& full, const Level& header, int gfx) {
        ground.restore();
        drawsprites(full, header, gfx, true);
    }

    // The mission's light as the play screen takes it.
    static std::array<float, 4> lightvector(const Level& l) {
        return {float(l.lightpos[0]), float(l.lightpos[1]), float(l.lightpos[2]), 0};
    }

    // The mission's light, with light 0 placed from it the way the frame loop
    // places it.
    static std::array<float, 4> lightof(const Level& full) {
        const auto light = lightvector(full);
        glPushMatrix();
        glLoadIdentity();
        glLightfv(GL_LIGHT0, GL_POSITION, light.data());
        glPopMatrix();
        return light;
    }

    // The play screen over what the back buffer holds, with the scene's
    // ships and shots or none.  The header holds the mission's light colour
    // and no tiles.
    void drawsprites(const Level& full, const Level& header, int gfx, bool withsprites) {
        static const std::list<ship> noships;
        static const std::list<shot> noshots;
        const auto light = lightvector(full);
        drawgameplay(0, 0, withsprites ? players : noships, withsprites ? enemies : noships,
                     withsprites ? playershots : noshots, withsprites ? enemyshots : noshots,
                     nullptr, nullptr, nullptr, &header, false, 0, 0, cube, light.data(), gfx,
                     font.data());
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

// The settings with grounds of their own (salt crust, turquoise shallows
// over coral, grey ash, a storm sea under squalls): the same shots must
// change their boxes plainly over each of them.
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

// Where the pictures fly.  A mission's ships and shots are measured over its
// ground at every place of a grid that covers the whole range where each
// can be: an enemy ship or a shot anywhere on the plane, a player's ship
// anywhere its ship may reach (its lowest to its highest x and y), under the
// mission's own light, at each graphics level (0 flat, 1 normal-mapped in
// white light, 2 in the mission's coloured light).  A light that stands high
// at the top of the field lights a ship at the bottom at a low angle, and a
// picture may read well in one place and poorly in another.
//
// The grid: a ship's places stand one picture apart across and up, with a
// clear pixel between (and the bars over an enemy), so that one frame holds
// them all and every pixel of its range lies under one of its places; a
// shot's stand shotspacing (32) units apart, each kind of a gun and side
// starting at its own corner of the grid's cell (the kinds laid on shelves
// in cells of that size, each further cell moved along the diagonal; see
// addshots), so that a gun's kinds, which share a look, together sample
// that look every few units.  QV_INPLAY_SHIFT="dx dy" moves every place by
// that many units across and up, wrapping round within its range; the test
// must pass at any shift.
//
// Why that is enough: a picture's figure changes from place to place with
// the ground under it, but its worst place on the grid is within a few per
// cent of its worst place anywhere.  Scans of every second unit of the whole
// field, for the ships and shots nearest their bars, found no place more
// than about 7 per cent under the grid's worst, and the pictures are drawn
// so that their worst places anywhere clear the bars: a ship by its outline
// and lit plates, a shot by light and dark pixels interleaved, so that no
// seam, star or edge of the ground can hide all of either.  A picture that
// reads only at lucky places fails at some shift.
//
// Where a picture lands is a fixed function of the picture, the grid and
// the shift, never of what else is drawn: the places are laid out on as
// many frames as it takes, no two pictures on a frame within a clear pixel
// of each other (and of the bars over an enemy), and
// APictureDrawsTheSameAloneAsAmongOthers checks that a picture's pixels are
// the same drawn alone.  Each frame lays the ground, drawn once, back with
// one blit and draws its pictures through the game's own play screen; the
// measuring of one frame runs on a thread of its own while the next is
// drawn.
constexpr int shotspacing = 32;

enum class Role { player, enemy, shot };

// One picture that flies: a ship's level flight or banking, or a shot's kind
// of one side, with the range of its lower-left corner and its grid.
struct Flyer {
    Role role;
    int type;  // ship type, or gun
    int frame; // a ship's picture (0 level, 1 banking left, 2 banking right); a shot's kind
    int side;  // a shot's side: 0 an enemy's, 1 a player's
    int w, h;
    std::string image, what;
    const Mask* mask;
    Span xs, ys;                // where its lower-left corner may be
    int stepx = 0, stepy = 0;   // the grid's spacing
    int phasex = 0, phasey = 0; // where its grid starts from the low corner of its range
    bool isship() const { return role != Role::shot; }
    // What it takes of a frame drawn at (x, y): its box, the bars an enemy
    // carries up to three units over its box (as wide as a full bar when
    // the ship is narrower), and a clear pixel round both.
    Footprint at(int x, int y) const {
        const bool bars = role == Role::enemy;
        return {x - 1, y - 1, x + (bars ? std::max(w, enemybarlength) : w) + 1,
                y + h + (bars ? 3 : 0) + 1};
    }
};

// Where a picture is drawn: its lower-left corner.
struct Place {
    size_t flyer;
    int x, y;
};

// What a picture drawn at (x, y) shows: how many of its pixels show, how
// plainly they read, and their mean relative luminance and the ground's
// under them.  A place is judged where half the picture or more lies on
// the plane (a player's ship at the end of its reach keeps more than half
// of itself on it; a sliver of a picture in a corner is not what the player
// reads) and no cash figure covers any of it: the figure drawn over a
// picture, not what is left of the picture, is what the player sees there.
struct Seen {
    int shown = 0, pixels = 0;
    bool covered = false; // a cash figure covers part of it
    double reads = 0, light = 0, groundlight = 0;
    bool judged() const { return shown > 0 && 2 * shown >= pixels && !covered; }
};

// What one mission's flights read: every place at each graphics level.
struct Flights {
    std::vector<Flyer> flyers;
    std::vector<Place> places;
    std::array<std::vector<Seen>, 3> seen; // by graphics level, then place
};

// The two cash figures (0 each) that the play screen draws over everything
// at the top corners, a 16-unit glyph each: the pixels under them show the
// figures, not whatever flies there.
bool undercashfigures(int col, int row) {
    return row >= 464 && ((col >= 16 && col < 32) || (col >= 608 && col < 624));
}

// How plainly a picture drawn at (x, y) reads: the standout of each of its
// pixels over the ground under it (the frame drawn without it), at the upper
// quartile: a quarter of the picture (a shot's bright core or its dark rim,
// a ship's lit plates or its outline) stands out at least this much.  Only
// the pixels that show count: those on the plane and not under a cash
// figure.  `scratch` is working room.
Seen seenat(const std::vector<unsigned char>& with, const std::vector<Tone>& ground, const Mask& m,
            int x, int y, std::vector<double>& scratch) {
    Seen out;
    scratch.clear();
    for (const auto& [c, up] : m.pixels) {
        const int row = y + up, col = x + c;
        if (row < 0 || row >= 480 || col < 0 || col >= 640) continue;
        if (undercashfigures(col, row)) {
            out.covered = true;
            continue;
        }
        const size_t i = size_t(row) * 640 + col;
        const Tone t = toneof(&with[i * 4]);
        scratch.push_back(standout(t, ground[i]));
        out.light += t.luminance;
        out.groundlight += ground[i].luminance;
    }
    out.shown = int(scratch.size());
    out.pixels = int(m.pixels.size());
    if (scratch.empty()) return out;
    out.light /= double(scratch.size());
    out.groundlight /= double(scratch.size());
    const auto quartile = scratch.begin() + ptrdiff_t(scratch.size() * 3 / 4);
    std::nth_element(scratch.begin(), quartile, scratch.end());
    out.reads = *quartile;
    return out;
}

std::vector<Tone> tonesof(const std::vector<unsigned char>& frame) {
    std::vector<Tone> out(frame.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) out[i] = toneof(&frame[i * 4]);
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
    // every shot kind of every gun a player can mount; with their places on
    // the grid, moved by the shift.
    Flights plan(const Level& full, GridShift shift) const {
        Flights f;
        std::set<int> enemytypes, enemyguns;
        for (const ship& s : full.schedule) enemytypes.insert(s.id);
        for (int t : enemytypes)
            for (const gun* g : {&ships[size_t(t)].gun1, &ships[size_t(t)].gun2})
                if (g->id > 0) enemyguns.insert(g->id);
        auto addship = [&](int t, Role role) {
            const ship& s = ships[size_t(t)];
            // A player's ship reaches from its lowest to its highest corner,
            // drawn at the whole units under it; an enemy's is measured
            // wholly on the plane.
            const Span xs = role == Role::player ? Span{truncint(s.minx), truncint(s.maxx)}
                                                 : Span{0, 640 - s.texw};
            const Span ys = role == Role::player ? Span{truncint(s.miny), truncint(s.maxy)}
                                                 : Span{0, 480 - s.texh};
            for (int k = 0; k < 3; ++k) {
                const std::string image =
                    textf("ships/%d/%d.png", t, (role == Role::enemy ? 3 : 0) + k);
                f.flyers.push_back({role, t, k, role == Role::player ? 1 : 0, s.texw, s.texh, image,
                                    textf("%s (%s, %s)", s.name,
                                          role == Role::enemy ? "enemy" : "player", framenames[k]),
                                    &maskof(image), xs, ys});
                Flyer& fl = f.flyers.back();
                const Footprint box = fl.at(0, 0);
                fl.stepx = box.x1 - box.x0;
                fl.stepy = box.y1 - box.y0;
            }
        };
        for (int t : enemytypes) addship(t, Role::enemy);
        for (int t : playertypes()) addship(t, Role::player);
        // The kinds of one gun and side are laid on shelves in cells of the
        // shots' grid, and each kind's grid starts at its corner there; the
        // kinds of cell c of n (from 0) start c * shotspacing / (n + 1) units
        // further across and up, wrapping within the cell, so that the cells
        // interleave along its diagonal rather than coincide (cells half a
        // cell apart would line up shelves half a cell high).
        auto addshots = [&](int g, int side) {
            const shottables& tb = guns[size_t(g)].tables();
            const size_t first = f.flyers.size();
            std::vector<Footprint> boxes;
            for (int k = 0; k < numshotkinds; ++k) {
                const std::string image = textf("guns/%d/%d.png", g, side ? k : 10 + k);
                f.flyers.push_back({Role::shot, g, k, side, tb.texw[k], tb.texh[k], image,
                                    textf("%s %s shot kind %d", guns[size_t(g)].name,
                                          side ? "player" : "enemy", k),
                                    &maskof(image), Span{0, 640 - tb.texw[k]},
                                    Span{0, 480 - tb.texh[k]}, shotspacing, shotspacing});
                boxes.push_back(f.flyers.back().at(0, 0));
            }
            const std::vector<Corner> corners = shelves(boxes, shotspacing);
            int cells = 0;
            for (const Corner& c : corners) cells = std::max(cells, c.cell + 1);
            std::set<std::array<int, 2>> starts;
            for (size_t k = 0; k < corners.size(); ++k) {
                const int along = corners[k].cell * shotspacing / (cells + 1);
                Flyer& fl = f.flyers[first + k];
                fl.phasex = (corners[k].x + along) % shotspacing;
                fl.phasey = (corners[k].y + along) % shotspacing;
                starts.insert({fl.phasex, fl.phasey});
            }
            EXPECT_EQ(starts.size(), corners.size())
                << guns[size_t(g)].name << (side ? " player" : " enemy")
                << " shots: two kinds start at one corner of the cell";
        };
        for (int g : enemyguns) addshots(g, 0);
        for (int g = 1; g < int(guns.size()); ++g) addshots(g, 1);
        for (size_t i = 0; i < f.flyers.size(); ++i) {
            const Flyer& fl = f.flyers[i];
            for (int y : gridalong(fl.ys, fl.stepy, fl.phasey + shift.dy))
                for (int x : gridalong(fl.xs, fl.stepx, fl.phasex + shift.dx))
                    f.places.push_back({i, x, y});
        }
        return f;
    }

    // Lays the places out on frames, the biggest pictures first: the places
    // of each frame.
    static std::vector<std::vector<size_t>> pack(const Flights& f) {
        std::vector<size_t> order(f.places.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        auto area = [&](size_t i) {
            const Flyer& fl = f.flyers[f.places[i].flyer];
            return fl.isship() ? fl.w * fl.h : 0;
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return area(a) > area(b); });
        FramePacker packer;
        std::vector<std::vector<size_t>> out;
        for (size_t i : order) {
            const Place& p = f.places[i];
            const size_t k = packer.take(f.flyers[p.flyer].at(p.x, p.y));
            if (k == out.size()) out.emplace_back();
            out[k].push_back(i);
        }
        for (auto& onframe : out) std::sort(onframe.begin(), onframe.end());
        return out;
    }

    // A mission's level a little way in, its header (its light and no
    // tiles), and its flyers' places on the grid laid out on frames.
    struct Planned {
        std::unique_ptr<Level> full, header;
        Flights flights;
        std::vector<std::vector<size_t>> frames;
    };
    Planned planned(int mission) {
        Planned p;
        p.full = level(mission);
        {
            ScopedChdir cwd(QV_SOURCE_DIR);
            p.header = std::make_unique<Level>(mission);
        }
        p.flights = plan(*p.full, gridshift());
        p.frames = pack(p.flights);
        return p;
    }

    Flights fly(int mission) {
        Planned planning = planned(mission);
        const Level &full = *planning.full, &header = *planning.header;
        Flights& f = planning.flights;
        const auto& frames = planning.frames;
        FrameCopy ground;
        // Each frame is measured on one of two threads while the next ones
        // are drawn, from a buffer of its own.
        std::array<Worker, 2> measuring;
        std::array<std::vector<unsigned char>, 2> with;
        for (int gfx = gfxflat; gfx <= gfxlightcolor; ++gfx) {
            std::vector<Seen>& seen = f.seen[size_t(gfx)];
            seen.assign(f.places.size(), Seen{});
            clearscene();
            const std::vector<Tone> tones = tonesof(drawground(full, header, gfx, false));
            ground.keep();
            for (size_t k = 0; k < frames.size(); ++k) {
                clearscene();
                for (size_t i : frames[k]) place(f.flyers[f.places[i].flyer], f.places[i]);
                drawover(ground, full, header, gfx);
                const size_t slot = k % 2;
                measuring[slot].wait();
                readframe(with[slot]);
                if (k == 0) keep(with[slot], textf("flights-%d-%d.png", mission, gfx));
                measuring[slot].give([&f, &seen, &tones, &onframe = frames[k], &px = with[slot]] {
                    std::vector<double> scratch;
                    for (size_t i : onframe) {
                        const Place& p = f.places[i];
                        seen[i] = seenat(px, tones, *f.flyers[p.flyer].mask, p.x, p.y, scratch);
                    }
                });
            }
            for (Worker& w : measuring) w.wait();
        }
        return std::move(f);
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

// The pixels of the box of a picture drawn at (x, y), w x h, that differ
// between two frames; only those on the plane.
int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int x,
              int y, int w, int h) {
    int out = 0;
    for (int row = std::max(y, 0); row < std::min(y + h, 480); ++row)
        for (int col = std::max(x, 0); col < std::min(x + w, 640); ++col) {
            const size_t i = (size_t(row) * 640 + col) * 4;
            out += !std::equal(&a[i], &a[i] + 3, &b[i]);
        }
    return out;
}

// The worst place of each flyer of a mission at a graphics level.
struct Worst {
    double reads = 1e9;
    int x = 0, y = 0;
};
std::vector<Worst> worstof(const Flights& f, int gfx) {
    std::vector<Worst> out(f.flyers.size());
    for (size_t i = 0; i < f.places.size(); ++i) {
        const Place& p = f.places[i];
        const Seen& s = f.seen[size_t(gfx)][i];
        if (s.judged() && s.reads < out[p.flyer].reads) out[p.flyer] = {s.reads, p.x, p.y};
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
// one line each: mission, level, the place's x and y, picture, what it is,
// how it reads, its mean luminance and its ground's, how many of its pixels
// show and whether it is judged; and the worst enemy ship, player ship,
// enemy shot and player shot of each mission and level to the output.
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
                std::fprintf(out, "%zu\t%d\t%d\t%d\t%s\t%s\t%.3f\t%.4f\t%.4f\t%d\t%s\n", m, gfx,
                             p.x, p.y, f.image.c_str(), f.what.c_str(), s.reads, s.light,
                             s.groundlight, s.shown, s.judged() ? "judged" : "not judged");
            }
    std::fclose(out);
    const char* groups[4] = {"enemy ships", "player ships", "enemy shots", "player shots"};
    for (size_t m = 0; m < all.size(); ++m)
        for (int gfx = 0; gfx < 3; ++gfx) {
            const auto worst = worstof(all[m], gfx);
            for (int g = 0; g < 4; ++g) {
                std::optional<size_t> which;
                for (size_t i = 0; i < worst.size(); ++i) {
                    const Flyer& f = all[m].flyers[i];
                    const int group = f.role == Role::enemy    ? 0
                                      : f.role == Role::player ? 1
                                                               : 2 + f.side;
                    if (group == g && (!which || worst[i].reads < worst[*which].reads)) which = i;
                }
                if (which)
                    std::printf("mission %zu level %d %s: %.2f %s at %d,%d\n", m, gfx, groups[g],
                                worst[*which].reads, all[m].flyers[*which].what.c_str(),
                                worst[*which].x, worst[*which].y);
            }
        }
}

// Where a picture lands never depends on what else is drawn, nor does what
// it shows.  In the last mission (the biggest ships) at every level, the
// frames that hold the most ships and the most shots, drawn over the kept
// ground, are the frames drawn over the mission's layers; and pictures of
// them (every one whose box reaches past the plane's edge, and others spread
// over the frame) drawn alone show the same pixels in their boxes as among
// the others.
TEST_F(Flying, APictureDrawsTheSameAloneAsAmongOthers) {
    constexpr int sampled = 40;
    const Planned planning = planned(leviathan);
    const Level &full = *planning.full, &header = *planning.header;
    const Flights& f = planning.flights;
    const auto& frames = planning.frames;
    auto most = [&](bool ships) {
        size_t best = 0, count = 0;
        for (size_t k = 0; k < frames.size(); ++k) {
            const size_t n =
                size_t(std::count_if(frames[k].begin(), frames[k].end(), [&](size_t i) {
                    return f.flyers[f.places[i].flyer].isship() == ships;
                }));
            if (n > count) {
                best = k;
                count = n;
            }
        }
        return best;
    };
    FrameCopy ground;
    for (int gfx = gfxflat; gfx <= gfxlightcolor; ++gfx) {
        SCOPED_TRACE("level " + std::to_string(gfx));
        clearscene();
        drawground(full, header, gfx, false);
        ground.keep();
        for (size_t k : {most(true), most(false)}) {
            const std::vector<size_t>& onframe = frames[k];
            clearscene();
            for (size_t i : onframe) place(f.flyers[f.places[i].flyer], f.places[i]);
            drawover(ground, full, header, gfx);
            const auto with = frame();
            ASSERT_TRUE(with == drawground(full, header, gfx, true)) << "frame " << k;
            for (size_t n = 0; n < onframe.size(); ++n) {
                const Place& p = f.places[onframe[n]];
                const Flyer& fl = f.flyers[p.flyer];
                const bool edge = p.x < 0 || p.y < 0 || p.x + fl.w > 640 || p.y + fl.h > 480;
                if (!edge && n % std::max<size_t>(onframe.size() / sampled, 1) != 0) continue;
                clearscene();
                place(fl, p);
                drawover(ground, full, header, gfx);
                EXPECT_EQ(differing(frame(), with, p.x, p.y, fl.w, fl.h), 0)
                    << fl.what << " at " << p.x << "," << p.y << " on frame " << k;
            }
        }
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
