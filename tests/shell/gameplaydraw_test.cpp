// The play screen drawn under the game's camera and read back from the frame
// buffer: the order of layers, shots, ships and particles, the sprites'
// placement and images, the enemy bars, the HUD columns, the cash corner and
// marker, the texts by phase and time, the side masks, and the fall-back to
// the graphics level the context can draw.

#include "shell/mission/gameplaydraw.h"

#include "base/textf.h"
#include "shell/core/globals.h"
#include "shell/core/phases.h"
#include "tests/shell/textfixture.h"
#include "tests/support/camera.h"
#include "tests/support/gltextures.h"
#include "tests/support/levelfiles.h"
#include "tests/support/pngwrite.h"
#include "world/level.h"
#include "world/particles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

using pixel = std::array<int, 4>;

constexpr rgba8 opaquewhite{255, 255, 255, 255};
constexpr rgba8 flatnormal{128, 128, 255, 255};
constexpr rgba8 awaynormal{0, 0, 0, 255}; // faces away from any light above

constexpr testcolour white{1, 1, 1};
constexpr testcolour yellow{1, 1, 0};
constexpr testcolour red{1, 0, 0};
constexpr testcolour grey{0.8f, 0.8f, 0.8f};

bool near(const pixel& px, std::array<int, 3> want, int tolerance = 2) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(px[c] - want[c]) > tolerance) return false;
    return true;
}

std::string show(const pixel& px) {
    return textf("(%d, %d, %d)", px[0], px[1], px[2]);
}

// A ship of texw x texh units at (x, y) whose twelve images are all
// `colour` (normal maps flat when it is lit).
ship testship(float x, float y, int texw, int texh, rgba8 colour, bool lit = false) {
    ship s;
    s.x = x;
    s.y = y;
    s.w = float(texw);
    s.h = float(texh);
    s.texw = texw;
    s.texh = texh;
    const unsigned image = solidtexture(colour);
    const unsigned normals = solidtexture(flatnormal);
    for (int i = 0; i < numshiptextures; ++i) s.tex[i] = i < 6 ? image : normals;
    s.bumpmapped = lit;
    return s;
}

shot testshot(float x, float y, int texw, int texh, rgba8 colour, bool lit = false) {
    return shot(x, y, 0, 0, float(texw), float(texh), motionstraight, 1, solidtexture(colour),
                solidtexture(flatnormal), texw, texh, lit, 1, 0);
}

// Everything drawgameplay is given, empty and unpaused at level 1.
struct scene {
    int p1cash = 0, p2cash = 0;
    std::list<ship> players, enemies;
    std::list<shot> playershots, enemyshots;
    const ship* p1 = nullptr;
    const ship* p2 = nullptr;
    ParticleSystem* particles = nullptr;
    const Level* level = nullptr;
    bool paused = false;
    int mouseplayer = 0;
    double transtime = 0;
    int gfx = gfxbumptiles;
};

class GameplayDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        font = preparedrawing();
        cubemap = testcubemap();
        gfxavailable = gfxlightcolor;
        gamephase = phasegameplay;
        numlevelkills = 0;
        numlevelships = 1;
    }
    void TearDown() override {
        gfxavailable = gfxflat;
        gamephase = phasetitle;
    }

    void draw(const scene& s) {
        drawgameplay(s.p1cash, s.p2cash, s.players, s.enemies, s.playershots, s.enemyshots, s.p1,
                     s.p2, s.particles, s.level, s.paused, s.mouseplayer, s.transtime, cubemap,
                     light, s.gfx, font.data());
    }
    // Clears and draws.
    void redraw(const scene& s) {
        setgamedrawstate();
        draw(s);
    }

    // A level whose layer maps and tile images the test gives: layer i's
    // tile j is `tiles[i][j]`, and a normal map of its own when `lit`.
    std::unique_ptr<Level> loadlevel(const std::vector<std::vector<rgba8>>& tiles,
                                     const std::vector<std::vector<int>>& maps, int underlayers,
                                     bool lit = false) {
        std::string text =
            textf("Play\nB\n0 0 0 t 60 1 1 1 0 0 0 %d 320 240 200 1 0.5 0.25\n", underlayers);
        for (int i = 0; i < 3; ++i) {
            dir.mkdirs(textf("data/levels/0/layer%d", i));
            for (size_t j = 0; j < tiles[size_t(i)].size(); ++j) {
                writesolid(textf("data/levels/0/layer%d/%d.png", i, int(j)), tiles[size_t(i)][j]);
                if (lit) writesolid(textf("data/levels/0/layer%d/%db.png", i, int(j)), flatnormal);
            }
            text += textf("layer%d\n", i + 1);
            for (int k : maps[size_t(i)]) text += textf("%d ", k);
            text += "\n";
        }
        writelevel(dir, 0, text + "enemies\n");
        return std::make_unique<Level>(0, &catalogue);
    }
    void writesolid(const std::string& path, rgba8 colour) {
        std::vector<unsigned char> rgba(64 * 64 * 4);
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = colour[i % 4];
        ASSERT_TRUE(writergba(dir.file(path), 64, 64, rgba));
    }

    std::array<unsigned, 257> font{};
    unsigned cubemap = 0;
    float light[4] = {320, 240, 200, 0};
    TempDir dir;
    ScopedChdir cwd{dir.path()};
    std::vector<ship> catalogue = threemodels();
};

// Layer i holds an opaque tile of its own colour in column 2i + 1 and in
// column 7, and nothing elsewhere; a yellow ship stands in columns 1, 3 and 5.
// Over each ship shows its layer if that layer lies over the sprites.
TEST_F(GameplayDraw, LayersUnderTheCountLieBeneathTheSpritesTheRestOverThem) {
    const rgba8 layercolour[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    const rgba8 clear{0, 0, 0, 0};
    std::vector<std::vector<rgba8>> tiles;
    std::vector<std::vector<int>> maps;
    for (int i = 0; i < 3; ++i) {
        tiles.push_back({layercolour[i], clear});
        std::vector<int> map(10, 1);
        map[size_t(2 * i + 1)] = 0;
        map[7] = 0;
        maps.push_back(map);
    }
    const struct {
        int underlayers;
        int under; // layers that lie beneath the sprites
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {-2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.underlayers);
        auto level = loadlevel(tiles, maps, c.underlayers);
        scene s;
        s.level = level.get();
        for (int i = 0; i < 3; ++i)
            s.enemies.push_back(testship(64 * (2 * i + 1) + 16, 16, 32, 32, {255, 255, 0, 255}));
        s.enemies.push_back(testship(7 * 64 + 16, 16, 32, 32, {255, 255, 0, 255}));
        redraw(s);
        for (int i = 0; i < 3; ++i) {
            const pixel px = readplane(64 * (2 * i + 1) + 32, 32);
            const rgba8 want = i < c.under ? rgba8{255, 255, 0, 255} : layercolour[i];
            EXPECT_TRUE(near(px, {want[0], want[1], want[2]})) << "layer " << i << ": " << show(px);
            // Beside the ship the layer's own tile shows either way.
            EXPECT_TRUE(near(readplane(64 * (2 * i + 1) + 4, 60),
                             {layercolour[i][0], layercolour[i][1], layercolour[i][2]}));
        }
        // Where all three lie, layer 2 covers the others unless every layer
        // lies beneath the ship.
        const pixel all = readplane(7 * 64 + 32, 32);
        EXPECT_TRUE(near(all, c.under == 3 ? std::array<int, 3>{255, 255, 0}
                                           : std::array<int, 3>{0, 0, 255}))
            << show(all);
        EXPECT_TRUE(near(readplane(7 * 64 + 4, 60), {0, 0, 255}));
    }
}

// Enemy shots, enemy ships, player shots, player ships, particles: each
// covers the ones before it.
TEST_F(GameplayDraw, SpritesAreDrawnInTheirListsOrder) {
    dir.mkdirs("data/particles");
    std::vector<unsigned char> particle(16 * 16 * 4, 255);
    for (size_t i = 0; i < particle.size(); i += 4) particle[i] = 0; // cyan
    ASSERT_TRUE(writergba(dir.file("data/particles/0_0.png"), 16, 16, particle));
    ParticleSystem pool;
    pool.add(208, 208, 0, 0, 0, 0, 0, 100, false);

    const std::array<int, 3> colours[] = {
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}};
    for (int drawn = 1; drawn <= 5; ++drawn) {
        SCOPED_TRACE(drawn);
        scene s;
        const auto c = [&](int i) {
            return rgba8{(unsigned char)colours[i][0], (unsigned char)colours[i][1],
                         (unsigned char)colours[i][2], 255};
        };
        s.enemyshots.push_back(testshot(200, 200, 16, 16, c(0)));
        if (drawn > 1) s.enemies.push_back(testship(200, 200, 16, 16, c(1)));
        if (drawn > 2) s.playershots.push_back(testshot(200, 200, 16, 16, c(2)));
        if (drawn > 3) s.players.push_back(testship(200, 200, 16, 16, c(3)));
        if (drawn > 4) s.particles = &pool;
        redraw(s);
        const pixel px = readplane(208, 208);
        EXPECT_TRUE(near(px, colours[drawn - 1])) << show(px);
    }
}

TEST_F(GameplayDraw, SpritesSitAtTheirTruncatedPositionsWithTheirImageSize) {
    scene s;
    // A ship whose box is 10 x 10 but whose image is 24 x 16.
    ship big = testship(100.9f, 50.9f, 24, 16, opaquewhite);
    big.w = big.h = 10;
    s.players.push_back(big);
    // A shot left of the plane's edge: -3.5 truncates toward zero, to -3.
    s.playershots.push_back(testshot(-3.5f, 200.7f, 4, 8, opaquewhite));
    redraw(s);
    const auto lit = [](const pixel& px) { return px[0] == 255; };
    EXPECT_TRUE(lit(readplane(100.5f, 50.5f)));
    EXPECT_TRUE(lit(readplane(123.5f, 65.5f)));
    EXPECT_FALSE(lit(readplane(99.5f, 58)));
    EXPECT_FALSE(lit(readplane(124.5f, 58)));
    EXPECT_FALSE(lit(readplane(110, 49.5f)));
    EXPECT_FALSE(lit(readplane(110, 66.5f)));
    EXPECT_TRUE(lit(readplane(0.5f, 200.5f)));
    EXPECT_TRUE(lit(readplane(0.5f, 207.5f)));
    EXPECT_FALSE(lit(readplane(1.5f, 204)));
    EXPECT_FALSE(lit(readplane(0.5f, 208.5f)));
}

// A ship shows its level image while ax is 0, its banking-left image for any
// negative ax and its banking-right image for any positive one; enemy or
// player images by the list it is in.  Lit ships take the matching normal
// map: the others face away and would leave it dark.
TEST_F(GameplayDraw, ShipsBankByTheSignOfTheirThrustInTheirListsColours) {
    const rgba8 framecolour[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                  {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    unsigned images[6], flat = solidtexture(flatnormal), away = solidtexture(awaynormal);
    for (int i = 0; i < 6; ++i) images[i] = solidtexture(framecolour[i]);
    const struct {
        float ax;
        int frame;
    } cases[] = {{0, 0}, {-1e-6f, 1}, {-300, 1}, {1e-6f, 2}, {300, 2}};
    for (bool lit : {false, true}) {
        for (bool enemy : {false, true}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(textf("lit %d enemy %d ax %g", lit, enemy, c.ax));
                ship sh = testship(300, 200, 32, 32, opaquewhite, lit);
                for (int i = 0; i < 6; ++i) sh.tex[i] = images[i];
                for (int i = 6; i < 12; ++i) sh.tex[i] = away;
                const int colour = (enemy ? 3 : 0) + c.frame;
                sh.tex[6 + colour] = flat;
                sh.ax = c.ax;
                scene s;
                (enemy ? s.enemies : s.players).push_back(sh);
                // The light right over the ship.
                light[0] = 316;
                light[1] = 216;
                redraw(s);
                const rgba8 want = framecolour[colour];
                const pixel px = readplane(316, 216);
                EXPECT_TRUE(near(px, {want[0], want[1], want[2]}, lit ? 6 : 0)) << show(px);
            }
        }
    }
}

// A burning wreck is tinted orange where the tint shows: drawn flat, or lit
// at level 0; at levels 1 and 2 the lit recipe takes no current colour.
TEST_F(GameplayDraw, AWreckIsOrangeWhereverTheCurrentColourShows) {
    for (bool lit : {false, true}) {
        for (int gfx = 0; gfx < 3; ++gfx) {
            SCOPED_TRACE(textf("lit %d level %d", lit, gfx));
            scene s;
            s.gfx = gfx;
            ship wreck = testship(300, 200, 32, 32, opaquewhite, lit);
            wreck.armor = -1;
            s.enemies.push_back(wreck);
            light[0] = 316;
            light[1] = 216;
            redraw(s);
            const pixel px = readplane(316, 216);
            if (!lit || gfx == 0) {
                // Flat sprites are drawn unlit; a lit one at level 0 adds
                // GL's light (overhead, with the scene's ambient 0.2).
                const int green = lit ? int(1.2 * 0.5 * 255) : 128;
                EXPECT_TRUE(near(px, {255, green, 0}, 2)) << show(px);
            } else {
                EXPECT_GE(px[2], 240) << show(px);
                EXPECT_EQ(px[1], px[2]) << show(px);
            }
        }
    }
}

// Bars of an enemy whose box tops out at y 220, drawn from its truncated
// left edge x 100: the shield in the unit strip above the box, the armour 2
// to 3 units above it.
struct barcase {
    const char* name;
    float armor, shield;
    int maxarmor, maxshield;
    int armourlength, shieldlength;
    std::array<int, 3> armourcolour;
};

TEST_F(GameplayDraw, EnemyBarsShowArmourAndShieldOverTheBox) {
    const std::array<int, 3> darkred{102, 25, 0}, blue{0, 0, 255};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const barcase cases[] = {
        {"full", 100, 100, 100, 100, 32, 32, darkred},
        {"half shield", 100, 50, 100, 100, 32, 16, darkred},
        {"wreck at -maxarmor/2", -50, 0, 100, 100, 16, 0, {255, 128, 0}},
        {"wreck burnt down", -100, 0, 100, 100, 32, 0, {255, 0, 0}},
        {"no maximum", 100, 100, 0, 0, 0, 0, darkred},
        {"negative maximum", 100, 100, -5, -5, 0, 0, darkred},
        {"not a number", nan, nan, 100, 100, 0, 0, darkred},
        {"infinite", -inf, inf, 100, 100, 0, 0, darkred},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ship e = testship(100.7f, 200, 20, 20, {40, 40, 40, 255});
        e.armor = c.armor;
        e.shield = c.shield;
        e.maxarmor = c.maxarmor;
        e.maxshield = c.maxshield;
        scene s;
        s.enemies.push_back(e);
        redraw(s);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const auto strip = [&](float y, int length, std::array<int, 3> colour) {
            if (length > 0) {
                const pixel first = readplane(100.5f, y), last = readplane(99.5f + length, y);
                EXPECT_TRUE(near(first, colour)) << "y " << y << ": " << show(first);
                EXPECT_TRUE(near(last, colour)) << "y " << y << ": " << show(last);
            }
            const pixel beyond = readplane(100.5f + length, y), before = readplane(99.5f, y);
            EXPECT_EQ(beyond[0] + beyond[1] + beyond[2], 0) << "y " << y << ": " << show(beyond);
            EXPECT_EQ(before[0] + before[1] + before[2], 0) << "y " << y;
        };
        strip(220.5f, c.shieldlength, blue);
        strip(222.5f, c.armourlength, c.armourcolour);
        strip(221.5f, 0, blue);
        strip(223.5f, 0, blue);
    }
}

// Each enemy's bars come right after it: the next enemy covers them.
TEST_F(GameplayDraw, AnEnemyDrawnLaterCoversTheBarsOfAnEarlierOne) {
    scene s;
    s.enemies.push_back(testship(100, 200, 20, 20, {40, 40, 40, 255}));
    s.enemies.push_back(testship(100, 215, 40, 20, {0, 200, 0, 255}));
    redraw(s);
    EXPECT_TRUE(near(readplane(110.5f, 220.5f), {0, 200, 0}));
    EXPECT_TRUE(near(readplane(110.5f, 222.5f), {0, 200, 0}));
    EXPECT_TRUE(near(readplane(110.5f, 235.5f), {0, 0, 255})) << "the later ship's own bars";
}

// The HUD columns: half-transparent red over the whole height, armour and
// shield rising from the bottom, player 1 at the right with its armour
// inside, player 2 at the left, mirrored.
TEST_F(GameplayDraw, HudColumnsRiseWithArmourAndShield) {
    const std::array<int, 3> background{128, 0, 0}, darkred{102, 25, 0}, blue{0, 0, 255};
    ship one = testship(300, 100, 16, 16, opaquewhite);
    one.maxarmor = 200;
    one.armor = 200;
    one.maxshield = 80;
    one.shield = 40;
    ship two = testship(400, 100, 16, 16, opaquewhite);
    two.maxarmor = 100;
    two.armor = 25;
    two.maxshield = 0; // no maximum: no bar
    two.shield = 50;
    scene s;
    s.players = {one, two};
    s.p1 = &s.players.front();
    s.p2 = &s.players.back();
    redraw(s);
    const auto column = [&](float x, float top, std::array<int, 3> colour) {
        if (top > 0) {
            EXPECT_TRUE(near(readplane(x, 0.5f), colour)) << "x " << x;
            EXPECT_TRUE(near(readplane(x, top - 0.5f), colour)) << "x " << x;
        }
        if (top < 480) {
            EXPECT_TRUE(near(readplane(x, top + 0.5f), background, 3)) << "x " << x;
        }
    };
    column(628, 480, darkred); // player 1: full armour
    column(636, 240, blue);    // half shield
    column(12, 120, darkred);  // player 2: a quarter of its armour
    column(4, 0, blue);        // no shield maximum
    EXPECT_TRUE(near(readplane(620, 240), {0, 0, 0})) << "the column is 16 units wide";
    EXPECT_TRUE(near(readplane(20, 240), {0, 0, 0}));

    // Without ships in play the columns are left out.
    s.p1 = s.p2 = nullptr;
    redraw(s);
    EXPECT_TRUE(near(readplane(628, 240), {0, 0, 0}));
    EXPECT_TRUE(near(readplane(4, 240), {0, 0, 0}));
}

TEST_F(GameplayDraw, CashCornerAndTheMouseMarkerUnderTheSteeringPlayersCash) {
    scene s;
    s.p1cash = 1200;
    s.p2cash = 35;
    s.mouseplayer = 1;
    redraw(s);
    EXPECT_TRUE(lineshows(560, 464, "1200", white));
    EXPECT_TRUE(lineshows(16, 464, "35", white));
    EXPECT_TRUE(cellshows(560, 448, 127, white));
    EXPECT_TRUE(cellempty(16, 448));

    s.mouseplayer = 2;
    redraw(s);
    EXPECT_TRUE(cellshows(16, 448, 127, white));
    EXPECT_TRUE(cellempty(560, 448));

    s.mouseplayer = 0;
    redraw(s);
    EXPECT_TRUE(cellempty(16, 448));
    EXPECT_TRUE(cellempty(560, 448));
}

struct textcase {
    const char* name;
    int phase;
    bool paused;
    double transtime;
    int kills, scheduled;
    // What the title line at y 312 and the destruction line at y 280 show,
    // "" for nothing, and in which colours.
    std::string title;
    testcolour titlecolour;
    std::string rate;
    testcolour ratecolour;
};

TEST_F(GameplayDraw, PauseAndMissionEndTextsByPhaseAndTime) {
    const testcolour olive{0.5f, 0.5f, 0};
    const textcase cases[] = {
        {"in flight", phasegameplay, false, 0, 0, 10, "", white, "", white},
        {"paused", phasegameplay, true, 0, 0, 10, "[PAUSED]", white, "", white},
        {"cleared, 0.1 s", phasemissionclear, false, 0.1, 8, 10, "", white, "", white},
        {"cleared, 0.2 s", phasemissionclear, false, 0.2, 8, 10, "[MISSION CLEAR!]", yellow, "",
         white},
        {"cleared, 0.3 s", phasemissionclear, false, 0.3, 8, 10, "", white, "", white},
        {"cleared, 2 s", phasemissionclear, false, 2, 8, 10, "", white, "DESTRUCTION: 40%", grey},
        {"cleared, 3 s", phasemissionclear, false, 3, 8, 10, "", white, "DESTRUCTION: 80%", grey},
        {"cleared, 3.15 s", phasemissionclear, false, 3.15, 8, 10, "[MISSION CLEAR!]", yellow,
         "DESTRUCTION: 80%", grey},
        {"cleared, 0.9 s", phasemissionclear, false, 0.9, 8, 10, "[MISSION CLEAR!]", yellow, "",
         white},
        {"cleared, 5.5 s", phasemissionclear, false, 5.5, 8, 10, "", white, "DESTRUCTION: 80%",
         grey},
        {"full clear, 2.5 s", phasemissionclear, false, 2.5, 10, 10, "", white, "DESTRUCTION: 75%",
         grey},
        {"full clear, 3.5 s", phasemissionclear, false, 3.5, 10, 10, "", white, "DESTRUCTION: 100%",
         white},
        {"full clear, 4.0 s", phasemissionclear, false, 4.0, 10, 10, "", white, "DESTRUCTION: 100%",
         olive},
        {"failed", phasemissionfailed, false, 0.1, 0, 10, "[MISSION FAILED]", red, "", white},
        {"failed later", phasemissionfailed, false, 4, 9, 10, "[MISSION FAILED]", red, "", white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gamephase = c.phase;
        numlevelkills = c.kills;
        numlevelships = c.scheduled;
        scene s;
        s.paused = c.paused;
        s.transtime = c.transtime;
        redraw(s);
        if (c.title.empty()) {
            for (int x = 192; x < 448; x += 16) EXPECT_TRUE(cellempty(x, 312));
        } else {
            const int x = 320 - 8 * int(c.title.size());
            EXPECT_TRUE(lineshows(x, 312, c.title, c.titlecolour));
        }
        if (c.rate.empty()) {
            for (int x = 192; x < 480; x += 16) EXPECT_TRUE(cellempty(x, 280));
        } else {
            EXPECT_TRUE(lineshows(192, 280, c.rate, c.ratecolour));
        }
    }
}

// In a window wider than 4:3 the masks hide whatever lies beside the plane.
TEST_F(GameplayDraw, SideMasksHideWhatLiesBesideThePlane) {
    setgamecamera(640, 360); // the plane's 480 units fill 360 pixels: 80 to spare each side
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    scene s;
    s.players.push_back(testship(-60, 100, 40, 40, opaquewhite));
    s.players.push_back(testship(650, 100, 40, 40, opaquewhite));
    s.players.push_back(testship(0, 100, 40, 40, opaquewhite));
    s.players.push_back(testship(600, 100, 40, 40, opaquewhite));
    draw(s);
    for (float x : {-120.0f, -40.0f, -1.0f, 641.0f, 670.0f, 760.0f})
        EXPECT_TRUE(near(readplane(x, 120), {0, 0, 0})) << "x " << x;
    for (float x : {1.0f, 639.0f}) EXPECT_TRUE(near(readplane(x, 120), {255, 255, 255})) << x;
    setgamecamera();
}

// The G key may ask for a level the context cannot draw: the frame is then
// the one of the best level it can, with no GL error and no unit above it
// touched.
TEST_F(GameplayDraw, ALevelAboveWhatTheContextOffersFallsBack) {
    auto level = loadlevel({{opaquewhite}, {}, {}}, {std::vector<int>(10, 0), {}, {}}, 1, true);
    level->layerrows[1] = level->layerrows[2] = 0;
    scene s;
    s.level = level.get();
    s.players.push_back(testship(300, 200, 32, 32, opaquewhite, true));
    s.enemyshots.push_back(testshot(100, 300, 8, 16, opaquewhite, true));
    const auto frameat = [&](int available, int asked) {
        gfxavailable = available;
        s.gfx = asked;
        for (int unit = 1; unit < 4; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
        redraw(s);
        // The state between drawing steps, and no unit beyond the level's.
        EXPECT_TRUE(instatebetweensteps());
        const int used = std::min(available, asked) == 0 ? 1 : std::min(available, asked) + 2;
        for (int unit = 0; unit < 4; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            GLint bound = -1;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            if (unit >= used) {
                EXPECT_EQ(bound, 0) << "unit " << unit << " was used";
            }
        }
        glActiveTexture(GL_TEXTURE0);
        return readframe();
    };
    const auto level0 = frameat(2, 0), level1 = frameat(2, 1), level2 = frameat(2, 2);
    EXPECT_NE(differingbytes(level0, level1), 0) << "the levels look different";
    EXPECT_NE(differingbytes(level1, level2), 0);
    EXPECT_EQ(differingbytes(frameat(1, 2), level1), 0);
    EXPECT_EQ(differingbytes(frameat(0, 2), level0), 0);
    EXPECT_EQ(differingbytes(frameat(0, 1), level0), 0);
}

} // namespace
