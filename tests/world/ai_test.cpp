// One frame of each enemy behaviour, the bounds every behaving ship obeys, the
// random jolts and the target choice of the buzzing ship.  Ships are driven
// through handleAi alone here, so each expectation is the behaviour's own
// output for one frame; whole paths through ship::update are in ai_path_test.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "tests/world/casename.h"
#include "tests/world/randomrowcodes.h"
#include "world/ai.h"
#include "world/ship.h"

namespace {

constexpr double dt64 = 1.0 / 64; // 15 ms a frame, exact in binary
constexpr double dt60 = 1.0 / 60; // 16 ms a frame

// An enemy with room to manoeuvre: neither cap of ship::update interferes.
ship enemy(int ai, float x, float y) {
    ship s;
    s.ai = ai;
    s.x = x;
    s.y = y;
    s.agility = 1000;
    s.speed = 1000;
    return s;
}

// One frame as ship::update runs it: the change of velocity starts at 0.
void frame(ship& s, double dt, std::list<ship>* targets = nullptr) {
    // ship::update is bypassed, so the reset has to happen here. Without it a behaviour that
    // leaves the change alone would show the value of the frame before.
    s.ax = s.ay = 0;
    // Nothing adds the change to the velocity or the velocity to the position, so a ship stays
    // where a test put it however many frames it runs.
    handleAi(dt, &s, targets);
}

// -50 * (5 r / 2^31 - 2.5): the sideways jolt a value r of rand() gives.
float jolt(int r) {
    // The divisor fits a rand() that yields 0 to 2^31 - 1, as glibc's does. r = 0 gives 125, r =
    // 2^30 gives 0, and the largest r comes close to -125.
    return static_cast<float>(-50.0 * (5.0 * r / 2147483648.0 - 2.5));
}

// The tag is an input only: the hangout cases take their height from it modulo 480, so tag 1000
// means height 40.
struct Start {
    float x, y, vx, vy;
    int aistate, aitimer, tag;
};
// There is no position here because the cases start inside the field or on its edge, where one
// frame must leave x and y as they were.
struct Expect {
    float ax, ay, vx, vy;
    int aistate, aitimer;
    bool fire1, fire2;
};
struct FrameCase {
    const char* what;
    int ai;
    double dt;
    Start in;
    Expect out;
    float tol; // for the results of sines and cosines
};

// Expected values worked out from the behaviours' formulas: 2 pi y / 480 is a
// whole turn at y 480, half at 240, a quarter at 120, and so on.
// clang-format off
// Each case: what, ai, dt, start {x, y, vx, vy, aistate, aitimer, tag},
// expected {ax, ay, vx, vy, aistate, aitimer, fire1, fire2}, tolerance.
const FrameCase frameCases[] = {
    {"simple falls at its agility", aisimple, dt64,
     {300, 300, 0, -30, 0, 0, 0}, {0, -1000, 0, -30, 0, 0, false, false}, 0},
    {"coswav at the top", aicoswav, dt64,
     {300, 480, 0, -30, 0, 0, 0}, {-100, -50, 0, -30, 0, 0, false, false}, 1e-4f},
    {"coswav half way", aicoswav, dt64,
     {300, 240, 0, -30, 0, 0, 0}, {100, -50, 0, -30, 0, 0, false, false}, 1e-4f},
    {"coswav a quarter up", aicoswav, dt64,
     {300, 120, 0, -30, 0, 0, 0}, {0, -50, 0, -30, 0, 0, false, false}, 1e-4f},
    {"circle falls at 240", aicircle, dt64,
     {300, 240, 0, -30, 0, 0, 0}, {0, -50, 0, -30, 0, 0, false, false}, 0},
    {"circle starts looping below 240", aicircle, dt64,
     {300, 239.5f, 0, -30, 0, 0, 0}, {0, -50, 0, -30, 1, 0, false, false}, 0},
    {"circle loops", aicircle, dt64,
     {80, 120, 0, -30, 1, 0, 0}, {50, -50, 0, -30, 1, 0, false, false}, 1e-4f},
    {"circle loops elsewhere", aicircle, dt64,
     {160, 240, 0, -30, 1, 0, 0}, {-50, 0, 0, -30, 1, 0, false, false}, 1e-4f},
    {"wait falls at 240", aiwait, dt64,
     {300, 240, 0, -30, 0, 0, 0}, {0, -50, 0, -30, 0, 0, false, false}, 0},
    {"wait halts below 240", aiwait, dt64,
     {300, 239, 0, -30, 0, 0, 0}, {0, -50, 0, -30, 1, 0, false, false}, 0},
    {"wait brakes and counts", aiwait, dt64,
     {300, 200, 0, -30, 1, 0, 0}, {0, 30, 0, -30, 16, 0, false, false}, 0},
    {"wait counts at 60 fps", aiwait, dt60,
     {300, 200, 0, -30, 1, 0, 0}, {0, 30, 0, -30, 17, 0, false, false}, 0},
    {"wait counts past 499", aiwait, dt64,
     {300, 200, 0, -30, 499, 0, 0}, {0, 30, 0, -30, 514, 0, false, false}, 0},
    {"wait dives from 500", aiwait, dt64,
     {300, 200, 0, -30, 500, 0, 0}, {0, -100, 0, -30, 500, 0, false, false}, 0},
    {"fake falls above the band", aifake, dt64,
     {300, 250, 0, -30, 0, 0, 0}, {0, -50, 0, -30, 0, 0, false, false}, 0},
    {"fake falls below the band", aifake, dt64,
     {300, 230, 0, -30, 0, 0, 0}, {0, -50, 0, -30, 0, 0, false, false}, 0},
    {"complex at the bottom", aicomplex, dt64,
     {300, 0, 0, -30, 0, 0, 0}, {-100, -75, 0, -30, 0, 0, false, false}, 1e-4f},
    // 20 pi 12 / 480 = pi / 2 and 2 pi 12 / 480 = pi / 20, cos(9 degrees) = 0.98768834
    {"complex at 12", aicomplex, dt64,
     {300, 12, 0, -30, 0, 0, 0}, {-123.768834f, -50, 0, -30, 0, 0, false, false}, 1e-3f},
    {"invade halts on a 50 row", aiinvade, dt64,
     {300, 150.5f, 10, -30, 0, 0, 0}, {-200, 0, 0, 0, 0, 0, false, false}, 0},
    {"invade row 50 at 50.99", aiinvade, dt64,
     {300, 50.99f, 10, -30, 0, 0, 0}, {-200, 0, 0, 0, 0, 0, false, false}, 0},
    {"invade row 50 at x 50 still sweeps", aiinvade, dt64,
     {50, 150.5f, 10, -30, 0, 0, 0}, {-200, 0, 0, 0, 0, 0, false, false}, 0},
    {"invade leaves a 50 row left of 50", aiinvade, dt64,
     {49.5f, 150.5f, 10, -30, 0, 0, 0}, {0, -50, 0, 0, 0, 0, false, false}, 0},
    {"invade halts on a 0 row", aiinvade, dt64,
     {300, 100.2f, 10, -30, 0, 0, 0}, {200, 0, 0, 0, 0, 0, false, false}, 0},
    {"invade row 0 at x 590 still sweeps", aiinvade, dt64,
     {590, 100.2f, 10, -30, 0, 0, 0}, {200, 0, 0, 0, 0, 0, false, false}, 0},
    {"invade leaves a 0 row right of 590", aiinvade, dt64,
     {590.5f, 100.2f, 10, -30, 0, 0, 0}, {0, -50, 0, 0, 0, 0, false, false}, 0},
    {"invade row 0 just above the bottom", aiinvade, dt64,
     {300, 0.5f, 10, -30, 0, 0, 0}, {200, 0, 0, 0, 0, 0, false, false}, 0},
    {"invade falls between rows", aiinvade, dt64,
     {300, 99.9f, 10, -30, 0, 0, 0}, {0, -50, 10, -30, 0, 0, false, false}, 0},
    {"hangout falls to its tag height", aihangout, dt64,
     {300, 40, 0, -30, 0, 0, 1000}, {0, -50, 0, -30, 0, 15, true, false}, 0},
    {"hangout stops below its tag height", aihangout, dt64,
     {300, 39.5f, 0, -30, 0, 0, 1000}, {0, -50, 0, -30, 1, 15, true, false}, 0},
    {"hangout tag 479 at 479", aihangout, dt64,
     {300, 479, 0, -30, 0, 0, 479}, {0, -50, 0, -30, 0, 15, true, false}, 0},
    {"hangout tag 479 below 479", aihangout, dt64,
     {300, 478.5f, 0, -30, 0, 0, 479}, {0, -50, 0, -30, 1, 15, true, false}, 0},
    // cos(3.142) = -0.99999992
    {"hangout sways on its timer", aihangout, dt64,
     {300, 30, 0, -30, 1, 3127, 1000}, {100, 0, 0, -30, 1, 3142, true, false}, 1e-3f},
    {"nasty falls at 240", ainasty, dt64,
     {300, 240, 0, -30, 0, 0, 0}, {0, -50, 0, -30, 0, 0, false, false}, 0},
    {"nasty stops below 240", ainasty, dt64,
     {300, 239.9f, 0, -30, 0, 0, 0}, {0, 0, 0, 0, 0, 0, false, false}, 0},
    {"lightning coasts to 1000 ms", ailightning, dt64,
     {300, 300, 5, -30, 0, 985, 0}, {0, 0, 5, -30, 0, 1000, false, false}, 0},
    {"dogfight dives", aidogfight, dt64,
     {300, 30, 0, -30, 0, 0, 0}, {0, 0, 0, -150, 0, 15, false, false}, 0},
    {"dogfight bottoms out below 30", aidogfight, dt64,
     {300, 29.5f, 0, -30, 0, 0, 0}, {0, 0, 0, -150, 1, 15, false, false}, 0},
    {"dogfight bob at 10 s", aidogfight, dt64,
     {300, 20, 0, -30, 1, 9985, 0}, {0, 0, 0, 50, 1, 10000, false, false}, 1e-4f},
    {"dogfight bob at 5 s", aidogfight, dt64,
     {300, 20, 0, -30, 1, 4985, 0}, {0, 0, 0, 0, 1, 5000, false, false}, 1e-4f},
    {"circleshoot holds fire to 3000 ms", aicircleshoot, dt64,
     {80, 120, 0, -30, 1, 2985, 0}, {50, -50, 0, -30, 1, 3000, false, false}, 1e-4f},
    {"circleshoot fires past 3000 ms", aicircleshoot, dt64,
     {80, 120, 0, -30, 1, 2986, 0}, {50, -50, 0, -30, 1, 0, true, true}, 1e-4f},
    {"circleshoot falls like circle", aicircleshoot, dt64,
     {300, 239.5f, 0, -30, 0, 0, 0}, {0, -50, 0, -30, 1, 15, false, false}, 0},
    {"steadyhangout falls to 360", aisteadyhangout, dt64,
     {300, 360, 0, -30, 0, 0, 5}, {0, -50, 0, -30, 0, 15, true, false}, 0},
    {"steadyhangout stops below 360", aisteadyhangout, dt64,
     {300, 359.5f, 0, -30, 0, 0, 5}, {0, -50, 0, -30, 1, 15, true, false}, 0},
    // sin(1.571) = 0.99999979
    {"steadyhangout sways on a sine", aisteadyhangout, dt64,
     {300, 300, 0, -30, 1, 1556, 5}, {-100, 0, 0, -30, 1, 1571, true, false}, 1e-3f},
    {"assault holds fire to 500 ms", aiassault, dt64,
     {300, 150.5f, 10, -30, 0, 485, 0}, {-200, 0, 0, 0, 0, 500, false, false}, 0},
    {"assault fires past 500 ms", aiassault, dt64,
     {300, 150.5f, 10, -30, 0, 486, 0}, {-200, 0, 0, 0, 0, 501, true, false}, 0},
    {"assault restarts past 1000 ms", aiassault, dt64,
     {300, 100.2f, 10, -30, 0, 986, 0}, {200, 0, 0, 0, 0, 0, true, false}, 0},
    {"assault falls between rows", aiassault, dt64,
     {300, 99.9f, 10, -30, 0, 0, 0}, {0, -50, 10, -30, 0, 15, false, false}, 0},
};
// clang-format on

class BehaviourFrame : public ::testing::TestWithParam<FrameCase> {};

// Takes one row of the table through a single frame. In "wait counts at 60 fps" the state 1
// doubles as the clock: 16 ms bring it to 17, while a change of 30 cancels the velocity of -30.
TEST_P(BehaviourFrame, SetsThisFramesChange) {
    const FrameCase& c = GetParam();
    ship s = enemy(c.ai, c.in.x, c.in.y);
    s.vx = c.in.vx;
    s.vy = c.in.vy;
    s.aistate = c.in.aistate;
    s.aitimer = c.in.aitimer;
    s.tag = c.in.tag;
    frame(s, c.dt);
    // A tolerance of 0 makes EXPECT_NEAR demand the exact value, so cases without sines or cosines
    // allow no rounding at all.
    EXPECT_NEAR(s.ax, c.out.ax, c.tol);
    EXPECT_NEAR(s.ay, c.out.ay, c.tol);
    EXPECT_NEAR(s.vx, c.out.vx, c.tol);
    EXPECT_NEAR(s.vy, c.out.vy, c.tol);
    EXPECT_EQ(s.aistate, c.out.aistate);
    EXPECT_EQ(s.aitimer, c.out.aitimer);
    EXPECT_EQ(s.fire1, c.out.fire1);
    EXPECT_EQ(s.fire2, c.out.fire2);
    EXPECT_EQ(s.x, c.in.x) << "only the bounds move a ship";
    EXPECT_EQ(s.y, c.in.y);
}

INSTANTIATE_TEST_SUITE_P(Behaviours, BehaviourFrame, ::testing::ValuesIn(frameCases),
                         casename<FrameCase>);

// The bounds hold whatever the behaviour did, for every row of the table.
std::vector<int> everyrowcode() {
    // The codes come from the table itself, so a row added there is put through the bounds tests
    // without a change here.
    std::vector<int> codes;
    for (const behaviourrow& row : behaviours()) codes.push_back(row.code);
    return codes;
}

class Bounds : public ::testing::TestWithParam<int> {};

// The starts lie beyond, on and just inside the edges: 640.5 is set back to 640, while 640 and
// 639.5 stay. At height 300 the rules for the top and bottom do not come into play.
TEST_P(Bounds, ClampTheLeftEdgeToThePlayField) {
    for (float x : {-5.0f, -0.5f, 700.0f, 640.5f, 0.0f, 640.0f, 639.5f, 320.0f}) {
        ship s = enemy(GetParam(), x, 300);
        frame(s, dt64);
        EXPECT_EQ(s.x, x < 0 ? 0 : x > 640 ? 640 : x) << "from x " << x;
    }
}

// The bound has the last word over the velocity a behaviour set: the dogfight dive writes -150,
// yet -50 must come out. Unlike x, the height is not clamped, so the ship has to fly back in.
TEST_P(Bounds, PullAShipAboveTheTopDownAt50) {
    ship s = enemy(GetParam(), 300, 500);
    s.vy = 70;
    frame(s, dt64);
    EXPECT_EQ(s.vy, -50);
    EXPECT_EQ(s.y, 500);
}

// The speed is set to 80 so that the result can be told from both the fixed 50 of the top edge and
// the 1000 that enemy() gives.
TEST_P(Bounds, SendAShipBelowTheBottomOutAtFullSpeed) {
    ship s = enemy(GetParam(), 300, -10);
    s.speed = 80;
    s.vy = 70;
    frame(s, dt64);
    EXPECT_EQ(s.vy, -80);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, Bounds, ::testing::ValuesIn(everyrowcode()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter name, so this form needs codes that are not negative, and
                             // each code may occur once.
                             return "code" + std::to_string(info.param);
                         });

// A code without a behaviour leaves the ship to the bounds alone, which let a
// ship exactly on the top or bottom edge keep its velocity.
TEST(UnhandledAi, LeavesAShipOnTheEdgesAlone) {
    // Both edges belong to the field: only a height above 480 or below 0 changes the velocity, so
    // an upward 7 survives at 480 too.
    for (float y : {480.0f, 0.0f}) {
        ship s = enemy(behaviours().nextcode(), 300, y);
        s.vy = 7;
        ::testing::internal::CaptureStdout();
        frame(s, dt64);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(s.vy, 7) << "at y " << y;
    }
}

TEST(UnhandledAi, PrintsTheCodeAndStillAppliesTheBounds) {
    // Covers the code after the table's rows, the code of a ship without a behaviour, and a
    // negative one; each has to take the same way out.
    for (int code : {behaviours().nextcode(), int(ainone), -3}) {
        ship s = enemy(code, 300, 300);
        s.vx = 12;
        s.vy = -34;
        ::testing::internal::CaptureStdout();
        // Two frames must give two lines: the complaint is repeated each frame, not kept to the
        // first one.
        frame(s, dt64);
        frame(s, dt64);
        std::string line = "Unhandled AI " + std::to_string(code) + "\n";
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), line + line);
        EXPECT_EQ(s.ax, 0);
        EXPECT_EQ(s.ay, 0);
        EXPECT_EQ(s.vx, 12);
        EXPECT_EQ(s.vy, -34);

        // The same ship now leaves the field on two sides at once. Both bounds must act in one
        // frame, although no behaviour ran before them.
        s.x = -1;
        s.y = 481;
        ::testing::internal::CaptureStdout();
        frame(s, dt64);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(s.vy, -50);
    }
}

TEST(UnhandledAi, CodesFarOutsideTheBehavioursAreReportedSafely) {
    // At the ends of int, a lookup that negated the code or subtracted an offset from it could
    // overflow, so these values go further than the -3 above.
    for (int code : {INT_MIN, INT_MIN + 1, INT_MAX}) {
        ship s = enemy(code, 300, 300);
        s.vx = 12;
        ::testing::internal::CaptureStdout();
        frame(s, dt64);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "Unhandled AI " + std::to_string(code) + "\n");
        EXPECT_EQ(s.vx, 12);
    }
}

// Every behaviour code the game names has its row, a player's ship (0) none,
// and every row of the table runs without a complaint.
TEST(BehaviourTable, HasARowForEveryNamedCodeAndEveryRowRuns) {
    const codetable<behaviourrow> table = behaviours();
    EXPECT_EQ(table.find(ainone), nullptr);
    // This walk needs the named codes to be consecutive from aisimple to aibuzzandescape; a gap in
    // the numbers would fail as a missing row.
    for (int code = aisimple; code <= aibuzzandescape; ++code) {
        const behaviourrow* row = table.find(code);
        // The assertion ends the test here, since the next line reads through the pointer.
        ASSERT_NE(row, nullptr) << code;
        EXPECT_EQ(row->code, code);
    }
    // Walking the table instead of the names also reaches rows whose code lies outside the named
    // range.
    for (const behaviourrow& row : table) {
        ASSERT_NE(row.run, nullptr) << row.code;
        ship s = enemy(row.code, 300, 300);
        ::testing::internal::CaptureStdout();
        // No targets are passed, so each behaviour, the buzzing one included, has to cope with a
        // null list.
        frame(s, dt64);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << row.code;
    }
}

// A row of ships whose behaviour the schedule draws at random takes its share
// of one value of the generator among the rows marked for random rows, in
// table order.  What the random rows of every shipped mission fly hangs on
// this list: a row marked for random rows, added or moved, re-deals them all.
// So the list is pinned here, and a new behaviour is appended unmarked unless
// the missions are meant to change; assault and buzzAndEscape come only from
// ship files.
TEST(BehaviourTable, PinsTheRandomRowsOfTheShippedMissions) {
    const std::vector<int> shipped = {
        aisimple,  aicoswav, aicircle,    aiwait,     aifake,        aicomplex,      aiinvade,
        aihangout, ainasty,  ailightning, aidogfight, aicircleshoot, aisteadyhangout};
    // The comparison covers order as well as content. Swapping two rows keeps the shares the same
    // size but gives the same random value another behaviour; a fourteenth row would shrink each
    // share from 1/13 to 1/14.
    EXPECT_EQ(randomrowcodes(), shipped);
}

// The expected values are drawn first, then the same seed is set again so that the behaviour meets
// the same sequence. Height 240 lies inside the band, and the ship does not move out of it between
// frames.
TEST(Fake, JoltsWithOneRandomValueEachFrameInsideTheBand) {
    srand(1234);
    // The initialisers in braces are evaluated from left to right, so r[0] is the first value
    // drawn.
    int r[3] = {rand(), rand(), rand()};
    ship s = enemy(aifake, 300, 240);
    srand(1234);
    for (int i = 0; i < 3; ++i) {
        frame(s, dt64);
        EXPECT_EQ(s.ax, jolt(r[i])) << "frame " << i;
        EXPECT_EQ(s.ay, -50);
    }
    // Counts the draws: after three frames the generator must stand at its fourth value. An extra
    // draw would shift the values that all later users of rand() get.
    srand(1234);
    for (int i = 0; i < 3; ++i) rand();
    int next = rand();
    srand(1234);
    for (int i = 0; i < 3; ++i) frame(s, dt64);
    EXPECT_EQ(rand(), next) << "one draw a frame, no more";
}

TEST(Fake, DrawsNothingOutsideTheBand) {
    // 230 and 250 are themselves outside the band; the other two heights lie clearly below and
    // above it.
    for (float y : {230.0f, 250.0f, 229.0f, 400.0f}) {
        ship s = enemy(aifake, 300, y);
        srand(99);
        // The first value is noted and the seed set again. If the frame draws nothing, the next
        // rand() still returns that value.
        int first = rand();
        srand(99);
        frame(s, dt64);
        EXPECT_EQ(s.ax, 0) << "at y " << y;
        EXPECT_EQ(rand(), first) << "at y " << y;
    }
}

TEST(Fake, JoltsStayWithinPlusMinus125) {
    ship s = enemy(aifake, 300, 231);
    srand(5);
    float lo = 0, hi = 0;
    // Jolts spread evenly over 250 units, so about 2% fall beyond 120 on either side, some 100 of
    // the 5000. That leaves the two checks after the loop plenty to find.
    for (int i = 0; i < 5000; ++i) {
        frame(s, dt64);
        EXPECT_GT(s.ax, -125);
        // The upper end is included because a random value of 0 gives exactly 125.
        EXPECT_LE(s.ax, 125);
        lo = std::min(lo, s.ax);
        hi = std::max(hi, s.ax);
    }
    EXPECT_LT(lo, -120) << "jolts go both ways";
    EXPECT_GT(hi, 120);
}

TEST(Lightning, JoltsOncePastASecondFromTwoRandomValues) {
    ship s = enemy(ailightning, 300, 300);
    s.aitimer = 986; // passes 1000 in the next 15 ms frame
    srand(77);
    // The declarators are evaluated in order, so r1 is the first draw and r2 the second. The
    // behaviour must use them in that order as well, or both expectations fail.
    int r1 = rand(), r2 = rand();
    srand(77);
    frame(s, dt64);
    EXPECT_EQ(s.aitimer, 0);
    // The remainder runs from 0 to 4, which gives drops from -50 to -250 in steps of 50; a
    // remainder of 3, for example, gives -200.
    EXPECT_EQ(s.ay, -50 - 50 * (r1 % 5)) << "the first draw picks the drop";
    EXPECT_EQ(s.ax, jolt(r2)) << "the second the sideways jolt";
    // This is the value left for the next user after the jolt. It must be the third of the
    // sequence, which the replay below reaches by discarding two.
    int afterjolt = rand();
    srand(77);
    rand();
    rand();
    EXPECT_EQ(afterjolt, rand()) << "two draws, no more";
}

// 62 frames make 992 ms and 63 make 1008, the first count above 1000. The timer restarts at 0 and
// does not carry the spare 8 ms over, so the jolts stay exactly 63 frames apart.
TEST(Lightning, JoltsEvery63rdFrameAt60Fps) {
    ship s = enemy(ailightning, 300, 300);
    srand(3);
    std::vector<int> jolts;
    for (int f = 1; f <= 200; ++f) {
        frame(s, dt60);
        // The drop marks a jolt because it is at least 50 in size; the sideways part may happen to
        // be 0.
        if (s.ay != 0) {
            jolts.push_back(f);
        } else {
            EXPECT_EQ(s.ax, 0) << "frame " << f;
        }
    }
    EXPECT_EQ(jolts, (std::vector<int>{63, 126, 189}));
}

// 63 * 40 frames hold 40 jolts, and each adds its drop and then its sideways part to the path.
// Equal seeds must give equal paths, values and order alike.
TEST(Lightning, DropsAreFiftyToTwoHundredFiftyAndRepeatWithTheSeed) {
    auto run = [](unsigned seed) {
        ship s = enemy(ailightning, 300, 300);
        srand(seed);
        std::vector<float> path;
        for (int f = 0; f < 63 * 40; ++f) {
            frame(s, dt60);
            if (s.ay != 0) {
                path.push_back(s.ay);
                path.push_back(s.ax);
            }
        }
        return path;
    };
    std::vector<float> a = run(11);
    EXPECT_EQ(a, run(11));
    EXPECT_NE(a, run(12));
    std::set<float> drops;
    // Drops stand at the even places of the path, so steps of two skip the sideways parts.
    for (size_t i = 0; i < a.size(); i += 2) drops.insert(a[i]);
    // The set must hold all five sizes and nothing else, so it checks the range and also that 40
    // draws reach every step.
    EXPECT_EQ(drops, (std::set<float>{-50, -100, -150, -200, -250}));
}

// The ship stays at 300, above the height where looping starts, so this also shows that the firing
// clock runs while it falls. Listing single frames proves that the triggers are let go in the next
// one.
TEST(CircleShoot, HoldsBothTriggersInOneFrameEveryThreeSeconds) {
    ship s = enemy(aicircleshoot, 300, 300);
    std::vector<int> volleys;
    for (int f = 1; f <= 400; ++f) {
        frame(s, dt60);
        EXPECT_EQ(s.fire1, s.fire2);
        if (s.fire1) volleys.push_back(f);
    }
    // 188 frames of 16 ms is the first count above 3000
    EXPECT_EQ(volleys, (std::vector<int>{188, 376}));
}

TEST(Assault, HoldsGunOneForTheSecondHalfOfEachSecond) {
    ship s = enemy(aiassault, 300, 150.5f);
    std::vector<int> held;
    for (int f = 1; f <= 130; ++f) {
        s.x = 300; // stay on the row
        frame(s, dt60);
        EXPECT_FALSE(s.fire2);
        if (s.fire1) held.push_back(f);
    }
    // above 500 ms from frame 32 (512 ms); the cycle restarts after frame 63 (1008 ms)
    std::vector<int> expect;
    // Frame 31 stands at 496 ms and does not fire yet. Frame 63 restarts the timer but still holds
    // the trigger, so it belongs to the burst.
    for (int f = 32; f <= 63; ++f) expect.push_back(f);
    // The second cycle is the first moved on by 63 frames, so it holds from 95 to 126. The last
    // four frames of the loop must be quiet again.
    for (int f = 63 + 32; f <= 126; ++f) expect.push_back(f);
    EXPECT_EQ(held, expect);
}

TEST(Hangout, KeepsGunOneHeldAndSwaysOnceBelowItsTag) {
    ship s = enemy(aihangout, 300, 100);
    s.tag = 480 * 3 + 90; // height 90
    frame(s, dt64);
    EXPECT_EQ(s.aistate, 0);
    EXPECT_TRUE(s.fire1);
    // Cleared by hand so that the check after the next frame proves the trigger was pulled anew
    // and is not left over from the first.
    s.fire1 = false;
    // Just under the height of 90: the state changes in this frame, and the trigger is held on
    // both sides of the change.
    s.y = 89.9f;
    frame(s, dt64);
    EXPECT_EQ(s.aistate, 1);
    EXPECT_TRUE(s.fire1);
    EXPECT_FALSE(s.fire2);
}

// The buzzing ship against its targets.  Speed 100 unless a case says otherwise.
ship buzzer(float x, float y) {
    ship s = enemy(aibuzzandescape, x, y);
    s.speed = 100;
    return s;
}

// Player ships at the given lower-left corners, in list order.  Built in
// place: the list holds the very ships, not copies with fresh tags.
std::list<ship> targets(std::initializer_list<std::pair<float, float>> corners) {
    std::list<ship> l;
    for (auto [x, y] : corners) {
        ship& t = l.emplace_back();
        t.x = x;
        t.y = y;
        t.player = 1;
    }
    return l;
}

TEST(BuzzAndEscape, WithNoTargetsEscapesFromTheNextFrame) {
    std::list<ship> none;
    // An empty list and no list at all must act alike. The cast gives both elements the same type;
    // with a bare nullptr the compiler could not deduce the type of the braced list.
    for (std::list<ship>* players : {&none, static_cast<std::list<ship>*>(nullptr)}) {
        ship s = buzzer(300, 300);
        s.vx = 30;
        s.vy = -40;
        frame(s, dt64, players);
        EXPECT_EQ(s.aistate, 2);
        EXPECT_EQ(s.vx, 30) << "the velocity is left alone this frame";
        EXPECT_EQ(s.vy, -40);
        EXPECT_TRUE(s.fire1 && s.fire2);
        // The first frame only switches the state, still with both triggers held. This second one
        // sets the escape velocity and lets them go.
        frame(s, dt64, players);
        EXPECT_EQ(s.vx, 0);
        EXPECT_EQ(s.vy, -100);
        EXPECT_FALSE(s.fire1 || s.fire2);
    }
}

TEST(BuzzAndEscape, IgnoresTargets800UnitsAwayOrMore) {
    // 480 and 640 are the legs of a right triangle with a hypotenuse of 800, so the limit itself
    // is tested without rounding. The distance runs from corner to corner, not to the point above
    // the target.
    std::list<ship> far = targets({{300 + 480, 300 + 640}}); // exactly 800 away
    ship s = buzzer(300, 300);
    frame(s, dt64, &far);
    EXPECT_EQ(s.aistate, 2);

    // One unit less in height gives a distance of about 799.2, enough for the ship to approach.
    std::list<ship> near = targets({{300 + 480, 300 + 639}});
    ship t = buzzer(300, 300);
    frame(t, dt64, &near);
    EXPECT_EQ(t.aistate, 0);
    EXPECT_GT(t.vx, 0);
}

TEST(BuzzAndEscape, FliesAtFullSpeedTowardThePointAboveItsTarget) {
    // The ship aims 200 units above its target, so a target at height 0 draws it toward (300,
    // 200).
    std::list<ship> one = targets({{300, 0}});
    ship s = buzzer(0, 400);
    frame(s, dt64, &one);
    // offset (300, -200), 360.555 long, scaled to 100
    EXPECT_NEAR(s.vx, 83.2050f, 1e-3);
    EXPECT_NEAR(s.vy, -55.4700f, 1e-3);
    EXPECT_EQ(s.aistate, 0);
    EXPECT_TRUE(s.fire1 && s.fire2);
}

// With targets at (310, 90) and (0, 0) the first is nearer, and the point above it is (310, 290):
// an offset of (10, -10) from the ship. On a tie the earlier target in the list must stay chosen,
// so the sign of vx tells which one won.
TEST(BuzzAndEscape, ChoosesTheNearestTargetAndTheFirstOfEquals) {
    struct Case {
        const char* what;
        std::list<ship> players;
        float vx, vy;
    } cases[] = {
        {"nearest second in the list", targets({{0, 0}, {310, 90}}), 10, -10},
        {"nearest first in the list", targets({{310, 90}, {0, 0}}), 10, -10},
        {"equally near: the first", targets({{250, 300}, {350, 300}}), -50, 200},
        {"equally near, other order", targets({{350, 300}, {250, 300}}), 50, 200},
    };
    for (Case& c : cases) {
        ship s = buzzer(300, 300);
        // The speed has to exceed the length of the offset, or the velocity would be scaled down.
        // At 1000 it equals the offset, and exact comparison works.
        s.speed = 1000;
        frame(s, dt64, &c.players);
        EXPECT_EQ(s.vx, c.vx) << c.what;
        EXPECT_EQ(s.vy, c.vy) << c.what;
    }
}

// The limit applies to each axis on its own, with 20 included: (20, -20) is about 28.3 away and
// still hovers, while (20.5, 0) is nearer and does not.
TEST(BuzzAndEscape, HoversWithin20UnitsOnBothAxes) {
    struct Case {
        float dx, dy; // the ship's offset from the point above its target
        bool hovers;
    } cases[] = {{20, -20, true},   {-20, 20, true},    {0, 0, true},
                 {20.5f, 0, false}, {0, -20.5f, false}, {-25, 25, false}};
    for (const Case& c : cases) {
        std::list<ship> one = targets({{300, 100}});
        ship s = buzzer(300 + c.dx, 300 + c.dy);
        // An arbitrary value that shows who touches the timer: entering the hover sets it to 0,
        // while a ship still approaching must keep the 77.
        s.aitimer = 77;
        frame(s, dt64, &one);
        EXPECT_EQ(s.aistate, c.hovers ? 1 : 0) << c.dx << "," << c.dy;
        EXPECT_EQ(s.aitimer, c.hovers ? 0 : 77);
        EXPECT_EQ(s.vx, -c.dx) << "still closing in this frame";
        EXPECT_EQ(s.vy, -c.dy);
    }
}

TEST(BuzzAndEscape, HoversFiringForASecondThenEscapesForGood) {
    std::list<ship> one = targets({{300, 100}});
    ship s = buzzer(300, 300);
    // Starts directly in the hover, as if the approach had ended in the frame before.
    s.aistate = 1;
    // 66 frames of 15 ms make 990, still short of 1000; the 67th brings 1005 and ends the hover.
    for (int f = 1; f <= 66; ++f) {
        frame(s, dt64, &one);
        ASSERT_EQ(s.aistate, 1) << "frame " << f;
        EXPECT_EQ(s.aitimer, 15 * f);
        EXPECT_EQ(s.vx, 0);
        EXPECT_EQ(s.vy, 0);
        EXPECT_TRUE(s.fire1 && s.fire2);
    }
    frame(s, dt64, &one); // 1005 ms
    EXPECT_EQ(s.aistate, 2);
    EXPECT_TRUE(s.fire1 && s.fire2) << "the last hover frame still fires";
    // The target still stands within reach, so only the state keeps the ship from turning back.
    for (int f = 0; f < 10; ++f) {
        frame(s, dt64, &one);
        EXPECT_EQ(s.aistate, 2) << "never approaches again";
        EXPECT_EQ(s.vx, 0);
        EXPECT_EQ(s.vy, -100);
        EXPECT_FALSE(s.fire1 || s.fire2);
    }
}

TEST(BuzzAndEscape, LeavesTheHoverWhenTheTimerReaches1000) {
    std::list<ship> one = targets({{300, 100}});
    ship s = buzzer(300, 300);
    s.aistate = 1;
    // 984 + 15 = 999 keeps the hover and 985 + 15 = 1000 ends it, so reaching 1000 is enough here;
    // the lightning timer has to pass it.
    s.aitimer = 984;
    frame(s, dt64, &one); // 999
    EXPECT_EQ(s.aistate, 1);
    s.aitimer = 985;
    frame(s, dt64, &one); // 1000
    EXPECT_EQ(s.aistate, 2);
}

TEST(BuzzAndEscape, EscapesAtItsOwnSpeed) {
    ship s = buzzer(300, 300);
    // A speed unlike the 100 of buzzer() shows that the escape takes the ship's own value and no
    // fixed one.
    s.speed = 60;
    s.aistate = 2;
    frame(s, dt64);
    EXPECT_EQ(s.vy, -60);
}

} // namespace
