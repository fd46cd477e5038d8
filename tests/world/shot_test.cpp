// Shots: both gun forms, the ten motion codes, the change of stage, hits on
// ships and the removal test.

#include "tests/world/testguns.h"
#include "world/patterns.h"
#include "world/ship.h"
#include "world/shot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <list>
#include <vector>

namespace {

// The table gun gives each kind its own numbers, so a value read from the wrong row or the wrong
// side's table cannot pass. For kind 3 the speed is 100 + 10 * 3 = 130 and the player's image is
// 1003, the enemy's 1013.
TEST(Shot, KindFormTakesTheSideTables) {
    gun g = tablegun();
    struct row {
        int kind, side;
        float vy;
        unsigned tex, bumptex;
    };
    // Sides 1 and 2 share the player images and fly up; side 0 takes the enemy images and the
    // negated vertical speed.
    const row rows[] = {
        {3, 1, 130, 1003, 1023},  {3, 2, 130, 1003, 1023}, {3, 0, -130, 1013, 1033},
        {9, 0, -190, 1019, 1039}, {0, 1, 100, 1000, 1020},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " side " << r.side);
        const shot t(50, 60, &g, r.kind, r.side);
        EXPECT_EQ(t.vx, float(r.kind));
        EXPECT_EQ(t.vy, r.vy);
        EXPECT_EQ(t.w, 2 + r.kind);
        EXPECT_EQ(t.h, 4 + r.kind);
        // The constructor is given the shot's centre but stores its lower left corner. Kind 3 is 5
        // wide, so a centre at x 50 gives a corner at 47.5.
        EXPECT_FLOAT_EQ(t.x, 50 - (2 + r.kind) / 2.0f);
        EXPECT_FLOAT_EQ(t.y, 60 - (4 + r.kind) / 2.0f);
        EXPECT_EQ(t.tex, r.tex);
        EXPECT_EQ(t.bumptex, r.bumptex);
        EXPECT_EQ(t.texw, 20 + r.kind);
        EXPECT_EQ(t.texh, 40 + r.kind);
        EXPECT_EQ(t.damage, 1 + r.kind);
        EXPECT_EQ(t.kind, r.kind);
        EXPECT_EQ(t.side, r.side);
        EXPECT_EQ(t.age, 0);
        EXPECT_FALSE(t.hit);
        EXPECT_TRUE(t.bumpmapped);
        // Asserted rather than expected, because the next line goes through the owner and would
        // crash the whole run if it were null.
        ASSERT_TRUE(t.owner);
        EXPECT_EQ(t.owner->fx[r.kind], r.kind);
    }
}

TEST(Shot, MixedFormTakesFourKinds) {
    gun g = tablegun();
    shottables& tables = g.edittables();
    tables.shotmotion[6] = motionveerleft;
    tables.shotlife[6] = 1.5f;
    // The places stand for velocity, look, motion and damage kind, and last the side. The first
    // four all differ, so each field checked below can be traced to the one place it came from.
    const int kinds[5] = {2, 4, 6, 8, 0};
    const shot t(100, 100, &g, kinds);
    EXPECT_EQ(t.vx, 2);
    EXPECT_EQ(t.vy, -120) << "velocity kind 2, enemy side";
    EXPECT_EQ(t.w, 6) << "look kind 4";
    EXPECT_EQ(t.h, 8);
    // The size of the look kind does the centring: 100 - 6 / 2 = 97 across and 100 - 8 / 2 = 96
    // up. The velocity kind's size of 4 x 6 would give 98 and 97.
    EXPECT_EQ(t.x, 97);
    EXPECT_EQ(t.y, 96);
    EXPECT_EQ(t.tex, 1014u);
    EXPECT_EQ(t.bumptex, 1034u);
    EXPECT_EQ(t.texw, 24);
    EXPECT_EQ(t.kind, 4);
    EXPECT_EQ(t.motion, motionveerleft) << "motion kind 6";
    EXPECT_EQ(t.life, 1.5f);
    EXPECT_EQ(t.damage, 9) << "damage kind 8";
    EXPECT_EQ(t.side, 0);
}

TEST(Shot, DefaultFieldAndCopyConstructors) {
    const shot d;
    EXPECT_EQ(d.vy, 300);
    EXPECT_EQ(d.w, 8);
    EXPECT_EQ(d.h, 16);
    EXPECT_EQ(d.damage, 10);
    EXPECT_EQ(d.texw, 16);
    EXPECT_EQ(d.texh, 16);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.vx, 0);
    EXPECT_EQ(d.life, 0);
    EXPECT_EQ(d.motion, 0);
    EXPECT_EQ(d.kind, 0);
    EXPECT_FALSE(d.owner);

    // Nearly every argument has a value of its own, so two swapped parameters in this long list
    // would be noticed.
    shot f(1, 2, 3, 4, 5, 6, motionhoming, 7, 8, 9, 10, 11, true, 2, 0.5f);
    EXPECT_EQ(f.x, 1);
    EXPECT_EQ(f.y, 2);
    EXPECT_EQ(f.vx, 3);
    EXPECT_EQ(f.vy, 4);
    EXPECT_EQ(f.w, 5);
    EXPECT_EQ(f.h, 6);
    EXPECT_EQ(f.motion, motionhoming);
    EXPECT_EQ(f.damage, 7);
    EXPECT_EQ(f.tex, 8u);
    EXPECT_EQ(f.bumptex, 9u);
    EXPECT_EQ(f.texw, 10);
    EXPECT_EQ(f.texh, 11);
    EXPECT_TRUE(f.bumpmapped);
    EXPECT_EQ(f.side, 2);
    EXPECT_EQ(f.life, 0.5f);
    EXPECT_EQ(f.age, 0);
    EXPECT_FALSE(f.hit);
    EXPECT_FALSE(f.owner);

    f.age = 0.3f;
    f.hit = true;
    // A copy is a fresh shot: it keeps the configuration but starts again at age 0 and unspent.
    // Code that copies a shot in flight, into a list for instance, loses its age.
    const shot c(f);
    EXPECT_EQ(c.age, 0);
    EXPECT_FALSE(c.hit);
    EXPECT_EQ(c.damage, 7);
    EXPECT_EQ(c.life, 0.5f);
    // The temporary copy has age 0 and f has 0.3, so the younger shot sorts first.
    EXPECT_TRUE(shot(f) < f) << "orders by age";
}

// The shot is 4 x 4 with its corner at (100, 100), so its centre, from which aiming is measured,
// is (102, 102). Life 0 and no owner keep expiry and changes of stage out of the motion tests.
shot mover(float vx, float vy, int motion, int side) {
    shot t(100, 100, vx, vy, 4, 4, motion, 1, 0, 0, 4, 4, false, side, 0);
    return t;
}

TEST(Shot, DeterministicMotionCodes) {
    struct row {
        const char* what;
        int motion, side;
        float vx, vy;
        float wantvx, wantvy;
        int wantmotion;
    };
    // In a step of 0.1 s the gains of 40 below mean an acceleration of 400 per second, and the
    // settling loss of 20 means 200 per second.
    const double dt = 0.1;
    const row rows[] = {
        {"straight", motionstraight, 1, 30, 40, 30, 40, motionstraight},
        {"unknown code flies straight", 42, 1, 30, 40, 30, 40, 42},
        {"negative code flies straight", -1, 0, 30, -40, 30, -40, -1},
        {"accel player up", motionaccel, 1, 5, 100, 5, 140, motionaccel},
        {"accel enemy down", motionaccel, 0, 5, -100, 5, -140, motionaccel},
        {"settle decays positive vx", motionsettle, 2, 50, 100, 30, 140, motionsettle},
        {"settle decays negative vx", motionsettle, 0, -50, -100, -30, -140, motionsettle},
        {"settle stops at 0 from above", motionsettle, 1, 10, 0, 0, 40, motionaccel},
        {"settle stops at 0 from below", motionsettle, 1, -10, 0, 0, 40, motionaccel},
        {"settle with vx 0 becomes accel", motionsettle, 1, 0, 0, 0, 40, motionaccel},
        {"veer left player", motionveerleft, 1, 0, 100, -40, 140, motionveerleft},
        {"veer left enemy", motionveerleft, 0, 0, -100, -40, -140, motionveerleft},
        {"veer right player", motionveerright, 1, 0, 100, 40, 140, motionveerright},
        {"veer right enemy", motionveerright, 0, 0, -100, 40, -140, motionveerright},
    };
    // Settling takes 20 from vx in this step, so 50 becomes 30, while 10 stops at 0 instead of
    // passing to -10. Once vx is 0 the code turns into plain acceleration, which the expected
    // motion records. Acceleration follows the side, up for 1 and 2 and down for 0, but veering
    // left lowers vx for both sides.
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        shot t = mover(r.vx, r.vy, r.motion, r.side);
        t.update(dt, nullptr);
        EXPECT_NEAR(t.vx, r.wantvx, 1e-4);
        EXPECT_NEAR(t.vy, r.wantvy, 1e-4);
        EXPECT_EQ(t.motion, r.wantmotion);
        // Velocity changes before the position does. For the accelerating player shot the step is
        // 140 * 0.1 = 14 upwards; moving first would give 10.
        EXPECT_NEAR(t.x, 100 + r.wantvx * dt, 1e-3) << "moves with the new velocity";
        EXPECT_NEAR(t.y, 100 + r.wantvy * dt, 1e-3);
        EXPECT_NEAR(t.age, dt, 1e-7);
    }
}

TEST(Shot, AimTurnsOnceTowardTheFirstTarget) {
    std::list<ship> targets;
    targets.push_back(boxship(200, 300, 20, 20)); // far, first
    targets.push_back(boxship(90, 130, 20, 20));  // near, second
    // Aiming takes the first ship in the list, not the nearest one; that is why the far ship is
    // put in front.
    shot t = mover(0, 50, motionaim, 1);          // centre (102, 102)
    t.update(0.01, &targets);
    EXPECT_EQ(t.motion, motionstraight);
    // The offset between centres is (108, 208), about 234.4 long, so the speed of 50 is split into
    // about 23.0 and 44.4. Turning changes the direction and keeps the speed.
    const float dx = 210 - 102, dy = 310 - 102, d = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(t.vx, 50 * dx / d, 1e-3);
    EXPECT_NEAR(t.vy, 50 * dy / d, 1e-3);
    // Flying straight afterwards even when the target moves.
    targets.front().x = -500;
    const float vx = t.vx, vy = t.vy;
    t.update(0.01, &targets);
    EXPECT_EQ(t.vx, vx);
    EXPECT_EQ(t.vy, vy);
}

// With no target, or with a target at distance zero, there is no direction to turn to. The shot
// must keep its velocity and still give up the aim code, so that it does not try again in the next
// frame.
TEST(Shot, AimWithoutDirectionKeepsVelocity) {
    std::list<ship> none;
    shot t = mover(7, 50, motionaim, 0);
    t.update(0.01, &none);
    EXPECT_EQ(t.vx, 7);
    EXPECT_EQ(t.vy, 50);
    EXPECT_EQ(t.motion, motionstraight);

    // A target centred exactly on the shot.
    std::list<ship> onit;
    onit.push_back(boxship(92, 92, 20, 20)); // centre (102, 102)
    shot u = mover(7, 50, motionaim, 0);
    // A step of 0 keeps the shot centred on the target. Dividing by the zero distance would still
    // be caught, because a velocity that is not a number spoils the position even when multiplied
    // by 0.
    u.update(0, &onit);
    EXPECT_EQ(u.vx, 7);
    EXPECT_EQ(u.vy, 50);
    EXPECT_TRUE(std::isfinite(u.x) && std::isfinite(u.y));
    EXPECT_EQ(u.motion, motionstraight);
}

TEST(Shot, ScatterTurnsOnceByASeededRandomAngle) {
    struct row {
        int motion;
        double spread;
    };
    // The spreads are pi/16, pi/8 and pi/4: the full width of the fan, half of it on each side of
    // the old heading.
    const row rows[] = {{motionscatter1, 0.19634954084375},
                        {motionscatter2, 0.3926990816875},
                        {motionscatter3, 0.785398163375}};
    for (const row& r : rows) {
        for (unsigned seed : {1u, 7u, 12345u}) {
            SCOPED_TRACE(testing::Message() << "motion " << r.motion << " seed " << seed);
            // Seeding twice with the same value lets the test read the coming numbers first and
            // then hand the same sequence to the shot.
            std::srand(seed);
            const int draw = std::rand();
            const int second = std::rand();
            std::srand(seed);
            shot t = mover(30, 40, r.motion, 1);
            t.update(0.01, nullptr);
            // The draw is scaled to the range 0 to 1 and shifted by a half, so it turns the shot
            // either way. The velocity (30, 40) has length 50, which the turn must keep.
            const double a = std::atan2(40.0, 30.0) + (draw / 2147483648.0 - 0.5) * r.spread;
            EXPECT_NEAR(t.vx, 50 * std::cos(a), 1e-4);
            EXPECT_NEAR(t.vy, 50 * std::sin(a), 1e-4);
            EXPECT_NEAR(std::atan2(t.vy, t.vx) - std::atan2(40.0, 30.0), 0, r.spread / 2 + 1e-6);
            EXPECT_EQ(t.motion, motionstraight);
            // An extra draw inside the update would shift the random sequence for whatever draws
            // next, so the following number must be the second of the seeded sequence.
            EXPECT_EQ(std::rand(), second) << "exactly one draw";
        }
    }
}

TEST(Shot, HomingPicksTheNearestOfTheFirstFiveWithin1000) {
    const double dt = 0.1;
    // Homing turns at pi radians per second, so this step is 18 degrees whatever the angle to the
    // target is.
    const double step = 3.1415926535 * dt;
    struct row {
        const char* what;
        std::vector<std::pair<float, float>> targets; // lower-left corners of 10 x 10 ships
        int turn;                                     // +1 counterclockwise, -1 clockwise, 0 none
    };
    // The shot: centre (100, 100), flying up at 100.
    const row rows[] = {
        {"no targets", {}, 0},
        {"only far targets", {{1095, 95}, {95, -1000}}, 0},
        {"exactly 1000 away", {{95, 1095}}, 0},
        {"target to the left", {{-5, 195}}, +1},
        {"target to the right", {{195, 195}}, -1},
        {"nearest of several wins", {{195, 195}, {-5, 145}}, +1},
        {"sixth target is not looked at",
         {{2000, 0}, {2000, 0}, {2000, 0}, {2000, 0}, {2000, 0}, {-5, 145}},
         0},
        {"dead ahead turns clockwise", {{95, 295}}, -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        std::list<ship> targets;
        // The corners given are 5 below and left of the centres. A corner at (95, 1095) means a
        // centre exactly 1000 above the shot, which is already out of range. In the row with two
        // ships the distances are about 141 and 112, so the second one decides the turn.
        for (auto [x, y] : r.targets) targets.push_back(boxship(x, y, 10, 10));
        shot t = mover(0, 100, motionhoming, 1);
        // Moves the corner so that the centre of the 4 x 4 shot lies at (100, 100), from which the
        // distances in the rows are measured.
        t.x = 98;
        t.y = 98;
        t.update(dt, &targets);
        // Straight up is pi/2. A target on the left gives a heading of 108 degrees, so vx is about
        // -30.9 and vy about 95.1.
        const double heading = 3.1415926535 / 2 + r.turn * step;
        EXPECT_NEAR(t.vx, 100 * std::cos(heading), 1e-3);
        EXPECT_NEAR(t.vy, 100 * std::sin(heading), 1e-3);
        EXPECT_EQ(t.motion, motionhoming);
    }
}

// The turn is a fixed step that is not cut short when the target lies nearer than that, so a shot
// on course overshoots and turns back, about 3 degrees per frame at 60 frames a second.
TEST(Shot, HomingSwingsAcrossItsTarget) {
    std::list<ship> targets;
    targets.push_back(boxship(95, 895, 10, 10)); // straight above
    shot t = mover(0, 100, motionhoming, 1);
    t.x = 98;
    t.y = 98;
    int sides = 0, last = 0;
    for (int frame = 0; frame < 30; ++frame) {
        t.update(1 / 60.0, &targets);
        const int side = t.vx > 0 ? 1 : -1;
        // The first frame counts as a side too, because last starts at 0, which is neither left
        // nor right.
        if (side != last) ++sides;
        last = side;
        EXPECT_NEAR(std::hypot(t.vx, t.vy), 100, 1e-3) << "speed stays";
    }
    EXPECT_GE(sides, 8) << "the heading keeps crossing the line of sight";
    // The swings cancel out, so the centre may drift by at most 2 from the line x = 100 on which
    // the target stands.
    EXPECT_NEAR(t.x + t.w / 2, 100, 2) << "while the shot stays on course";
}

TEST(Shot, ChangeOfStageGrowsUpAndRight) {
    gun g = tablegun();
    shottables& tables = g.edittables();
    // Kind 1 lasts half a second and hands over to kind 6, which has its own motion and life, so
    // those two fields can be seen to change with the stage.
    tables.shotlife[1] = 0.5f;
    tables.nextkind[1] = 6;
    tables.shotmotion[6] = motionaccel;
    tables.shotlife[6] = 2;
    tables.bumpmapped = false;
    for (int side : {1, 0}) {
        SCOPED_TRACE(side);
        shot t(50, 50, &g, 1, side); // 3 x 5, corner (48.5, 47.5)
        // With no speed the corner stays put, and any shift seen at the change of stage would come
        // from the change itself.
        t.vx = 0;
        t.vy = 0;
        t.update(0.25, nullptr);
        EXPECT_EQ(t.kind, 1);
        t.update(0.25, nullptr); // age reaches life exactly
        // A stage ends as soon as age reaches life, while removal needs age to be past life. This
        // order lets a shot with a next kind change before the removal test could take it.
        EXPECT_EQ(t.kind, 6);
        // The corner is kept and not the centre: growing from 3 x 5 to 8 x 10 adds 5 upwards and 5
        // to the right. The new vx of 6 has not moved the shot in this update either, or x would
        // be 50.
        EXPECT_EQ(t.x, 48.5f);
        EXPECT_EQ(t.y, 47.5f);
        EXPECT_EQ(t.w, 8);
        EXPECT_EQ(t.h, 10);
        EXPECT_EQ(t.vx, 6);
        // The new stage starts with exactly the speed from the table, 100 + 10 * 6. Its
        // acceleration has not been applied in the update that made the change.
        EXPECT_EQ(t.vy, side ? 160 : -160);
        EXPECT_EQ(t.life, 2);
        EXPECT_EQ(t.age, 0);
        EXPECT_EQ(t.motion, motionaccel);
        EXPECT_EQ(t.tex, side ? 1006u : 1016u);
        EXPECT_EQ(t.bumptex, side ? 1026u : 1036u);
        EXPECT_EQ(t.texw, 26);
        EXPECT_EQ(t.texh, 46);
        // Damage was fixed at firing, 1 + 1 for kind 1; kind 6 would give 7.
        EXPECT_EQ(t.damage, 2) << "damage stays";
        EXPECT_EQ(t.side, side);
        EXPECT_FALSE(t.bumpmapped) << "the gun's flag stays through every stage";
    }
}

TEST(Shot, MixedShotTakesEverythingFromTheNextKind) {
    gun g = tablegun();
    shottables& tables = g.edittables();
    tables.shotlife[2] = 0.1f; // the stage length comes from the motion kind,
    tables.nextkind[3] = 5;    // the next kind from the look kind
    // Velocity kind 7, look kind 3, motion kind 2, damage kind 9 and the player's side.
    const int kinds[5] = {7, 3, 2, 9, 1};
    shot t(100, 100, &g, kinds);
    t.update(0.2, nullptr);
    // The step of 0.2 is past the 0.1 of motion kind 2, and look kind 3 names kind 5. From then on
    // velocity and size come from that one kind: vy is 100 + 10 * 5 = 150 and the width 2 + 5 = 7.
    EXPECT_EQ(t.kind, 5);
    EXPECT_EQ(t.vx, 5);
    EXPECT_EQ(t.vy, 150);
    EXPECT_EQ(t.w, 7);
    EXPECT_EQ(t.damage, 10) << "damage kind 9 stays";
}

TEST(Shot, StagesEndOrLast) {
    gun g = tablegun();
    shottables& tables = g.edittables();
    tables.shotlife[0] = 0.5f; // kind 0: no next kind
    tables.nextkind[3] = 3;    // kind 3 would repeat, but has no life
    tables.shotlife[4] = 0.5f; // kinds 4 and 5 name kinds that do not exist
    tables.nextkind[4] = 10;
    tables.shotlife[5] = 0.5f;
    tables.nextkind[5] = -7;

    // Having no next kind, this shot stays kind 0 and its age runs on. At 0.5 it equals its life
    // and stays in play; at 0.51 it is removed.
    shot last(100, 100, &g, 0, 1);
    last.vy = 0;
    last.update(0.5, nullptr);
    EXPECT_EQ(last.kind, 0);
    EXPECT_FALSE(shotgone(last)) << "age equal to life is not yet past it";
    last.update(0.01, nullptr);
    EXPECT_TRUE(shotgone(last));

    shot forever(100, 100, &g, 3, 1);
    // Stopped so that it cannot leave the field during the 100 seconds, which would make the
    // removal test true for another reason.
    forever.vx = 0;
    forever.vy = 0;
    for (int i = 0; i < 100; ++i) forever.update(1, nullptr);
    EXPECT_EQ(forever.kind, 3);
    // Had the repeat taken place, the age would have gone back to 0. With life 0 it adds up
    // instead.
    EXPECT_EQ(forever.age, 100);
    EXPECT_FALSE(shotgone(forever)) << "life 0 never expires";

    // Next kinds 10 and -7 lie on either side of the ten table entries and must not be used as an
    // index. The shot then ends like one with no next kind, as 0.6 is past its life of 0.5.
    for (int k : {4, 5}) {
        shot bad(100, 100, &g, k, 1);
        bad.vy = 0;
        bad.update(0.6, nullptr);
        EXPECT_EQ(bad.kind, k) << "a next kind outside 0..9 is no next kind";
        EXPECT_TRUE(shotgone(bad));
    }

    // A kind field that is not a kind changes nothing.
    shot odd(100, 100, &g, 0, 1);
    // 12 lies beyond the tables, so the update has to check the kind before it looks up a next one
    // with it.
    odd.kind = 12;
    odd.update(1, nullptr);
    EXPECT_EQ(odd.kind, 12);
}

TEST(Shot, HitTestUsesTheShipsInsetBox) {
    // Ship (100, 100) 50 x 40: inset box x 105..145, y 104..136.  Shot 10 x 10.
    struct row {
        const char* what;
        float x, y;
        bool hits;
    };
    const row rows[] = {
        {"inside", 120, 120, true},
        {"touching the inset left edge", 95, 120, true},
        {"just left of it", 94.9f, 120, false},
        {"touching the inset right edge", 145, 120, true},
        {"just right of it", 145.1f, 120, false},
        {"touching the inset bottom", 120, 94, true},
        {"below it", 120, 93.9f, false},
        {"touching the inset top", 120, 136, true},
        {"above it", 120, 136.1f, false},
        {"in the outer margin only", 100, 80, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new ship for each row, since a hit takes shield away and the next row counts from 100.
        ship s = boxship(100, 100, 50, 40);
        shot t(r.x, r.y, 0, 0, 10, 10, 0, 30, 0, 0, 10, 10, false, 1, 0);
        // The hit test also acts: on an overlap it marks the shot as spent and takes its 30 damage
        // from the ship, so it must not be called as a mere question. Edges that touch count as a
        // hit: 95 + 10 just reaches the inset edge at 105.
        EXPECT_EQ(t.hitship(&s), r.hits);
        EXPECT_EQ(t.hit, r.hits);
        EXPECT_EQ(s.shield, r.hits ? 70 : 100);
        EXPECT_EQ(s.armor, 100);
    }
}

TEST(Shot, ShieldThenArmourWithPlating) {
    struct row {
        const char* what;
        float shield, armor;
        int damage;
        int pattern1, absorb1, level1;
        int pattern2, absorb2, level2;
        float wantshield, wantarmor;
    };
    const row rows[] = {
        {"shield takes it all", 50, 100, 30, 0, 0, 0, 0, 0, 0, 20, 100},
        {"overflow to armour", 20, 100, 30, 0, 0, 0, 0, 0, 0, 0, 90},
        {"one plate absorbing 4", 0, 100, 10, patternarmor, 4, 0, 0, 0, 0, 0, 94},
        {"two plates absorbing 4 and 8", 0, 100, 10, patternarmor, 4, 0, patternarmor, 8, 0, 0,
         100},
        {"second plate only", 0, 100, 10, patterntwin, 50, 0, patternarmor, 3, 0, 0, 93},
        {"plate at its level", 0, 100, 10, patternarmor, 6, 3, 0, 0, 0, 0, 96},
        {"plate level out of range counts as 9", 0, 100, 10, patternarmor, 6, 12, 0, 0, 0, 0, 96},
        {"plate level below range counts as 0", 0, 100, 10, patternarmor, 6, -4, 0, 0, 0, 0, 96},
        {"a wreck is hit too", 0, -20, 10, 0, 0, 0, 0, 0, 0, 0, -30},
    };
    // Damage the shield cannot hold goes on to the armour: 30 against a shield of 20 leaves 10, so
    // armour drops from 100 to 90. Plates subtract from the damage together, and not below zero: 4
    // + 8 against 10 leaves armour at 100, not 102. A gun of another pattern absorbs nothing,
    // however high its table value.
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ship s = boxship(0, 0, 100, 100);
        s.shield = r.shield;
        s.armor = r.armor;
        s.gun1.pattern = r.pattern1;
        s.gun1.gunlevel = r.level1;
        // For a plate the damage table holds what it absorbs at each level. The level itself stays
        // out of range in some rows, so it is clamped here to write to the entry the hit should
        // read: 12 goes to 9 and -4 to 0.
        s.gun1.edittables().damage[clamplevel(r.level1)] = r.absorb1;
        s.gun2.pattern = r.pattern2;
        s.gun2.gunlevel = r.level2;
        s.gun2.edittables().damage[clamplevel(r.level2)] = r.absorb2;
        // The shot covers 40 to 50 in both directions, well within the ship's inset box of 10 to
        // 90, so each row is a hit.
        shot t(40, 40, 0, 0, 10, 10, 0, r.damage, 0, 0, 10, 10, false, 1, 0);
        EXPECT_TRUE(t.hitship(&s));
        EXPECT_EQ(s.shield, r.wantshield);
        EXPECT_EQ(s.armor, r.wantarmor);
    }
}

TEST(Shot, RemovalTest) {
    struct row {
        const char* what;
        float x, y, life, age;
        bool hit, gone;
    };
    // Shots are 10 x 10.
    const row rows[] = {
        {"in play", 300, 200, 0, 50, false, false},
        {"spent", 300, 200, 0, 0, true, true},
        {"life over", 300, 200, 1, 1.01f, false, true},
        {"life reached", 300, 200, 1, 1, false, false},
        {"left margin", -42.1f, 200, 0, 0, false, true},
        {"on the left margin", -42, 200, 0, 0, false, false},
        {"right margin", 672.1f, 200, 0, 0, false, true},
        {"on the right margin", 672, 200, 0, 0, false, false},
        {"below", 300, -42.1f, 0, 0, false, true},
        {"above", 300, 512.1f, 0, 0, false, true},
        {"on the top margin", 300, 512, 0, 0, false, false},
    };
    // The field of 640 x 480 has a margin of 32 all round. On the right and at the top the shot's
    // corner is compared, with limits 672 and 512; on the left and below the whole shot must be
    // out, so its size of 10 is added: -32 - 10 = -42. Lying exactly on a limit is still in play.
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        shot t(r.x, r.y, 0, 0, 10, 10, 0, 1, 0, 0, 10, 10, false, 1, r.life);
        // Set after construction because the constructor starts a shot at age 0 and unspent.
        t.age = r.age;
        t.hit = r.hit;
        EXPECT_EQ(shotgone(t), r.gone);
    }
}

// Shots keep their gun's tables after the ship that fired them is gone: the
// enemy leaves, its gun with it, and its staged shots fly on, change kind and
// show their effect bits.  Under AddressSanitizer a dangling table is a fault.
TEST(Shot, StagedShotsOutliveTheirShip) {
    // Declared outside the inner block so that the shots live on when the ships and guns in it are
    // destroyed.
    std::list<shot> shots;
    {
        std::list<ship> enemies;
        {
            // This gun ends with its own block, before the first shot is fired, so the shots can
            // reach the tables just through the ship's copy of it.
            gun catalogue = tablegun();
            catalogue.pattern = patterntwin;
            for (int k = 0; k < numshotkinds; ++k) {
                shottables& tables = catalogue.edittables();
                tables.shotlife[k] = 0.05f;
                // The ten kinds form a ring, 9 leading back to 0, so no shot runs out of stages.
                // The kind is also written into the upper four bits of its effect byte, where the
                // flight loop below can compare it.
                tables.nextkind[k] = std::int8_t((k + 1) % numshotkinds);
                tables.fx[k] = std::uint8_t(fxtrail | (k << 4));
            }
            enemies.push_back(boxship(300, 300, 32, 32));
            enemies.back().gun1 = catalogue;
        }
        ship& e = enemies.back();
        for (int level = 0; level < numgunlevels; ++level) {
            e.gun1.gunlevel = level;
            doshots(&e.gun1, &shots, &e);
        }
        // The count of changes at the end relies on exactly 20 shots, two for each of the ten
        // levels, so the test stops here if it differs.
        ASSERT_EQ(shots.size(), 20u);
        enemies.clear(); // the ship and its gun leave play
    }
    std::list<ship> none;
    int changes = 0;
    for (int frame = 0; frame < 60; ++frame) {
        for (shot& t : shots) {
            const int before = t.kind;
            // Nothing calls the removal test in this loop, so shots that fly off the field keep
            // changing kind and stay in the count.
            t.update(0.02, &none);
            if (t.kind != before) ++changes;
            ASSERT_TRUE(t.owner);
            // Both reads go through the tables the shots hold on to. The upper bits of the effect
            // byte must name the current kind, which shows that the contents are intact and not
            // just that the pointer is set.
            EXPECT_EQ(t.owner->fx[t.kind] >> 4, t.kind);
            EXPECT_EQ(t.vy, -t.owner->shotvy[t.kind]) << "enemy side, from the kept tables";
        }
    }
    // A stage of 0.05 s ends every third frame of 0.02 s: 20 changes each.
    EXPECT_EQ(changes, 20 * 20);
}

} // namespace
