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
#include "shell/gameplaydraw.h"
#include "shell/globals.h"
#include "shell/phases.h"
#include "tests/shell/textfixture.h"
#include "tests/support/pngwrite.h"
#include "world/level.h"
#include "world/normalcubemap.h"

#include <gtest/gtest.h>

#include <algorithm>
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
                    {12, "stormfront12.png"}};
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

} // namespace
