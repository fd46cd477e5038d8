// The shipped data, read through the game's own classes: every catalogue is
// complete, every ship and gun has all its pictures, the designs use every
// behaviour, firing pattern, shot motion, formation and effect, and every
// reference between the files (models, unlocks, rewards, tiles) names
// something that exists.

#include "tests/content/shipped.h"

#include "platform/image.h"
#include "world/particles.h"
#include "world/prices.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

bool fileexists(const std::string& relative) {
    std::FILE* f = std::fopen(datapath(relative).c_str(), "r");
    if (f) std::fclose(f);
    return f != nullptr;
}

std::string shipfile(int n) {
    return "ships/" + std::to_string(n) + "/config.txt";
}
std::string gunfile(int n) {
    return "guns/" + std::to_string(n) + "/config.txt";
}
std::string levelfile(int n) {
    return "levels/" + std::to_string(n) + "/config.txt";
}

// The schedule lines of a mission file as written: the letter and its numbers.
struct Entry {
    char kind; // 'e', 'b' or 'f'
    std::vector<double> numbers;
};
std::vector<Entry> schedulelines(int mission) {
    std::vector<Entry> out;
    bool started = false;
    for (const std::string& line : datalines(levelfile(mission))) {
        if (!started) {
            started = line.rfind("enemies", 0) == 0;
            continue;
        }
        if (line.empty() || (line[0] != 'e' && line[0] != 'b' && line[0] != 'f')) continue;
        Entry e{line[0], {}};
        std::istringstream in(line.substr(1));
        for (double v; in >> v;) e.numbers.push_back(v);
        out.push_back(e);
    }
    return out;
}

// The model a schedule line names: the last number of an "e" or "b" line,
// the fourth of an "f" line (type, then model).
int modelof(const Entry& e) {
    return int(e.kind == 'f' ? e.numbers[3] : e.numbers[2]);
}

TEST(ShippedContent, CataloguesHoldEveryTypeTheGameReads) {
    for (int n = 0; n < shippedships; ++n) {
        EXPECT_TRUE(fileexists(shipfile(n))) << n;
    }
    for (int n = 1; n < shippedguns; ++n) {
        EXPECT_TRUE(fileexists(gunfile(n))) << n;
    }
    for (int n = 0; n < shippedmissions; ++n) {
        EXPECT_TRUE(fileexists(levelfile(n))) << n;
    }
    // Nothing beyond what the game reads, and no gun file at 0 (the empty gun).
    EXPECT_FALSE(fileexists(shipfile(shippedships)));
    EXPECT_FALSE(fileexists(gunfile(shippedguns)));
    EXPECT_FALSE(fileexists(gunfile(0)));
    EXPECT_FALSE(fileexists(levelfile(shippedmissions)));

    const Shipped& s = shipped();
    EXPECT_EQ(s.guns.size(), size_t(shippedguns));
    EXPECT_EQ(s.ships.size(), size_t(shippedships));
    EXPECT_EQ(s.levels.size(), size_t(shippedmissions));
    // No loader had anything to complain about: no missing image, no short
    // file, no unknown model, formation or keyword.
    EXPECT_EQ(s.printed, "");
}

TEST(ShippedContent, EveryShipLoadsWithAllTwelvePicturesAtItsOwnSize) {
    const Shipped& s = shipped();
    for (const ship& sh : s.ships) {
        SCOPED_TRACE(sh.name);
        EXPECT_TRUE(sh.bumpmapped);
        // The sprite is drawn at the picture's size and hit at the ship's.
        EXPECT_EQ(float(sh.texw), sh.w);
        EXPECT_EQ(float(sh.texh), sh.h);
        for (int i = 0; i < numshiptextures; ++i) {
            const auto img = gfx::read_image(
                datapath("ships/" + std::to_string(sh.id) + "/" + std::to_string(i) + ".png"));
            ASSERT_NE(img, nullptr) << i;
            EXPECT_EQ(img->width, sh.texw) << i;
            EXPECT_EQ(img->height, sh.texh) << i;
        }
    }
}

TEST(ShippedContent, EveryGunLoadsWithAllFortyPicturesSizedLikeItsShots) {
    const Shipped& s = shipped();
    for (size_t g = 1; g < s.guns.size(); ++g) {
        const gun& gn = s.guns[g];
        SCOPED_TRACE(gn.name);
        EXPECT_EQ(gn.id, int(g));
        EXPECT_TRUE(gn.tables().bumpmapped);
        for (int k = 0; k < numshotkinds; ++k) {
            EXPECT_EQ(float(gn.tables().texw[k]), gn.tables().shotw[k]) << "kind " << k;
            EXPECT_EQ(float(gn.tables().texh[k]), gn.tables().shoth[k]) << "kind " << k;
            // The four images of a kind (both sides, both normal maps) share it.
            for (int i = k; i < numguntextures; i += numshotkinds) {
                const auto img = gfx::read_image(
                    datapath("guns/" + std::to_string(g) + "/" + std::to_string(i) + ".png"));
                ASSERT_NE(img, nullptr) << i;
                EXPECT_EQ(img->width, gn.tables().texw[k]) << i;
                EXPECT_EQ(img->height, gn.tables().texh[k]) << i;
            }
        }
    }
}

TEST(ShippedContent, EveryBehaviourPatternMotionAndEffectIsUsed) {
    const Shipped& s = shipped();
    std::set<int> behaviours, patterns, motions;
    unsigned effects = 0;
    bool staged = false;
    for (const ship& sh : s.ships) behaviours.insert(sh.ai);
    for (size_t g = 1; g < s.guns.size(); ++g) {
        const gun& gn = s.guns[g];
        patterns.insert(gn.pattern);
        for (int k = 0; k < numshotkinds; ++k) {
            motions.insert(gn.tables().shotmotion[k]);
            effects |= gn.tables().fx[k];
            if (gn.tables().nextkind[k] >= 0) {
                staged = true;
                // A stage that never ends would never turn into its next kind.
                EXPECT_GT(gn.tables().shotlife[k], 0) << gn.name << " kind " << k;
                EXPECT_LT(gn.tables().nextkind[k], numshotkinds) << gn.name << " kind " << k;
            }
        }
    }
    for (int ai = 0; ai <= 15; ++ai) {
        EXPECT_TRUE(behaviours.count(ai)) << "behaviour " << ai;
    }
    for (int p = 0; p <= 9; ++p) {
        EXPECT_TRUE(patterns.count(p)) << "pattern " << p;
    }
    for (int m = 0; m <= 9; ++m) {
        EXPECT_TRUE(motions.count(m)) << "motion " << m;
    }
    EXPECT_EQ(effects, fxtrail | fxpuff | fxhit | fxsparks);
    EXPECT_TRUE(staged) << "no gun stages its shots";
}

TEST(ShippedContent, GunsFitTheirMountsAndFireAtSensibleRates) {
    const Shipped& s = shipped();
    bool primaryonly = false, secondaryonly = false, both = false;
    for (size_t g = 1; g < s.guns.size(); ++g) {
        gun gn = s.guns[g];
        SCOPED_TRACE(gn.name);
        EXPECT_TRUE(gn.slot1 || gn.slot2);
        primaryonly |= gn.slot1 && !gn.slot2;
        secondaryonly |= !gn.slot1 && gn.slot2;
        both |= gn.slot1 && gn.slot2;
        int last = 0;
        for (int l = 0; l < numgunlevels; ++l) {
            // Between 50 volleys a second and one in two seconds, never
            // slower at a higher level.
            EXPECT_GE(gn.firedelay[l], 0.02f) << l;
            EXPECT_LE(gn.firedelay[l], 2.0f) << l;
            if (l > 0) {
                EXPECT_LE(gn.firedelay[l], gn.firedelay[l - 1]) << l;
            }
            // An upgrade always costs something.
            gn.gunlevel = l;
            const int price = gunprice(&gn);
            EXPECT_GT(price, last) << l;
            last = price;
        }
    }
    EXPECT_TRUE(primaryonly);
    EXPECT_TRUE(secondaryonly);
    EXPECT_TRUE(both);
}

TEST(ShippedContent, PlayerTypesAndEnemiesCarryGunsThatFitTheirSlots) {
    const Shipped& s = shipped();
    int playertypes = 0;
    for (const ship& sh : s.ships) {
        SCOPED_TRACE(sh.name);
        ASSERT_GT(sh.gun1.id, 0) << "every ship has a primary gun";
        EXPECT_TRUE(sh.gun1.slot1);
        if (sh.gun2.id != 0) {
            EXPECT_TRUE(sh.gun2.slot2);
        }
        EXPECT_GT(sh.maxarmor, 0);
        EXPECT_GT(sh.speed, 0);
        EXPECT_GT(sh.agility, 0);
        // Both guns at level 0 fit the expansion slots.
        EXPECT_GE(sh.expslots, 1 + (sh.gun2.id != 0 ? 1 : 0));
        if (sh.ai == 0) {
            ++playertypes;
            // The types on sale at the start fit a 32-unit row of the lists.
            EXPECT_LE(sh.texw, 32);
            EXPECT_LE(sh.texh, 32);
            EXPECT_GT(sh.mods, 0);
        }
    }
    EXPECT_GE(playertypes, 2);
    EXPECT_EQ(s.ships[0].ai, 0) << "the first type is a player's ship";
}

TEST(ShippedContent, KillUnlocksAndRewardsNameRealShipsAndGuns) {
    const Shipped& s = shipped();
    auto real = [&](int v) {
        if (v > 0) return v < int(s.ships.size());
        if (v < 0) return -v < int(s.guns.size());
        return true; // 0: the ship's own type, or no reward
    };
    for (const ship& sh : s.ships) {
        EXPECT_TRUE(real(sh.unlock)) << sh.name << " " << sh.unlock;
    }
    std::set<int> rewardships, rewardguns;
    for (const auto& level : s.levels) {
        EXPECT_TRUE(real(level->reward)) << level->name << " " << level->reward;
        if (level->reward > 0) rewardships.insert(level->reward);
        if (level->reward < 0) rewardguns.insert(-level->reward);
    }
    // Missions open both ships and guns, and the player types beyond the
    // first purchase come back through rewards.
    EXPECT_FALSE(rewardships.empty());
    EXPECT_FALSE(rewardguns.empty());
    for (const ship& sh : s.ships)
        if (sh.ai == 0 && sh.id != 0) {
            EXPECT_TRUE(rewardships.count(sh.id)) << sh.name;
        }
}

TEST(ShippedContent, MissionsFormACampaignTreeOfRisingDifficulty) {
    const Shipped& s = shipped();
    std::map<int, std::vector<int>> opens;
    for (const auto& level : s.levels) {
        SCOPED_TRACE(level->name);
        EXPECT_EQ(level->alwaysopen != 0, level->num == 0) << "only the first mission is open";
        for (int i = 0; i < level->numunlocks; ++i) {
            const int u = level->unlocks[i];
            EXPECT_GE(u, 0);
            EXPECT_LT(u, shippedmissions);
            EXPECT_NE(u, level->num);
            opens[level->num].push_back(u);
        }
    }
    // Every mission can be reached from the first, and each one it opens
    // asks more of the player: a richer, tougher schedule.
    std::set<int> reached{0};
    std::vector<int> todo{0};
    while (!todo.empty()) {
        const int m = todo.back();
        todo.pop_back();
        for (int u : opens[m]) {
            if (u < 0 || u >= shippedmissions) continue;
            EXPECT_GT(s.levels[size_t(u)]->bounty, s.levels[size_t(m)]->bounty)
                << "mission " << m << " opens " << u;
            if (reached.insert(u).second) todo.push_back(u);
        }
    }
    EXPECT_EQ(reached.size(), size_t(shippedmissions));
}

TEST(ShippedContent, EveryScheduleHasEnemiesAndEndsWithABoss) {
    const Shipped& s = shipped();
    std::set<int> formations, models;
    int singles = 0;
    for (int m = 0; m < shippedmissions; ++m) {
        const Level& level = *s.levels[size_t(m)];
        SCOPED_TRACE(level.name);
        EXPECT_FALSE(level.schedule.empty());
        EXPECT_GE(level.bosstime, 0) << "no boss";
        // The boss enters last: nothing is scheduled after it.
        for (const ship& sh : level.schedule) {
            EXPECT_LE(sh.spawntime, level.bosstime);
        }
        for (const Entry& e : schedulelines(m)) {
            ASSERT_EQ(e.numbers.size(), e.kind == 'f' ? 5u : 3u) << e.kind;
            const int model = modelof(e);
            EXPECT_GE(model, 0);
            EXPECT_LT(model, int(s.ships.size()));
            models.insert(model);
            if (e.kind == 'f') formations.insert(int(e.numbers[2]));
            if (e.kind == 'e') ++singles;
            if (e.kind == 'f') {
                EXPECT_GT(e.numbers[4], 0) << "an empty formation";
            }
        }
    }
    EXPECT_EQ(formations, (std::set<int>{0, 1, 2}));
    EXPECT_GT(singles, 0);
    // Every enemy type flies somewhere in the campaign.
    for (const ship& sh : s.ships)
        if (sh.ai != 0) {
            EXPECT_TRUE(models.count(sh.id)) << sh.name << " never appears";
        }
}

TEST(ShippedContent, EveryMissionHasThreeLitLayersWithValidMaps) {
    const Shipped& s = shipped();
    for (const auto& level : s.levels) {
        SCOPED_TRACE(level->name);
        EXPECT_GE(level->underlayers, 1) << "the far ground always lies under the ships";
        EXPECT_LE(level->underlayers, 3);
        for (int layer = 0; layer < numlayers; ++layer) {
            EXPECT_GT(level->layerrows[layer], 0) << layer;
            EXPECT_GT(level->numtiles[layer], 0) << layer;
            for (int k = 0; k < level->numtiles[layer]; ++k)
                EXPECT_NE(level->bumptex[layer][k], 0u) << "layer " << layer << " tile " << k;
            for (int r = 0; r < level->layerrows[layer]; ++r)
                for (int c = 0; c < tilesperrow; ++c)
                    EXPECT_GE(level->tileat(layer, r, c), 0)
                        << "layer " << layer << " row " << r << " column " << c;
        }
        // Far layers slow, near layers fast.
        EXPECT_GT(level->layerspeed[0], 0);
        EXPECT_LT(level->layerspeed[0], level->layerspeed[1]);
        EXPECT_LT(level->layerspeed[1], level->layerspeed[2]);
        // The light hovers over the plane in a colour that lights something.
        EXPECT_GT(level->lightpos[2], 0);
        EXPECT_GT(level->lightcolor[0] + level->lightcolor[1] + level->lightcolor[2], 1.5f);
        // The tune names a score directory: one word of at most 15 characters.
        const std::string tune = level->tune;
        EXPECT_FALSE(tune.empty());
        EXPECT_LE(tune.size(), 15u);
        EXPECT_EQ(tune.find_first_of(" /\\."), std::string::npos);
    }
}

// Texts are drawn in 16-unit glyphs from a fixed left edge; a line longer
// than the room to the right edge of the screen runs off it.
TEST(ShippedContent, NamesAndDescriptionsFitTheScreensThatShowThem) {
    const Shipped& s = shipped();
    for (const ship& sh : s.ships) {
        const std::string text = description(shipfile(sh.id));
        EXPECT_FALSE(text.empty()) << sh.name;
        for (const std::string& line : screenlines(text))
            EXPECT_LE(line.size(), 20u) << sh.name << ": " << line; // shop, from x 320
    }
    for (size_t g = 1; g < s.guns.size(); ++g) {
        const std::string text = description(gunfile(int(g)));
        EXPECT_FALSE(text.empty()) << s.guns[g].name;
        for (const std::string& line : screenlines(text))
            EXPECT_LE(line.size(), 16u) << s.guns[g].name << ": " << line; // gun choice, from x 384
    }
    for (const auto& level : s.levels) {
        EXPECT_LE(std::string(level->name).size(), 20u) << level->name; // the 20-blank bar
        // The briefing line was read whole, its line end included.
        const std::string briefing = level->description;
        EXPECT_EQ(briefing.empty() ? ' ' : briefing.back(), '\n') << level->name;
        const std::vector<std::string> lines = screenlines(briefing);
        EXPECT_GE(lines.size(), 2u) << level->name;
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), 32u) << level->name << ": " << line; // briefing, from x 128
    }
}

// A ship a player can own (on sale from the start, or a mission's reward)
// is described in the shop as a pilot would buy it: its handling and its
// guns, not what it does as an enemy (diving at "you", fleeing, holding the
// field).  Its three lines at most fit the shop's corner.  And no text of the
// game names another maker's product.
TEST(ShippedContent, ShopDescriptionsSellTheShipAndNameNoOneElsesProduct) {
    const Shipped& s = shipped();
    std::set<int> owned;
    for (const ship& sh : s.ships)
        if (sh.ai == 0) owned.insert(sh.id);
    for (const auto& level : s.levels)
        if (level->reward > 0) owned.insert(level->reward);
    const char* enemytalk[] = {"you",  "dives", "flees",   "raid",   "budge", "parks",
                               "bobs", "waits", "circles", "sweeps", "holds", "no mercy"};
    for (int id : owned) {
        const std::string text = description(shipfile(id));
        std::string lower;
        for (char c : text) lower += char(std::tolower((unsigned char)c));
        EXPECT_LE(screenlines(text).size(), 3u) << s.ships[size_t(id)].name;
        for (const char* w : enemytalk)
            EXPECT_EQ(lower.find(w), std::string::npos)
                << s.ships[size_t(id)].name << " reads as an enemy: " << text;
    }
    // Names of others' products nearest this game's subject, the ones a ship's
    // or a mission's text is likeliest to echo, and their kin.
    const char* marks[] = {"x-wing",     "tie fighter",       "star wars",
                           "galaga",     "space invaders",    "flying fortress",
                           "stormfront", "millennium falcon", "r-type"};
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(datapath(""))) {
        if (!entry.is_regular_file() || entry.path().extension() == ".png") continue;
        ++files;
        std::string lower;
        for (char c : readfile(entry.path().string()))
            lower += char(std::tolower((unsigned char)c));
        for (const char* m : marks)
            EXPECT_EQ(lower.find(m), std::string::npos) << entry.path() << " names " << m;
    }
    EXPECT_GT(files, 60);
}

TEST(ShippedContent, ParticleKindsHaveSquareFrames) {
    ensureglcontext();
    ScopedChdir cwd(QV_SOURCE_DIR);
    ParticleSystem particles;
    for (int kind = particlesmoke; kind <= particlepuff; ++kind) {
        EXPECT_GE(particles.kindtextures[kind].size(), 2u) << "kind " << kind;
        for (size_t f = 0; f < particles.kindsizes[kind].size(); ++f) {
            const auto img = gfx::read_image(
                datapath("particles/" + std::to_string(kind) + "_" + std::to_string(f) + ".png"));
            ASSERT_NE(img, nullptr);
            EXPECT_EQ(img->width, img->height) << kind << "_" << f;
        }
    }
    EXPECT_TRUE(particles.kindtextures[particlepuff + 1].empty()) << "no kinds beyond the five";
}

// Whether an image has any pixel that is not fully transparent.
bool hasink(const gfx::image& img) {
    for (size_t i = 3; i < img.pixels.size(); i += 4)
        if (img.pixels[i] != 0) return true;
    return false;
}

TEST(ShippedContent, FontHasEveryGlyphTheScreensPrint) {
    for (int code = 0; code < 256; ++code) {
        const auto img = gfx::read_image(datapath("font/" + std::to_string(code) + ".png"));
        ASSERT_NE(img, nullptr) << code;
        EXPECT_EQ(img->width, 16) << code;
        EXPECT_EQ(img->height, 16) << code;
        // Printable ASCII and the icons (mouse marker, save-slot marks) have
        // ink; the blank and every byte the game never prints are clear.
        const bool printed = (code > 32 && code <= 130);
        EXPECT_EQ(hasink(*img), printed) << code;
    }
    const auto bar = gfx::read_image(datapath("font/hilight.png"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(hasink(*bar));
    const auto title = gfx::read_image(datapath("screens/title.png"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->width, 640);
    EXPECT_EQ(title->height, 480);
}

TEST(ShippedContent, EveryImageIsAnEightBitRgbaPng) {
    // The IHDR chunk follows the 8-byte signature: length, "IHDR", width,
    // height, then bit depth (byte 24) and colour type (byte 25, 6 = RGBA).
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(datapath(""))) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        const std::string name = entry.path().string();
        const std::string bytes = readfile(name);
        ++count;
        ASSERT_GE(bytes.size(), 26u) << name;
        EXPECT_EQ(bytes.compare(1, 3, "PNG"), 0) << name;
        EXPECT_EQ(int(bytes[24]), 8) << name;
        EXPECT_EQ(int(bytes[25]), 6) << name;
    }
    EXPECT_GT(count, 2000);
}

} // namespace
