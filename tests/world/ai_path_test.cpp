// Whole flights of behaving ships through ship::update: the behaviour sets the
// frame's change, update caps it, moves the ship and caps its speed.  The
// checkpoints are worked out by hand from the behaviours' rules; frames of
// 1/64 s keep the arithmetic exact (15 ms on the timers).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "tests/world/casename.h"
#include "world/ai.h"
#include "world/keyslots.h"
#include "world/ship.h"

namespace {

constexpr double dt64 = 1.0 / 64;

struct Checkpoint {
    int frame; // after this many frames
    float x, y, vx, vy;
    int aistate, aitimer;
};

struct PathCase {
    const char* what;
    int ai;
    float x, y, vy; // start, at rest sideways
    float agility, speed;
    int tag;
    double dt;
    std::vector<Checkpoint> checks;
    float tol;
};

const bool nokeys[numkeyslots] = {};

// A code the behaviour table does not know: only the bounds steer its ship.
const int unknowncode = behaviours().nextcode();

// clang-format off
// Each case: what, ai, start x, y, vy, agility, speed, tag, dt, then the
// checkpoints {frame, x, y, vx, vy, aistate, aitimer}, then the tolerance.
const PathCase pathCases[] = {
    // vy = -10 n until the cap of 100, y = 400 - 2.5 (1 + .. + n)
    {"simple accelerates to its speed", aisimple, 300, 400, 0, 10, 100, 0, 0.25,
     {{4, 300, 375, 0, -40, 0, 0},
      {10, 300, 262.5f, 0, -100, 0, 0},
      {12, 300, 212.5f, 0, -100, 0, 0}}, 1e-4f},
    // y after n frames: 250 - 0.78125 n (n + 1) / 2; below 240 after frame 5,
    // halted in frame 7, counts 15 ms a frame to 511 in frame 40, dives from 41
    {"wait halts half a second below 240, then dives", aiwait, 300, 250, 0, 1000, 1000, 0, dt64,
     {{5, 300, 238.28125f, 0, -250, 0, 0},
      {6, 300, 233.59375f, 0, -300, 1, 0},
      {7, 300, 233.59375f, 0, 0, 16, 0},
      {40, 300, 233.59375f, 0, 0, 511, 0},
      {41, 300, 232.03125f, 0, -100, 511, 0},
      {42, 300, 228.90625f, 0, -200, 511, 0}}, 1e-4f},
    {"nasty stops in the first frame below 240", ainasty, 300, 241, 0, 1000, 1000, 0, dt64,
     {{1, 300, 240.21875f, 0, -50, 0, 0},
      {2, 300, 238.65625f, 0, -100, 0, 0},
      {3, 300, 238.65625f, 0, 0, 0, 0},
      {30, 300, 238.65625f, 0, 0, 0, 0}}, 1e-4f},
    // 200 units a second left is 3.125 a frame: x 50 after 16 frames (not yet
    // below 50), 46.875 after 17; then it drops off the row and falls on
    {"invade sweeps a 50 row left, then falls", aiinvade, 100, 150.5f, 0, 1000, 1000, 0, dt64,
     {{16, 50, 150.5f, -200, 0, 0, 0},
      {17, 46.875f, 150.5f, -200, 0, 0, 0},
      {18, 46.875f, 149.71875f, 0, -50, 0, 0},
      {19, 46.875f, 148.15625f, 0, -100, 0, 0}}, 1e-4f},
    {"invade sweeps a 0 row right, then falls", aiinvade, 500, 100.5f, 0, 1000, 1000, 0, dt64,
     {{28, 587.5f, 100.5f, 200, 0, 0, 0},
      {29, 590.625f, 100.5f, 200, 0, 0, 0},
      {30, 590.625f, 99.71875f, 0, -50, 0, 0},
      {31, 590.625f, 98.15625f, 0, -100, 0, 0}}, 1e-4f},
    {"invade falling fast passes a row", aiinvade, 300, 52, -100, 1000, 1000, 0, dt64,
     {{1, 300, 49.65625f, 0, -150, 0, 0},
      {2, 300, 46.53125f, 0, -200, 0, 0}}, 1e-4f},
    // 150 down: 2.34375 a frame, below 30 after 13 frames; bobbing from frame
    // 15 at -50 cos(225 pi / 10000) = -49.875156
    {"dogfight dives, then bobs on its timer", aidogfight, 300, 60, 0, 1000, 200, 0, dt64,
     {{13, 300, 29.53125f, 0, -150, 0, 195},
      {14, 300, 27.1875f, 0, -150, 1, 210},
      {15, 300, 26.408201f, 0, -49.875156f, 1, 225}}, 1e-4f},
    // tag 1000: height 40; the sway starts in frame 4 at -100 cos(0.060)
    {"hangout falls to its tag height and sways", aihangout, 300, 41, 0, 1000, 1000, 1000, dt64,
     {{1, 300, 40.21875f, 0, -50, 0, 15},
      {2, 300, 38.65625f, 0, -100, 0, 30},
      {3, 300, 36.3125f, 0, -150, 1, 45},
      {4, 298.440312f, 33.96875f, -99.820054f, -150, 1, 60}}, 1e-4f},
    {"circle loops from the first frame below 240", aicircle, 300, 241, 0, 1000, 1000, 0, dt64,
     {{2, 300, 238.65625f, 0, -100, 0, 0},
      {3, 300, 236.3125f, 0, -150, 1, 0}}, 1e-4f},
    // second frame: ax = -100 cos(2 pi 479.21875 / 480) = -99.994771
    {"coswav weaves from the top", aicoswav, 300, 480, 0, 1000, 1000, 0, dt64,
     {{1, 298.4375f, 479.21875f, -100, -50, 0, 0},
      {2, 295.312582f, 477.65625f, -199.994771f, -100, 0, 0}}, 1e-4f},
    // ax = -100 cos(pi / 20) - 25 = -123.768834, ay = -25 cos(pi / 2) - 50
    {"complex from height 12", aicomplex, 300, 12, 0, 1000, 1000, 0, dt64,
     {{1, 298.066112f, 11.21875f, -123.768834f, -50, 0, 0}}, 1e-4f},
    // ship::update caps the change at the agility: (-100, -50) is 111.803
    // long and becomes (-44.7214, -22.3607) at agility 50
    {"agility caps a behaviour's change", aicoswav, 300, 480, 0, 50, 1000, 0, 0.25,
     {{1, 288.81966f, 474.40983f, -44.72136f, -22.36068f, 0, 0}}, 1e-3f},
    // above the top: vy = -50 before the change of the frame (-10) is added
    {"a ship above the top is pulled in at 50", aisimple, 300, 500, 70, 10, 1000, 0, 0.25,
     {{1, 300, 485, 0, -60, 0, 0},
      {2, 300, 470, 0, -60, 0, 0},
      {3, 300, 452.5f, 0, -70, 0, 0}}, 0},
    {"a ship below the bottom leaves at full speed", ainasty, 300, -1, 0, 1000, 80, 0, 0.25,
     {{1, 300, -21, 0, -80, 0, 0}}, 0},
    {"unknown code: pulled in at 50 above the top", unknowncode, 300, 500, 0, 1000, 1000, 0, 0.25,
     {{1, 300, 487.5f, 0, -50, 0, 0},
      {2, 300, 475, 0, -50, 0, 0},
      {3, 300, 462.5f, 0, -50, 0, 0}}, 0},
    {"unknown code: slower ships at their own speed", unknowncode, 300, 500, 0, 1000, 30, 0, 0.25,
     {{1, 300, 492.5f, 0, -30, 0, 0}}, 0},
};
// clang-format on

class Path : public ::testing::TestWithParam<PathCase> {};

TEST_P(Path, PassesItsCheckpoints) {
    const PathCase& c = GetParam();
    std::list<ship> ships(1);
    ship& s = ships.front();
    s.ai = c.ai;
    s.x = c.x;
    s.y = c.y;
    s.vy = c.vy;
    s.agility = c.agility;
    s.speed = c.speed;
    s.tag = c.tag;
    std::list<ship> players;
    ::testing::internal::CaptureStdout(); // the unknown code's complaint
    int done = 0;
    for (const Checkpoint& k : c.checks) {
        for (; done < k.frame; ++done) s.update(c.dt, nokeys, &players);
        SCOPED_TRACE("after frame " + std::to_string(k.frame));
        EXPECT_NEAR(s.x, k.x, c.tol);
        EXPECT_NEAR(s.y, k.y, c.tol);
        EXPECT_NEAR(s.vx, k.vx, c.tol);
        EXPECT_NEAR(s.vy, k.vy, c.tol);
        EXPECT_EQ(s.aistate, k.aistate);
        EXPECT_EQ(s.aitimer, k.aitimer);
    }
    ::testing::internal::GetCapturedStdout();
}

INSTANTIATE_TEST_SUITE_P(Behaviours, Path, ::testing::ValuesIn(pathCases), casename<PathCase>);

// The buzzing ship 100 units above the point it aims for: each frame it
// closes 1/64 of the remaining gap, 100 (63/64)^(n-1) before frame n, which
// is first within 20 in frame 104; it hovers 67 frames (1005 ms) and escapes.
TEST(BuzzAndEscapePath, ApproachesHoversAndEscapesThroughTheBottom) {
    std::list<ship> players(1);
    players.front().player = 1;
    players.front().x = 300;
    players.front().y = 100;
    std::list<ship> enemies(1);
    ship& s = enemies.front();
    s.ai = aibuzzandescape;
    s.x = 300;
    s.y = 400;
    s.speed = 100;
    s.agility = 1000;

    for (int f = 1; f <= 103; ++f) {
        s.update(dt64, nokeys, &players);
        ASSERT_EQ(s.aistate, 0) << "frame " << f;
        EXPECT_TRUE(s.fire1 && s.fire2);
    }
    EXPECT_NEAR(s.y - 300, 100 * std::pow(63.0 / 64, 103), 1e-3);
    EXPECT_EQ(s.x, 300);
    s.update(dt64, nokeys, &players);
    EXPECT_EQ(s.aistate, 1);
    EXPECT_EQ(s.aitimer, 0);
    const float hovery = s.y;
    EXPECT_NEAR(hovery - 300, 100 * std::pow(63.0 / 64, 104), 1e-3);
    for (int f = 105; f <= 171; ++f) {
        s.update(dt64, nokeys, &players);
        EXPECT_EQ(s.y, hovery) << "frame " << f;
        EXPECT_TRUE(s.fire1 && s.fire2);
    }
    EXPECT_EQ(s.aistate, 2);
    EXPECT_EQ(s.aitimer, 1005);
    s.update(dt64, nokeys, &players);
    EXPECT_EQ(s.vx, 0);
    EXPECT_EQ(s.vy, -100);
    EXPECT_EQ(s.y, hovery - 1.5625f);
    EXPECT_FALSE(s.fire1 || s.fire2);

    // Moving the target no longer draws it back.
    players.front().y = 0;
    players.front().x = 0;
    for (int f = 0; f < 50; ++f) s.update(dt64, nokeys, &players);
    EXPECT_EQ(s.aistate, 2);
    EXPECT_EQ(s.x, 300);
    EXPECT_FLOAT_EQ(s.y, hovery - 51 * 1.5625f);
}

// The buzzing ship picks the nearer of two players and follows it as it moves.
TEST(BuzzAndEscapePath, FollowsTheNearestOfTwoPlayers) {
    std::list<ship> players(2);
    ship& p1 = players.front();
    ship& p2 = players.back();
    p1.player = 1;
    p1.x = 100;
    p1.y = 10;
    p2.player = 2;
    p2.x = 500;
    p2.y = 10;
    std::list<ship> enemies(1);
    ship& s = enemies.front();
    s.ai = aibuzzandescape;
    s.x = 450;
    s.y = 400;
    s.speed = 1000;
    s.agility = 1000;
    s.update(dt64, nokeys, &players);
    EXPECT_EQ(s.vx, 50) << "toward player 2";
    EXPECT_EQ(s.vy, -190);
    p2.x = 900; // player 1 is now the nearer
    s.update(dt64, nokeys, &players);
    EXPECT_LT(s.vx, 0);
}

// Each of the random behaviours flies the same path from the same seed, and a
// different path from another seed.
TEST(RandomPaths, RepeatWithTheSeed) {
    for (int ai : {aifake, ailightning}) {
        auto fly = [ai](unsigned seed) {
            std::list<ship> ships(1);
            ship& s = ships.front();
            s.ai = ai;
            s.x = 320;
            s.y = 470;
            s.agility = 1000;
            s.speed = 200;
            std::list<ship> players;
            srand(seed);
            std::vector<float> path;
            for (int f = 0; f < 400; ++f) {
                s.update(1.0 / 60, nokeys, &players);
                path.push_back(s.x);
                path.push_back(s.y);
            }
            return path;
        };
        std::vector<float> a = fly(2024);
        EXPECT_EQ(a, fly(2024)) << "ai " << ai;
        EXPECT_NE(a, fly(2025)) << "ai " << ai;
    }
}

} // namespace
