// One frame of a level: the clock, the scrolling of the layers and the
// release of the enemies that are due.

#include "tests/support/levelfiles.h"
#include "world/level.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

class LevelUpdate : public ::testing::Test {
  protected:
    TempDir dir;
    ScopedChdir cwd{dir.path()};
    std::vector<ship> catalogue = threemodels();
    std::list<ship> enemies;

    // Level 0 with `scrolltime`, the given rows per layer and schedule lines.
    std::unique_ptr<Level> load(int scrolltime, const std::string& schedule = "", int rows = 12) {
        writelevel(dir, 0,
                   "M\nB\n0 0 0 t " + std::to_string(scrolltime) + " " + std::to_string(rows) +
                       " 0 0 96 0 0 0 0 0 0 0 0 0\nlayer1\nlayer2\nlayer3\nenemies\n" + schedule);
        return std::unique_ptr<Level>(new Level(0, &catalogue));
    }
};

TEST_F(LevelUpdate, ScrollStepsRowsByTheTilesCrossed) {
    struct {
        int rows;
        float speed;
        double dt, offset;
        int row;
        double offsetafter;
        int rowafter;
    } cases[] = {
        {12, 96, 1.0 / 60, -10, 5, -11.6, 5},  // within a tile
        {12, 96, 1.0 / 60, -63.2, 5, -0.8, 4}, // across one boundary
        {12, 64, 1.0, -10, 0, -10, 11},        // row 0 is followed by the last row
        {12, 64, 25.0, -1, 3, -1, 2},          // 25 tiles back from row 3
        {12, 64, 12e9 + 5, -1, 3, -1, 10},     // a huge step, still exact
        {12, 64, 12e9, -1, 7, -1, 7},          // whole turns of the map
        {2, 64, 2.5, 0, 1, -32, 1},            // a short map wraps too
        {12, -50, 2.0, -10, 5, 90, 5},         // upward drift never steps
        {12, 0, 1.0, -20, 5, -20, 5},          // a still layer
        {0, 64, 2.0, -1, -1, -1, -3},          // no rows: the counter just falls
        {0, 64, 1e12, -1, -1, -1, INT_MIN},    // ... and stops at the bottom
    };
    for (const auto& c : cases) {
        auto level = load(-1, "", c.rows);
        level->layerspeed[0] = c.speed;
        level->scrolloffset[0] = c.offset;
        level->scrollrow[0] = c.row;
        level->update(c.dt, &enemies);
        EXPECT_NEAR(level->scrolloffset[0], c.offsetafter, 1e-9)
            << c.rows << " rows, speed " << c.speed << ", dt " << c.dt;
        EXPECT_EQ(level->scrollrow[0], c.rowafter)
            << c.rows << " rows, speed " << c.speed << ", dt " << c.dt;
    }
}

TEST_F(LevelUpdate, ASpeedOrFrameThatIsNotANumberLeavesTheLayerAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        float speed;
        double dt;
    } cases[] = {{float(nan), 0.1}, {float(inf), 0.1}, {96, inf}, {96, nan}};
    for (const auto& c : cases) {
        auto level = load(-1);
        level->layerspeed[0] = c.speed;
        level->scrolloffset[0] = -20;
        level->update(c.dt, &enemies);
        EXPECT_EQ(level->scrolloffset[0], -20.0) << c.speed << " " << c.dt;
        EXPECT_EQ(level->scrollrow[0], 11) << c.speed << " " << c.dt;
    }
}

TEST_F(LevelUpdate, ScrollTimeDecidesWhetherTheLayersMove) {
    struct {
        int scrolltime;
        double before; // level time before the frame
        bool moves;
    } cases[] = {
        {0, 0.0, false},  {-1, 0.0, true},   {-1, 10000.0, true},
        {30, 29.5, true}, {30, 30.0, false}, {30, 0.0, true},
    };
    for (const auto& c : cases) {
        auto level = load(c.scrolltime);
        level->leveltime = c.before;
        level->update(0.5, &enemies);
        EXPECT_EQ(level->leveltime, c.before + 0.5);
        EXPECT_EQ(level->scrolloffset[0], c.moves ? -48.0 : 0.0)
            << "scrolltime " << c.scrolltime << " at " << c.before;
    }
}

TEST_F(LevelUpdate, ShipsEnterInTheFirstFrameWhoseClockExceedsTheirTime) {
    // The layers never scroll here: release does not depend on scrolling.
    auto level = load(0, "e 0 10 0\ne 2 20 1\ne 2 30 2\ne 2.25 40 0\n");
    ASSERT_EQ(level->schedule.size(), 4u);
    const int firsttag = level->schedule.front().tag;
    level->update(1.0 / 60, &enemies);
    ASSERT_EQ(enemies.size(), 1u) << "spawn time 0 enters in the first frame";
    EXPECT_EQ(enemies.back().x, 10.0f);
    EXPECT_NE(enemies.back().tag, firsttag) << "the released ship is a fresh copy";
    enemies.clear();
    level->leveltime = 1.5;
    level->update(0.5, &enemies);
    EXPECT_TRUE(enemies.empty()) << "at exactly 2 nothing is due yet";
    level->update(0.25, &enemies);
    ASSERT_EQ(enemies.size(), 2u) << "both ships of time 2, not the one of 2.25";
    EXPECT_EQ(enemies.front().x, 20.0f);
    EXPECT_EQ(enemies.back().x, 30.0f);
    EXPECT_EQ(level->schedule.size(), 1u);
    level->update(10.0, &enemies);
    EXPECT_EQ(enemies.size(), 3u);
    EXPECT_TRUE(level->schedule.empty());
    EXPECT_EQ(level->scrolloffset[0], 0.0);
}

TEST_F(LevelUpdate, ReleasedShipsGoBehindTheShipsAlreadyInFlight) {
    auto level = load(0, "e 0 10 1\n");
    enemies.push_back(model(2, 0));
    level->update(0.1, &enemies);
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies.front().id, 2);
    EXPECT_EQ(enemies.back().id, 1);
}

} // namespace
