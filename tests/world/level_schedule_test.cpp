// The enemy schedule of a level file: single ships, the boss, the three
// formations, the stable order, the bounty, and lines that are skipped.

#include "tests/support/levelfiles.h"
#include "tests/world/randomrowcodes.h"
#include "world/level.h"

#include "world/prices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using ::testing::HasSubstr;

const std::string emptyheader = "Mission\nBriefing\n0 0 0 t -1 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
                                "layer1 layer2 layer3\n";

class LevelSchedule : public ::testing::Test {
  protected:
    TempDir dir;
    ScopedChdir cwd{dir.path()};
    std::vector<ship> catalogue = threemodels();

    // Builds level 0 from the schedule lines after "enemies"; the console
    // output of the reading is kept in `output`.
    std::unique_ptr<Level> load(const std::string& lines) {
        writelevel(dir, 0, emptyheader + "enemies\n" + lines);
        testing::internal::CaptureStdout();
        std::unique_ptr<Level> level(new Level(0, &catalogue));
        output = testing::internal::GetCapturedStdout();
        return level;
    }
    std::vector<const ship*> ships(const Level& level) {
        std::vector<const ship*> v;
        for (const ship& s : level.schedule) v.push_back(&s);
        return v;
    }

    std::string output;
};

TEST_F(LevelSchedule, SingleShipsEnterAtTheTopWithTheirModelsBehaviour) {
    auto level = load("e 1.5 100 1\n"
                      "b 7.25 300.5 2\n");
    auto v = ships(*level);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]->id, 1);
    EXPECT_EQ(v[0]->spawntime, 1.5f);
    EXPECT_EQ(v[0]->x, 100.0f);
    EXPECT_EQ(v[0]->y, 470.0f);
    EXPECT_EQ(v[0]->ai, 7);
    EXPECT_EQ(v[0]->aistate, 0);
    EXPECT_EQ(v[0]->aitimer, 0);
    EXPECT_EQ(v[1]->id, 2);
    EXPECT_EQ(v[1]->x, 300.5f);
    EXPECT_EQ(v[1]->ai, 14);
    EXPECT_EQ(level->bosstime, 7.25f);
    EXPECT_EQ(output, "");
}

TEST_F(LevelSchedule, TheLastBossLineSetsTheBossTime) {
    auto level = load("b 9 0 0\nb 2 0 0\n");
    EXPECT_EQ(level->bosstime, 2.0f);
    EXPECT_EQ(level->schedule.size(), 2u);
}

// Equal spawn times keep the order in which the file added the ships, also
// within and across formations.
TEST_F(LevelSchedule, SortIsStable) {
    auto level = load("e 5 1 1\n"
                      "f 2 320 2 0 3\n"
                      "e 2 2 2\n"
                      "e 0 3 0\n"
                      "b 2 4 1\n"
                      "f 2 100 1 2 2\n");
    struct {
        float t;
        int id;
        float x, y;
    } expected[] = {
        {0, 0, 3, 470}, {2, 0, 320, 470}, {2, 0, 320, 520}, {2, 0, 320, 570}, {2, 2, 2, 470},
        {2, 1, 4, 470}, {2, 2, 50, 470},  {2, 2, 100, 470}, {5, 1, 1, 470},
    };
    auto v = ships(*level);
    ASSERT_EQ(v.size(), std::size(expected));
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i]->spawntime, expected[i].t) << i;
        EXPECT_EQ(v[i]->id, expected[i].id) << i;
        EXPECT_EQ(v[i]->x, expected[i].x) << i;
        EXPECT_EQ(v[i]->y, expected[i].y) << i;
    }
}

TEST_F(LevelSchedule, FormationsPlaceTheirShipsAndChooseTheirBehaviour) {
    struct {
        const char* line;
        std::vector<float> xs, ys;
        int ai; // 0: one code drawn for random rows, shared by the row
    } cases[] = {
        {"f 3 320 0 1 3", {245, 295, 345}, {470, 470, 470}, 0},
        {"f 3 320 1 1 3", {245, 295, 345}, {470, 470, 470}, 7},
        {"f 3 100 2 2 3", {100, 100, 100}, {470, 520, 570}, 14},
        {"f 3 0.5 1 0 1", {-24.5f}, {470}, 5},
        {"f 3 100 0 1 0", {}, {}, 0},
        {"f 3 100 1 1 -2", {}, {}, 0},
        {"f 3 100 2 1 -2147483648", {}, {}, 0},
    };
    const std::vector<int> drawn = randomrowcodes();
    for (const auto& c : cases) {
        auto level = load(std::string(c.line) + "\n");
        auto v = ships(*level);
        ASSERT_EQ(v.size(), c.xs.size()) << c.line;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i]->x, c.xs[i]) << c.line << " ship " << i;
            EXPECT_EQ(v[i]->y, c.ys[i]) << c.line << " ship " << i;
            EXPECT_EQ(v[i]->spawntime, 3.0f) << c.line;
            if (c.ai) {
                EXPECT_EQ(v[i]->ai, c.ai) << c.line;
            } else {
                EXPECT_NE(std::find(drawn.begin(), drawn.end(), v[i]->ai), drawn.end()) << c.line;
            }
            EXPECT_EQ(v[i]->ai, v[0]->ai) << c.line;
        }
        EXPECT_EQ(output, "") << c.line;
    }
}

// The row's code comes from the first value r the generator gives after the
// level starts reading: r / 2^31 picks one of equal shares of the codes
// drawn for random rows, in table order.
TEST_F(LevelSchedule, RowBehaviourComesFromOneDrawOfTheGenerator) {
    const std::vector<int> drawn = randomrowcodes();
    for (unsigned seed : {1u, 2u, 77u, 1234u, 99999u}) {
        std::srand(seed);
        const int r = std::rand();
        const int code = drawn[size_t(r / 2147483648.0 * double(drawn.size()))];
        writelevel(dir, 0, emptyheader + "enemies\nf 1 320 0 1 4\n");
        std::srand(seed);
        Level level(0, &catalogue);
        ASSERT_EQ(level.schedule.size(), 4u);
        for (const ship& s : level.schedule) EXPECT_EQ(s.ai, code) << "seed " << seed;
    }
}

TEST_F(LevelSchedule, AFormationOfMoreThanAThousandShipsIsCutToAThousand) {
    auto level = load("f 1 320 2 0 2000000000\n");
    ASSERT_EQ(level->schedule.size(), size_t(maxformationsize));
    EXPECT_EQ(level->schedule.back().y, 470.0f + 50 * (maxformationsize - 1));
    auto row = load("f 1 320 1 0 5000\n");
    ASSERT_EQ(row->schedule.size(), size_t(maxformationsize));
    EXPECT_EQ(row->schedule.front().x, 320.0f - 25 * maxformationsize);
}

TEST_F(LevelSchedule, UnknownFormationTypeAddsNothing) {
    auto level = load("f 1 320 3 0 3\nf 1 320 -1 0 3\n");
    EXPECT_TRUE(level->schedule.empty());
    EXPECT_EQ(output, "Unhandled formation in level file\nUnhandled formation in level file\n");
}

TEST_F(LevelSchedule, AModelOutsideTheCatalogueBecomesModelZero) {
    struct {
        const char* line;
        size_t ships;
        int ai;
    } cases[] = {
        {"e 1 10 3", 1, 5},
        {"b 1 10 -1", 1, 5},
        {"f 1 10 1 9 2", 2, 5},
        {"f 1 10 2 -5 2", 2, 5},
    };
    for (const auto& c : cases) {
        auto level = load(std::string(c.line) + "\n");
        ASSERT_EQ(level->schedule.size(), c.ships) << c.line;
        for (const ship& s : level->schedule) {
            EXPECT_EQ(s.id, 0) << c.line;
            EXPECT_EQ(s.ai, c.ai) << c.line;
        }
        std::string message;
        for (size_t i = 0; i < c.ships; ++i) message += "invalid ship model";
        EXPECT_EQ(output, message) << c.line;
    }
}

// Lines too short for their letter, or with a time or position that is not a
// finite number, are skipped with a message; lines that do not start with a
// schedule letter in the first column are ignored silently.
TEST_F(LevelSchedule, MalformedLinesAreSkipped) {
    auto level = load("e 1 10\n"
                      "b 1\n"
                      "e\n"
                      "f 1 10 0 1\n"
                      "e nan 10 0\n"
                      "b inf 10 0\n"
                      "e 1 nan 0\n"
                      "f -inf 10 0 1 3\n"
                      "f 1 infinity 0 1 3\n"
                      "e x 10 0\n"
                      " e 1 10 0\n"
                      "\te 1 10 0\n"
                      "E 1 10 0\n"
                      "\n"
                      "\r\n"
                      "# a comment\n"
                      "e 4 40 2\n");
    auto v = ships(*level);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]->id, 2);
    EXPECT_EQ(level->bosstime, -1.0f) << "a skipped boss line sets no boss time";
    EXPECT_THAT(output, HasSubstr("skipped the schedule line \"e 1 10\"\n"));
    EXPECT_THAT(output, HasSubstr("skipped the schedule line \"e nan 10 0\"\n"));
    size_t skipped = 0;
    for (size_t at = output.find("skipped"); at != std::string::npos;
         at = output.find("skipped", at + 1))
        ++skipped;
    EXPECT_EQ(skipped, 10u);
}

TEST_F(LevelSchedule, AMissingEnemiesKeywordLeavesTheScheduleEmpty) {
    writelevel(dir, 0, emptyheader + "foes\ne 1 1 1\n");
    testing::internal::CaptureStdout();
    Level level(0, &catalogue);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "data/levels/0/config.txt is not a valid level file!\n");
    EXPECT_TRUE(level.schedule.empty());
    EXPECT_EQ(level.bounty, 0);
    EXPECT_EQ(level.leveltime, 0.0);
}

// Two models priced 1234 and 567 (small stats, sizes chosen for those
// prices): the bounty is a tenth of 1801, truncated.
TEST_F(LevelSchedule, BountyIsATenthOfTheSchedulesPrice) {
    ship a = model(0, 1), b = model(1, 1);
    for (ship* s : {&a, &b}) {
        s->agility = 0;
        s->speed = 0;
        s->maxarmor = 0;
        s->maxshield = 0;
        s->expslots = 8;
    }
    a.w = 43;
    a.h = 25;
    b.w = 167;
    b.h = 14;
    catalogue = {a, b};
    ASSERT_EQ(shipprice(&catalogue[0]), 1234);
    ASSERT_EQ(shipprice(&catalogue[1]), 567);
    EXPECT_EQ(load("e 1 0 0\ne 2 0 1\n")->bounty, 180);
    EXPECT_EQ(load("")->bounty, 0);
    EXPECT_EQ(load("f 1 320 1 0 10\n")->bounty, 1234);
}

// An absurdly expensive schedule pays the largest bounty the field can hold
// instead of overflowing.
TEST_F(LevelSchedule, BountySaturatesInsteadOfOverflowing) {
    ship rich = model(0, 1);
    rich.maxarmor = 2000000;
    rich.armor = 2000000;
    rich.w = 32;
    rich.h = 32;
    catalogue = {rich};
    const int price = shipprice(&catalogue[0]);
    ASSERT_GT(price, INT_MAX / 2);
    EXPECT_EQ(load("f 1 320 1 0 3\n")->bounty, int(std::trunc(0.1 * INT_MAX)));
}

} // namespace
