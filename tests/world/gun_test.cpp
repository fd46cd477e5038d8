// The gun record: defaults, cold copies, the catch-up firing clock and the
// frozen per-kind tables that shots keep.

#include "base/textf.h"
#include "world/gun.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The empty gun differs from the default one in id and name only as far as this test looks: its
// tables are still filled, damage[9] being 9 * 10 = 90.
TEST(Gun, DefaultAndEmptyGun) {
    const gun g;
    EXPECT_EQ(g.id, 1);
    EXPECT_TRUE(g.slot1);
    EXPECT_TRUE(g.slot2);
    EXPECT_EQ(g.pattern, patternstaggered);
    EXPECT_EQ(g.gunlevel, 0);
    EXPECT_EQ(g.cooldown, 0);
    const shottables& t = g.tables();
    for (int k = 0; k < numshotkinds; ++k) {
        EXPECT_FLOAT_EQ(g.firedelay[k], 0.2f);
        EXPECT_EQ(t.shotvx[k], 0);
        EXPECT_EQ(t.shotvy[k], 300);
        EXPECT_EQ(t.shotw[k], 8);
        EXPECT_EQ(t.shoth[k], 16);
        EXPECT_EQ(t.shotmotion[k], 1);
        EXPECT_EQ(t.shotlife[k], 0);
        EXPECT_EQ(t.damage[k], 10 * k);
        EXPECT_EQ(t.texw[k], 16);
        EXPECT_EQ(t.texh[k], 16);
        // Kinds run from 0 to 9, so -1 can't name one. The gun file reader falls back to the same
        // value for a next kind out of range.
        EXPECT_EQ(t.nextkind[k], -1);
        EXPECT_EQ(t.fx[k], 0);
    }
    // Every texture entry shares name 1 until images are read; a gun read from a file gets a
    // different name in each entry.
    for (unsigned tex : t.tex) EXPECT_EQ(tex, 1u);
    EXPECT_FALSE(t.bumpmapped);
    EXPECT_STREQ(g.name, "emanon shot");

    const gun on(true);
    EXPECT_EQ(on.id, 1);
    EXPECT_STREQ(on.name, "emanon shot");
    const gun empty(false);
    EXPECT_EQ(empty.id, 0);
    EXPECT_STREQ(empty.name, "No Equip");
    EXPECT_EQ(empty.tables().damage[9], 90);
}

// Level, tables and name travel with a copy, the cooldown doesn't. A memberwise copy would hand
// over -0.3 here and let the new gun fire volleys the old one was owed.
TEST(Gun, CopiesAreCold) {
    gun g;
    g.gunlevel = 4;
    g.edittables().damage[3] = 77;
    copytext(g.name, "Copied");
    g.cooldown = -0.3;
    const gun copy(g);
    EXPECT_EQ(copy.cooldown, 0);
    EXPECT_EQ(copy.gunlevel, 4);
    EXPECT_EQ(copy.tables().damage[3], 77);
    EXPECT_STREQ(copy.name, "Copied");
    gun assigned(false);
    g.cooldown = 0.7;
    assigned = g;
    EXPECT_EQ(assigned.cooldown, 0);
    EXPECT_EQ(assigned.id, 1);
    EXPECT_EQ(g.cooldown, 0.7) << "the source keeps its own clock";
}

// Holding the trigger for one frame of dt, then firing while fire() allows.
int volleysinframe(gun& g, double dt, bool held) {
    // update() has to come first: it takes dt off the cooldown, and each fire() then adds one
    // delay until the cooldown is above 0. That is also what ends the loop, so a delay of 0 would
    // keep it running.
    g.update(dt, held);
    int n = 0;
    while (held && g.fire()) ++n;
    return n;
}

TEST(Gun, CatchUpFiringClock) {
    struct row {
        const char* what;
        float delay;
        double start;
        double dt;
        bool held;
        int volleys;
        double after;
    };
    // While held, after = start - dt + volleys * delay: 0 - 0.5 + 3 * 0.2 = 0.1. A released
    // trigger stops at 0 instead: 0.05 - 0.1 would be -0.05 but gives 0, so idle time never saves
    // up volleys.
    const row rows[] = {
        {"long frame yields three volleys", 0.2f, 0, 0.5, true, 3, 0.1},
        {"first volley in the frame the trigger goes down", 0.2f, 0, 1 / 60.0, true, 1,
         0.2 - 1 / 60.0},
        {"cooling gun does not fire", 0.2f, 0.1, 0.05, true, 0, 0.05},
        {"released trigger drops the remainder", 0.2f, 0.05, 0.1, false, 0, 0},
        {"released trigger cools normally", 0.2f, 0.15, 0.1, false, 0, 0.05},
        {"short delay, long frame", 0.02f, 0, 1 / 30.0, true, 2, 0.04 - 1 / 30.0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        gun g;
        for (float& d : g.firedelay) d = r.delay;
        g.cooldown = r.start;
        EXPECT_EQ(volleysinframe(g, r.dt, r.held), r.volleys);
        EXPECT_NEAR(g.cooldown, r.after, 1e-6);
    }
}

TEST(Gun, CooldownStepsThroughTheCatchUp) {
    gun g;
    g.update(0.5, true);
    // With the trigger held the cooldown may go below 0; the amount below is the time fire() still
    // has to catch up on.
    EXPECT_DOUBLE_EQ(g.cooldown, -0.5);
    const double steps[] = {-0.3, -0.1, 0.1};
    for (double want : steps) {
        ASSERT_TRUE(g.fire());
        EXPECT_NEAR(g.cooldown, want, 1e-6);
    }
    EXPECT_FALSE(g.fire());
}

// The overshoot of each frame must carry over to the next volley. Restarting the full delay at
// every shot would lose it and give fewer volleys. Here 20.83 / 0.25 = 83.3, so k runs from 0 to
// 83.
TEST(Gun, HeldTriggerAveragesOneVolleyPerDelay) {
    gun g;
    for (float& d : g.firedelay) d = 0.25f;
    int volleys = 0;
    for (int frame = 0; frame < 1000; ++frame)
        volleys += volleysinframe(g, frame % 2 ? 1 / 30.0 : 1 / 120.0, true);
    // 1000 frames of 1/30 and 1/120 alternately last 20.83 s; volley k is due
    // at 0.25 k s, the first one in the first frame: 84 volleys.
    EXPECT_EQ(volleys, 84);
}

// Even an overdue clock gets no shot out of the empty gun, and the refusal leaves the cooldown as
// it was.
TEST(Gun, EmptyGunNeverFires) {
    gun g(false);
    for (double c : {-5.0, -0.01, 0.0}) {
        g.cooldown = c;
        EXPECT_FALSE(g.fire());
        EXPECT_EQ(g.cooldown, c);
    }
}

TEST(Gun, LevelOutsideTheTablesNeverFires) {
    // The last value is the smallest int, spelled as a difference because 2147483648 doesn't fit
    // an int literal.
    for (int level : {-1, 10, 1000, -2147483647 - 1}) {
        gun g;
        g.gunlevel = level;
        g.cooldown = -1;
        EXPECT_FALSE(g.fire()) << level;
        EXPECT_EQ(g.cooldown, -1);
    }
    // clamplevel() pulls a level to the nearest end of 0..9, while fire() refuses such a level
    // outright: 12 becomes 9 here but would not fire as 9.
    EXPECT_EQ(clamplevel(-3), 0);
    EXPECT_EQ(clamplevel(12), 9);
    EXPECT_EQ(clamplevel(5), 5);
}

TEST(Gun, TablesAreSharedUntilACopyChangesThem) {
    gun g;
    shottables& t = g.edittables();
    t.shotvx[2] = 12;
    t.fx[2] = fxtrail | fxsparks;
    t.nextkind[2] = 3;
    // This check must stay ahead of sharedtables(): once `first` holds the tables too,
    // edittables() would give g a separate set and t would no longer be its own.
    EXPECT_EQ(&g.edittables(), &t) << "tables no one else holds are changed in place";
    const auto first = g.sharedtables();
    EXPECT_EQ(first->shotvx[2], 12);
    EXPECT_EQ(first->fx[2], fxtrail | fxsparks);
    EXPECT_EQ(first->nextkind[2], 3);
    gun copy(g);
    gun assigned(false);
    assigned = g;
    EXPECT_EQ(copy.sharedtables(), first) << "copies share the tables";
    EXPECT_EQ(assigned.sharedtables(), first) << "so do assigned guns";
    copy.gunlevel = 5;
    copy.cooldown = 1;
    EXPECT_EQ(copy.sharedtables(), first) << "level and cooldown are not part of the tables";

    // Four holders share one set at this point, so the write first gives `copy` tables of its own;
    // the default 7 * 10 = 70 stays in the others.
    copy.edittables().damage[7] = 1;
    EXPECT_NE(copy.sharedtables(), first);
    EXPECT_EQ(copy.tables().damage[7], 1);
    EXPECT_EQ(copy.tables().shotvx[2], 12) << "the changed copy keeps the rest";
    EXPECT_EQ(first->damage[7], 70) << "tables already handed out never change";
    EXPECT_EQ(g.tables().damage[7], 70) << "nor do the tables of the other copies";
}

} // namespace
