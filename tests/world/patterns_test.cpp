// The firing patterns: which shots a volley appends, of which kinds, from
// which points of the ship, in which order; and the table they fire from.

#include "tests/world/testguns.h"
#include "world/patterns.h"

#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <vector>

namespace {

// The firing ship: (100, 200), 40 x 20, so fraction f of the width is at
// x = 100 + 40 f and mid-height is y = 210.
constexpr float shipx = 100, shipy = 200, shipw = 40, shiph = 20;

// One expected shot: centre, velocity kind a, look b, motion c, damage d.
struct want {
    // The centre is compared, not the corner, so an expected point does not depend on the size of
    // the shot's look.
    double cx, cy;
    int a, b, c, d;
};

// A shot at mid-height that uses one kind for all four properties: k(0.25, 1) is expected at (110,
// 210) with kind 1 throughout.
want k(double f, int kind) {
    return {shipx + f * shipw, shipy + shiph / 2, kind, kind, kind, kind};
}
// Like k, but with the four kinds given separately, for patterns that mix them in one shot.
want m(double f, int a, int b, int c, int d) {
    return {shipx + f * shipw, shipy + shiph / 2, a, b, c, d};
}
// Takes a point in world units instead of a fraction of the width. Velocity has its own kind a,
// while look, motion and damage share s.
want at(double cx, double cy, int a, int s) {
    return {cx, cy, a, s, s, s};
}

// The table gun with motion code k for kind k, so every kind is readable back
// from the shot: vx = velocity kind, kind = look kind, motion = motion kind,
// damage - 1 = damage kind.
gun patterngun(int pattern, int level) {
    gun g = tablegun();
    for (int i = 0; i < numshotkinds; ++i) g.edittables().shotmotion[i] = i;
    g.pattern = pattern;
    g.gunlevel = level;
    return g;
}

std::list<shot> fire(gun& g, int player = 1) {
    ship s = boxship(shipx, shipy, shipw, shiph, player);
    std::list<shot> out;
    doshots(&g, &out, &s);
    return out;
}

// Order counts as well as content, since shots are matched to the wanted list by position. The
// size is asserted first because wanted is indexed without a check.
void expectvolley(const std::list<shot>& got, const std::vector<want>& wanted) {
    ASSERT_EQ(got.size(), wanted.size());
    size_t i = 0;
    for (const shot& t : got) {
        const want& w = wanted[i];
        SCOPED_TRACE(testing::Message() << "shot " << i++);
        EXPECT_NEAR(t.x + t.w / 2, w.cx, 1e-3);
        EXPECT_NEAR(t.y + t.h / 2, w.cy, 1e-3);
        EXPECT_EQ(t.vx, float(w.a)) << "velocity kind";
        EXPECT_EQ(t.kind, w.b) << "look kind";
        EXPECT_EQ(t.motion, w.c) << "motion kind";
        EXPECT_EQ(t.damage, w.d + 1) << "damage kind";
    }
}

struct volleyrow {
    int pattern, level;
    std::vector<want> shots;
};

// Each row gets a new gun, so nothing carries over from one volley to the next. A failed size
// check leaves only expectvolley, and the remaining rows still run.
void checkrows(const std::vector<volleyrow>& rows) {
    for (const volleyrow& r : rows) {
        SCOPED_TRACE(testing::Message() << "pattern " << r.pattern << " level " << r.level);
        gun g = patterngun(r.pattern, r.level);
        expectvolley(fire(g), r.shots);
    }
}

TEST(Patterns, SingleAndTwinFireTheKindOfTheLevel) {
    checkrows({
        {patternsingle, 0, {k(0.5, 0)}},
        {patternsingle, 6, {k(0.5, 6)}},
        {patterntwin, 0, {k(0.2, 0), k(0.8, 0)}},
        {patterntwin, 9, {k(0.2, 9), k(0.8, 9)}},
    });
}

TEST(Patterns, CodesOutsideTheTableFireAsSingle) {
    // Taken from the table, so the test keeps probing just past the end when patterns are added.
    // The INT_MAX and INT_MIN rows would expose a lookup that used the code without a proper range
    // test.
    const int past = patterns().nextcode();
    checkrows({
        {past, 4, {k(0.5, 4)}},
        {past + 2, 3, {k(0.5, 3)}},
        {patternsingle - 1, 9, {k(0.5, 9)}},
        {INT_MAX, 7, {k(0.5, 7)}},
        {INT_MIN, 2, {k(0.5, 2)}},
    });
}

// Every pattern code the game names has its row, and nothing below
// patternsingle has one.
TEST(PatternTable, HasARowForEveryNamedCode) {
    const codetable<patternrow> table = patterns();
    EXPECT_EQ(table.find(patternsingle - 1), nullptr);
    // The loop relies on the codes being consecutive, with patternwings the last. Comparing each
    // row's own code with the one looked up catches a row that stands in the wrong place.
    for (int code = patternsingle; code <= patternwings; ++code) {
        const patternrow* row = table.find(code);
        ASSERT_NE(row, nullptr) << code;
        EXPECT_EQ(row->code, code);
        EXPECT_NE(row->run, nullptr) << code;
    }
}

TEST(Patterns, StaggeredCountsByLevel) {
    // A level does not always add one shot: levels 4, 7 and 8 add two. The 13 at level 9 are six
    // from mid-height, six moved back and one in the centre.
    const size_t counts[10] = {1, 2, 3, 4, 6, 7, 8, 10, 12, 13};
    for (int level = 0; level < 10; ++level) {
        gun g = patterngun(patternstaggered, level);
        EXPECT_EQ(fire(g).size(), counts[level]) << level;
    }
}

TEST(Patterns, StaggeredVolleys) {
    // Moved-back shots at level 9: half a firing period (0.1 s) earlier, so
    // kind k starts shotvy[k] / 10 = 10 + k lower and shotvx[k] / 10 = k / 10 to
    // the left.
    const double y = shipy + shiph / 2;
    // With inx the start is shifted sideways as well as down. back(0.25, 6, true) gives x = 110 -
    // 0.6 = 109.4 and y = 210 - 16 = 194, while the kind 5 pair keeps its x and only drops to 195.
    auto back = [y](double f, int kind, bool inx) {
        return want{
            shipx + f * shipw - (inx ? kind * 0.1 : 0), y - (10 + kind), kind, kind, kind, kind};
    };
    checkrows({
        {patternstaggered, 0, {k(0.5, 0)}},
        {patternstaggered, 1, {k(0.25, 0), k(0.75, 0)}},
        {patternstaggered, 2, {k(0.5, 0), k(0.25, 1), k(0.75, 2)}},
        {patternstaggered,
         5,
         {k(0.25, 0), k(0.75, 0), k(0.25, 1), k(0.75, 2), k(0.1, 3), k(0.9, 4), k(0.5, 5)}},
        {patternstaggered,
         9,
         {k(0.25, 0), k(0.75, 0), k(0.25, 1), k(0.75, 2), k(0.1, 3), k(0.9, 4),
          back(0.25, 5, false), back(0.75, 5, false), back(0.25, 6, true), back(0.75, 7, true),
          back(0.1, 8, true), back(0.9, 9, true), k(0.5, 5)}},
    });
}

TEST(Patterns, StaggeredStreamsAlternateOnEitherSide) {
    for (int player : {1, 0}) {
        gun g = patterngun(patternstaggered, 6);
        // Raising the speed from the table's 150 doubles the shift to 300 * 0.1 = 30, which shows
        // that it is worked out from the gun's own table and is not a fixed distance.
        g.edittables().shotvy[5] = 300;
        const std::list<shot> shots = fire(g, player);
        ASSERT_EQ(shots.size(), 8u);
        auto it = shots.begin();
        // The first six shots are those fired from mid-height; the pair of kind 5 that is moved
        // back follows them.
        std::advance(it, 6);
        for (int i = 0; i < 2; ++i, ++it) {
            EXPECT_EQ(it->kind, 5);
            // 30 lower for a player ship, 30 higher for an enemy (its shots fly down).
            EXPECT_NEAR(it->y + it->h / 2, player ? 180 : 240, 1e-4) << player;
        }
    }
}

TEST(Patterns, CenterPairs) {
    // Between the first and last pairs the left shot takes the odd kind and the right shot the
    // next even one. The offset from the centre grows from 0.05 to 0.2 and then shrinks again for
    // the last two pairs.
    checkrows({
        {patterncenterpairs, 1, {k(0.45, 0), k(0.55, 0)}},
        {patterncenterpairs, 2, {k(0.45, 0), k(0.55, 0), k(0.4, 1), k(0.6, 2)}},
        {patterncenterpairs,
         9,
         {k(0.45, 0), k(0.55, 0), k(0.4, 1), k(0.6, 2), k(0.35, 3), k(0.65, 4), k(0.3, 5),
          k(0.7, 6), k(0.4, 7), k(0.6, 8), k(0.45, 9), k(0.55, 9)}},
    });
}

TEST(Patterns, Mixed) {
    // Velocity kind follows the shot's place in the volley, and motion kind is one less, but not
    // below 0. Look and damage fall by one from pair to pair: level 4 runs 4, 3, 2, 1, 0 and level
    // 9 runs 9, 8, 7, 6, 5. Level 7 lies between them, with the first three pairs as at level 9
    // and the last two still as at level 4.
    checkrows({
        {patternmixed, 0, {k(0.35, 0), k(0.65, 0)}},
        {patternmixed,
         1,
         {m(0.35, 0, 1, 0, 1), m(0.65, 0, 1, 0, 1), m(0.05, 1, 0, 0, 0), m(0.95, 1, 0, 0, 0)}},
        {patternmixed,
         2,
         {m(0.35, 0, 2, 0, 2), m(0.65, 0, 2, 0, 2), m(0.05, 1, 1, 0, 1), m(0.95, 1, 1, 0, 1),
          m(0.5, 2, 0, 1, 0), m(0.5, 3, 0, 2, 0)}},
        {patternmixed,
         3,
         {m(0.35, 0, 3, 0, 3), m(0.65, 0, 3, 0, 3), m(0.05, 1, 2, 0, 2), m(0.95, 1, 2, 0, 2),
          m(0.5, 2, 1, 1, 1), m(0.5, 3, 1, 2, 1), m(0.5, 4, 0, 3, 0), m(0.5, 5, 0, 4, 0)}},
        {patternmixed,
         4,
         {m(0.35, 0, 4, 0, 4), m(0.65, 0, 4, 0, 4), m(0.05, 1, 3, 0, 3), m(0.95, 1, 3, 0, 3),
          m(0.5, 2, 2, 1, 2), m(0.5, 3, 2, 2, 2), m(0.5, 4, 1, 3, 1), m(0.5, 5, 1, 4, 1),
          m(0.5, 6, 0, 5, 0), m(0.5, 7, 0, 6, 0)}},
        {patternmixed,
         7,
         {m(0.35, 0, 9, 0, 9), m(0.65, 0, 9, 0, 9), m(0.05, 1, 8, 0, 8), m(0.95, 1, 8, 0, 8),
          m(0.5, 2, 7, 1, 7), m(0.5, 3, 7, 2, 7), m(0.5, 4, 1, 3, 1), m(0.5, 5, 1, 4, 1),
          m(0.5, 6, 0, 5, 0), m(0.5, 7, 0, 6, 0)}},
        {patternmixed,
         9,
         {m(0.35, 0, 9, 0, 9), m(0.65, 0, 9, 0, 9), m(0.05, 1, 8, 0, 8), m(0.95, 1, 8, 0, 8),
          m(0.5, 2, 7, 1, 7), m(0.5, 3, 7, 2, 7), m(0.5, 4, 6, 3, 6), m(0.5, 5, 6, 4, 6),
          m(0.5, 6, 5, 5, 5), m(0.5, 7, 5, 6, 5)}},
    });
}

TEST(Patterns, RingFiresFromTheBoxPoints) {
    const double l = shipx, r = shipx + shipw, c = shipx + shipw / 2;
    const double b = shipy, t = shipy + shiph, mid = shipy + shiph / 2;
    // Each point of the box keeps its own velocity kind at every level: top 0, left 1, right 2,
    // bottom 3 and the corners 4 to 7. The level decides which points fire and how strong they
    // are, so level 5 has sides and corners but no front shot.
    checkrows({
        {patternring, 0, {at(c, t, 0, 0)}},
        {patternring, 1, {at(l, mid, 1, 0), at(r, mid, 2, 0)}},
        {patternring, 3, {at(c, t, 0, 2), at(l, mid, 1, 1), at(r, mid, 2, 1), at(c, b, 3, 0)}},
        {patternring,
         4,
         {at(c, t, 0, 3), at(l, t, 4, 2), at(r, t, 5, 2), at(l, b, 6, 2), at(r, b, 7, 2)}},
        {patternring,
         5,
         {at(l, mid, 1, 3), at(r, mid, 2, 3), at(l, t, 4, 2), at(r, t, 5, 2), at(l, b, 6, 2),
          at(r, b, 7, 2)}},
        {patternring,
         9,
         {at(c, t, 0, 9), at(l, mid, 1, 7), at(r, mid, 2, 7), at(c, b, 3, 6), at(l, t, 4, 8),
          at(r, t, 5, 8), at(l, b, 6, 8), at(r, b, 7, 8)}},
    });
    // An enemy's front shot starts at its top edge too.
    gun g = patterngun(patternring, 2);
    const std::list<shot> shots = fire(g, 0);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shots.front().y + shots.front().h / 2, t, 1e-4);
    EXPECT_EQ(shots.front().vy, -100) << "the front's velocity kind 0, flying down";
}

TEST(Patterns, Tiered) {
    // Pairs step outwards by 0.14 of the width, from 0.43 to 0.01 on the left, and lose one kind
    // with each step. The innermost pair is the strongest, and a new outer pair starts at kind 0.
    checkrows({
        {patterntiered, 0, {k(0.43, 0), k(0.57, 0)}},
        {patterntiered,
         5,
         {k(0.43, 2), k(0.57, 2), k(0.29, 1), k(0.71, 1), k(0.15, 0), k(0.85, 0)}},
        {patterntiered,
         9,
         {k(0.43, 3), k(0.57, 3), k(0.29, 2), k(0.71, 2), k(0.15, 1), k(0.85, 1), k(0.01, 0),
          k(0.99, 0)}},
    });
}

TEST(Patterns, Wings) {
    const std::vector<want> seven = {k(0.9, 0), k(0.9, 4), k(0.1, 4), k(0.1, 0),
                                     k(0.7, 0), k(0.7, 4), k(0.3, 4), k(0.3, 0)};
    // Both start as copies of seven, so the centre shots pushed below come after the eight wing
    // shots, which is the order the volley must have.
    std::vector<want> eight = seven, nine = seven;
    eight.push_back(k(0.5, 8));
    nine.push_back(k(0.5, 8));
    nine.push_back(k(0.5, 9));
    // Higher levels regroup the shots instead of only adding some. Level 4 swaps the strong wing
    // kinds 8 and 9 for pairs of 0 and 4, and level 7 gives up the centre shot of level 6 to
    // complete the inner wings.
    checkrows({
        {patternwings, 0, {k(0.5, 8)}},
        {patternwings, 1, {k(0.5, 8), k(0.5, 4)}},
        {patternwings, 2, {k(0.9, 8), k(0.1, 9), k(0.5, 4)}},
        {patternwings, 3, {k(0.9, 8), k(0.1, 9), k(0.5, 4), k(0.5, 0)}},
        {patternwings, 4, {k(0.9, 0), k(0.9, 4), k(0.1, 4), k(0.1, 0), k(0.5, 8)}},
        {patternwings, 5, {k(0.9, 0), k(0.9, 4), k(0.1, 4), k(0.1, 0), k(0.5, 0), k(0.5, 4)}},
        {patternwings,
         6,
         {k(0.9, 0), k(0.9, 4), k(0.1, 4), k(0.1, 0), k(0.7, 0), k(0.3, 4), k(0.5, 8)}},
        {patternwings, 7, seven},
        {patternwings, 8, eight},
        {patternwings, 9, nine},
    });
}

TEST(Patterns, ArmorFiresNothingAndRepairMends) {
    for (int level = 0; level < 10; ++level) {
        gun g = patterngun(patternarmor, level);
        EXPECT_TRUE(fire(g).empty());
    }
    struct row {
        float shield, armor;
        int repair;
        float wantshield, wantarmor;
    };
    // Armor gains the full repair value up to 100, even when the shield is empty: 95 + 10 stops at
    // 100. The shield's loss is a separate amount, as 40 drops to 35 with a repair of 7, and it
    // stops at 0. Negative armor is raised like any other, from -10 to -3.
    const row rows[] = {
        {3, 95, 10, 0, 100},
        {0, 50, 10, 0, 60},
        {40, 50, 7, 35, 57},
        {40, -10, 7, 35, -3},
    };
    for (const row& r : rows) {
        gun g = patterngun(patternrepair, 4);
        // The repair amount is read from the damage table at the gun's level, here 4.
        g.edittables().damage[4] = r.repair;
        ship s = boxship(0, 0, 16, 16);
        s.shield = r.shield;
        s.armor = r.armor;
        std::list<shot> out;
        doshots(&g, &out, &s);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(s.shield, r.wantshield);
        EXPECT_EQ(s.armor, r.wantarmor);
    }
}

TEST(Patterns, LevelOutsideTheTablesFiresNothing) {
    // The range takes in one unknown code on either side, which would otherwise fire as single,
    // and also armor and repair. Levels -1 and 10 are the nearest outside 0 to 9. Shield and armor
    // start at 50 so that a repair would show in both.
    for (int pattern = patternsingle - 1; pattern <= patterns().nextcode(); ++pattern) {
        for (int level : {-1, 10, 99}) {
            gun g = patterngun(pattern, level);
            ship s = boxship(0, 0, 16, 16);
            s.shield = 50;
            s.armor = 50;
            std::list<shot> out;
            doshots(&g, &out, &s);
            EXPECT_TRUE(out.empty()) << pattern << " " << level;
            EXPECT_EQ(s.shield, 50);
            EXPECT_EQ(s.armor, 50);
        }
    }
}

TEST(Patterns, VolleysAppendAndCarryOwnerAndSide) {
    gun g = patterngun(patterntwin, 2);
    // Side 2 is neither the enemy's 0 nor the usual 1, so the check below shows that the number
    // itself reaches the shots and not just a player flag.
    ship s = boxship(shipx, shipy, shipw, shiph, 2);
    std::list<shot> out;
    // A default shot has no owner, which tells it apart from the fired ones. Two twin volleys then
    // bring the list to 1 + 2 * 2 = 5.
    out.emplace_back();
    doshots(&g, &out, &s);
    doshots(&g, &out, &s);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_FALSE(out.front().owner) << "what was there stays first";
    for (auto it = std::next(out.begin()); it != out.end(); ++it) {
        EXPECT_EQ(it->side, 2);
        EXPECT_EQ(it->owner, g.sharedtables());
    }
    EXPECT_EQ(g.cooldown, 0) << "cooldown is fire's business";
}

} // namespace
