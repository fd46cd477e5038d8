// Ships: defaults and copy rules, one frame of steering and movement, gun and
// ram cooldowns, shield regeneration, ramming, removal and the upgrade helpers.

#include "base/textf.h"
#include "tests/world/testguns.h"
#include "world/keyslots.h"
#include "world/ship.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <list>
#include <vector>

namespace {

TEST(Ship, Defaults) {
    const ship s;
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.vx, 0);
    EXPECT_EQ(s.ax, 0);
    EXPECT_EQ(s.agility, 1);
    EXPECT_EQ(s.speed, 1);
    EXPECT_EQ(s.w, 16);
    EXPECT_EQ(s.h, 16);
    EXPECT_FLOAT_EQ(s.insetx, 1.6f);
    EXPECT_FLOAT_EQ(s.insety, 1.6f);
    // The limits follow from the size: minx is 16 - w / 2 and maxx is 624 - w / 2, so it is the
    // ship's middle that stays between 16 and 624. For w = 16 that gives 8 and 616. maxy is 480 -
    // h, which keeps the top edge on the plane.
    EXPECT_EQ(s.minx, 8);
    EXPECT_EQ(s.maxx, 616);
    EXPECT_EQ(s.miny, 0);
    EXPECT_EQ(s.maxy, 464);
    EXPECT_EQ(s.ai, 0);
    EXPECT_EQ(s.aistate, 0);
    EXPECT_EQ(s.aitimer, 0);
    EXPECT_EQ(s.smoketime, 0);
    EXPECT_EQ(s.spawntime, 0);
    EXPECT_FALSE(s.fire1);
    EXPECT_FALSE(s.fire2);
    EXPECT_EQ(s.maxarmor, 100);
    EXPECT_EQ(s.maxshield, 100);
    EXPECT_EQ(s.armor, 100);
    EXPECT_EQ(s.shield, 100);
    EXPECT_EQ(s.mods, 0);
    EXPECT_EQ(s.hitcool, 0);
    // A new ship has a gun in the first mount and the empty gun, id 0, in the second. Tests that
    // need an unarmed ship have to clear gun1 themselves.
    EXPECT_EQ(s.gun1.id, 1);
    EXPECT_EQ(s.gun2.id, 0);
    EXPECT_EQ(s.expslots, 10);
    EXPECT_EQ(s.id, 0);
    EXPECT_EQ(s.unlock, 0);
    EXPECT_EQ(s.player, 0);
    for (unsigned t : s.tex) EXPECT_EQ(t, 0u);
    EXPECT_EQ(s.texw, 16);
    EXPECT_EQ(s.texh, 16);
    EXPECT_FALSE(s.bumpmapped);
    EXPECT_STREQ(s.name, "emanon tluafed");
}

TEST(Ship, EveryConstructionDrawsItsTag) {
    std::srand(99);
    int draws[4];
    // The expected tags are drawn first, then the same seed is set again, so the constructors
    // below must meet the same sequence. Any extra call to rand in a constructor would shift every
    // tag after it.
    for (int& d : draws) d = std::rand();
    std::srand(99);
    const ship a;
    EXPECT_EQ(a.tag, draws[0]);
    const ship b(a);
    EXPECT_EQ(b.tag, draws[1]);
    ship c;
    c = b;
    EXPECT_EQ(c.tag, draws[3]) << "construction, then assignment, one draw each";
    std::srand(99);
    const ship d;
    const ship e(d);
    (void)e;
    // Two ships were built since the reseeding, so the next value must be the third of the
    // sequence.
    EXPECT_EQ(std::rand(), draws[2]) << "nothing else draws";
}

TEST(Ship, CopyRules) {
    ship o = boxship(10, 20, 40, 60, 1);
    // Every field set here differs from its default, so that a field which is copied and one which
    // is reset can be told apart in the copies.
    o.vx = 3;
    o.ax = -2;
    o.ay = 5;
    o.aistate = 4;
    o.aitimer = 900;
    o.spawntime = 12.5f;
    o.smoketime = 7;
    o.hitcool = 0.2f;
    o.fire1 = o.fire2 = true;
    o.armor = 33;
    o.shield = 44;
    o.mods = 6;
    o.gun1.cooldown = -0.3;
    o.gun2.cooldown = 0.4;
    o.tex[11] = 77;
    copytext(o.name, "Original");

    // The target starts at 8 x 8 so that insets and limits left over from its old size would show:
    // its insetx would be 0.8, not 4.
    ship small = boxship(0, 0, 8, 8);
    // The first element is built by copying o directly. The second is assigned to small and then
    // copied into the array, so it has been through both the assignment and the copy constructor.
    const ship copies[] = {ship(o), (small = o)};
    for (const ship& c : copies) {
        EXPECT_EQ(c.x, 10);
        EXPECT_EQ(c.vx, 3);
        EXPECT_EQ(c.ax, -2) << "thrust is copied";
        EXPECT_EQ(c.ay, 5);
        EXPECT_EQ(c.aistate, 4);
        EXPECT_EQ(c.aitimer, 900);
        EXPECT_EQ(c.spawntime, 12.5f);
        EXPECT_EQ(c.armor, 33);
        EXPECT_EQ(c.shield, 44);
        EXPECT_EQ(c.mods, 6);
        // The short-lived state starts afresh in a copy: smoke clock, ram cooldown, triggers and
        // both gun clocks. Armour, shield, motion and behaviour state carry over.
        EXPECT_EQ(c.smoketime, 0);
        EXPECT_EQ(c.hitcool, 0);
        EXPECT_FALSE(c.fire1);
        EXPECT_FALSE(c.fire2);
        EXPECT_EQ(c.gun1.cooldown, 0);
        EXPECT_EQ(c.gun2.cooldown, 0);
        EXPECT_EQ(c.tex[11], 77u);
        EXPECT_STREQ(c.name, "Original");
        EXPECT_NE(c.tag, o.tag);
        // Derived fields of the copied size, not of the target's old one.
        EXPECT_FLOAT_EQ(c.insetx, 4);
        EXPECT_FLOAT_EQ(c.insety, 6);
        // With w = 40 this is 16 - 20, so a wide ship may stick out over the left edge.
        EXPECT_EQ(c.minx, -4);
        EXPECT_EQ(c.maxx, 604);
        EXPECT_EQ(c.maxy, 420);
        EXPECT_FALSE(c == o) << "a fresh tag makes a different ship";
    }
}

TEST(Ship, ExplicitConstructor) {
    // The gun is passed in with its clock running to show that mounting it sets the clock to 0.
    gun hot;
    hot.cooldown = 2;
    const unsigned tex[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const ship s(5, 6, 70, 80, 20, 30, 3, 150, 60, 4, 7, hot, gun(false), 9, 2, -3, tex, 24, 28,
                 "Explicit");
    EXPECT_EQ(s.x, 5);
    EXPECT_EQ(s.y, 6);
    EXPECT_EQ(s.agility, 70);
    EXPECT_EQ(s.speed, 80);
    EXPECT_EQ(s.w, 20);
    EXPECT_EQ(s.h, 30);
    EXPECT_EQ(s.ai, 3);
    EXPECT_EQ(s.maxarmor, 150);
    // Armour and shield have no arguments of their own; they start full at their maxima.
    EXPECT_EQ(s.armor, 150);
    EXPECT_EQ(s.maxshield, 60);
    EXPECT_EQ(s.shield, 60);
    EXPECT_EQ(s.mods, 4);
    EXPECT_EQ(s.expslots, 7);
    EXPECT_EQ(s.gun1.cooldown, 0);
    EXPECT_EQ(s.gun2.id, 0);
    EXPECT_EQ(s.id, 9);
    EXPECT_EQ(s.player, 2);
    EXPECT_EQ(s.unlock, -3);
    EXPECT_EQ(s.tex[0], 1u);
    EXPECT_EQ(s.tex[11], 12u);
    EXPECT_EQ(s.texw, 24);
    EXPECT_EQ(s.texh, 28);
    EXPECT_FALSE(s.bumpmapped);
    EXPECT_STREQ(s.name, "Explicit");
    EXPECT_FLOAT_EQ(s.insety, 3);
    EXPECT_EQ(s.maxy, 450);
    EXPECT_EQ(s.vx, 0);
    EXPECT_EQ(s.hitcool, 0);
}

TEST(Ship, BadSizesTakeTheDefault) {
    // NaN fails every comparison and infinity passes a plain test for above 0, so both need more
    // than a sign check. A bad size would otherwise spread into the insets and limits derived from
    // it.
    for (float bad : {0.0f, -5.0f, NAN, INFINITY}) {
        const unsigned tex[12] = {};
        const ship s(0, 0, 1, 1, bad, bad, 0, 1, 1, 0, 0, gun(), gun(false), 0, 1, 0, tex, 16, 16,
                     "x");
        EXPECT_EQ(s.w, 16);
        EXPECT_EQ(s.h, 16);
        EXPECT_EQ(ship::sanesize(bad), 16);
    }
    EXPECT_EQ(ship::sanesize(3.5f), 3.5f);
}

TEST(Ship, OrderAndEquality) {
    ship a, b;
    // The order looks at the spawn time: the ship that appears earlier sorts first.
    a.spawntime = 1;
    b.spawntime = 2;
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    ship c = a;
    // The assignment above gave c a tag of its own, and equality compares the tag too, so it has
    // to be set equal before the other fields can decide.
    c.tag = a.tag;
    EXPECT_TRUE(c == a);
    c.x = 1;
    EXPECT_FALSE(c == a);
}

struct keyset {
    bool k[numkeyslots] = {};
    // Takes the slot numbers of the keys held down. An empty list means no key is held, so
    // keyset{} gives a full array of released keys and not a null pointer.
    keyset(std::initializer_list<int> held) {
        for (int i : held) k[i] = true;
    }
};

TEST(Ship, KeySteeringAndBraking) {
    struct row {
        const char* what;
        int player;
        keyset keys;
        float vx, vy;
        float wantax, wantay;
    };
    // agility 30 and dt 1/60: a = 0.5.
    const row rows[] = {
        {"p1 left", 1, {keyp1left}, 0, 0, -0.5f, 0},
        {"p1 right and up", 1, {keyp1right, keyp1up}, 0, 0, 0.5f, 0.5f},
        {"p1 down", 1, {keyp1down}, 0, 0, 0, -0.5f},
        {"p1 left and right cancel, no braking", 1, {keyp1left, keyp1right}, 7, 0, 0, 0},
        {"p1 up and down cancel, no braking", 1, {keyp1up, keyp1down}, 0, -7, 0, 0},
        {"brake stops exactly", 1, {}, 0.3f, -0.2f, -0.3f, 0.2f},
        {"brake by a", 1, {}, -7, 9, 0.5f, -0.5f},
        {"brake only the free axis", 1, {keyp1up}, 4, 4, -0.5f, 0.5f},
        {"p2 uses its own slots", 2, {keyp2left, keyp2up, keyp1right}, 0, 0, -0.5f, 0.5f},
        {"p2 ignores p1's keys", 2, {keyp1left}, 0, 0, 0, 0},
        {"p1 ignores p2's keys", 1, {keyp2left}, 0, 0, 0, 0},
        {"player 3 is not steered", 3, {keyp2left, keyp1left}, 2, 0, 0, 0},
        {"an enemy without behaviour is not steered", 0, {keyp1left}, 2, 0, 0, 0},
    };
    // A ship is steered only by the slots of its own player number. On an axis where neither key
    // is held it brakes by at most a, and by no more than the speed it has. Two opposite keys
    // cancel out but still count as held, so vx = 7 stays 7.
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ship s = boxship(300, 200, 16, 16, r.player);
        s.agility = 30;
        // The high limit keeps the speed cap out of these figures.
        s.speed = 1000;
        s.vx = r.vx;
        s.vy = r.vy;
        s.update(1 / 60.0, r.keys.k, nullptr);
        EXPECT_FLOAT_EQ(s.ax, r.wantax);
        EXPECT_FLOAT_EQ(s.ay, r.wantay);
        // ax and ay hold the change of velocity for this one frame, with dt already multiplied in,
        // so they are added to the velocity as they are.
        EXPECT_FLOAT_EQ(s.vx, r.vx + r.wantax);
        EXPECT_FLOAT_EQ(s.vy, r.vy + r.wantay);
        // The position moves by the new velocity, after thrust has been added, so s.vx is read
        // here after the update.
        EXPECT_NEAR(s.x, 300 + s.vx / 60.0, 1e-4);
        EXPECT_NEAR(s.y, 200 + s.vy / 60.0, 1e-4);
    }
    ship stop = boxship(300, 200, 16, 16, 1);
    stop.vx = 0.3f;
    stop.agility = 30;
    stop.update(1 / 60.0, keyset{}.k, nullptr);
    // Compared without tolerance, because a tiny remainder would keep a ship without input
    // drifting.
    EXPECT_EQ(stop.vx, 0) << "stops exactly at 0";
}

TEST(Ship, ThrustAndSpeedCaps) {
    // A frame of 5 s lets key thrust exceed the agility: (-500, 500) is capped
    // to length 100, then the velocity to length 50.
    ship s = boxship(300, 200, 16, 16, 1);
    s.agility = 100;
    s.speed = 1000;
    s.update(5, keyset{keyp1left, keyp1up}.k, nullptr);
    // The length of (-500, 500) is 707.1, and scaling by 100 / 707.1 keeps the direction and
    // leaves 70.7107 on each axis. Capping the axes one by one would give 100 on both and make
    // diagonals faster.
    EXPECT_NEAR(s.ax, -70.7107f, 1e-3);
    EXPECT_NEAR(s.ay, 70.7107f, 1e-3);
    ship t = boxship(300, 200, 16, 16, 0);
    t.vx = 300;
    t.vy = 400;
    t.speed = 100;
    // The velocity (300, 400) has length 500 and is scaled by 100 / 500 to (60, 80). The position
    // then moves by the capped value, 60 x 0.01 = 0.6. A ship with player 0 takes no key array, so
    // null is passed.
    t.update(0.01, nullptr, nullptr);
    EXPECT_FLOAT_EQ(t.vx, 60);
    EXPECT_FLOAT_EQ(t.vy, 80);
    EXPECT_FLOAT_EQ(t.x, 300.6f);

    // Caps at or below zero never divide by a zero length.
    ship z = boxship(300, 200, 16, 16, 1);
    z.agility = -1;
    z.speed = -5;
    z.update(0.01, keyset{}.k, nullptr);
    EXPECT_EQ(z.vx, 0);
    EXPECT_EQ(z.vy, 0);
    EXPECT_EQ(z.x, 300);
    ship still = boxship(300, 200, 16, 16, 0);
    still.speed = 0;
    // Velocity and limit are both 0 here, so scaling by limit over length would be 0 / 0 and would
    // put NaN into the position.
    still.update(0.01, nullptr, nullptr);
    EXPECT_EQ(still.vx, 0);
    EXPECT_EQ(still.y, 200);
}

TEST(Ship, PlayerShipsStayOnThePlane) {
    struct row {
        const char* what;
        int player;
        float w, h, x, y;
        float wantx, wanty;
    };
    // A width of 32 gives x limits 0 and 608, a height of 16 a top limit of 464. A height of 500
    // gives maxy = -20, below miny, and the lower limit has to win: y ends at 0.
    const row rows[] = {
        {"left edge", 1, 32, 16, -50, 100, 0, 100},
        {"right edge", 2, 32, 16, 700, 100, 608, 100},
        {"bottom", 1, 32, 16, 100, -3, 100, 0},
        {"top", 1, 32, 16, 100, 470, 100, 464},
        {"inside", 1, 32, 16, 100, 100, 100, 100},
        {"taller than the plane", 1, 32, 500, 100, 100, 100, 0},
        {"enemy is not clamped", 0, 32, 16, -50, 600, -50, 600},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ship s = boxship(r.x, r.y, r.w, r.h, r.player);
        // With dt = 0 nothing moves, so a changed position can only come from the clamp.
        s.update(0, keyset{}.k, nullptr);
        EXPECT_EQ(s.x, r.wantx);
        EXPECT_EQ(s.y, r.wanty);
    }
}

TEST(Ship, GunsCoolWithTheirOwnTriggers) {
    struct row {
        const char* what;
        int player;
        keyset keys;
        bool fire1, fire2;
        bool held1, held2;
    };
    // Several rows also hold a key of the other player or set keys for an enemy, to show that
    // these reach no gun. Players fire by their key slots, enemies by fire1 and fire2.
    const row rows[] = {
        {"p1 primary", 1, {keyp1fire1}, false, false, true, false},
        {"p1 secondary", 1, {keyp1fire2, keyp2fire1}, false, false, false, true},
        {"p2 both", 2, {keyp2fire1, keyp2fire2, keyp1fire1}, false, false, true, true},
        {"enemy triggers", 0, {keyp1fire1, keyp1fire2}, true, false, true, false},
        {"enemy second trigger", 0, {}, false, true, false, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ship s = boxship(300, 200, 16, 16, r.player);
        s.fire1 = r.fire1;
        s.fire2 = r.fire2;
        // Both clocks start at half a frame, so they cross 0 within this update. The negative
        // rest, 0.05 - 0.1, is the time by which a held trigger has run past the moment of firing.
        s.gun1.cooldown = 0.05;
        s.gun2.cooldown = 0.05;
        s.update(0.1, r.keys.k, nullptr);
        // A held trigger lets the clock run negative; a released one stops at 0.
        EXPECT_NEAR(s.gun1.cooldown, r.held1 ? -0.05 : 0, 1e-9);
        EXPECT_NEAR(s.gun2.cooldown, r.held2 ? -0.05 : 0, 1e-9);
    }
}

TEST(Ship, RamCooldownAndShieldRegeneration) {
    struct row {
        const char* what;
        float hitcool, armor, shield;
        float wanthitcool, wantshield;
    };
    // maxshield 100, dt 0.1: a tenth of the maximum per second is 1.
    const row rows[] = {
        {"cooldown runs down", 0.25f, 50, 20, 0.15f, 21},
        {"cooldown stops at 0", 0.05f, 50, 20, 0, 21},
        {"shield capped", 0, 50, 99.5f, 0, 100},
        {"wreck regains nothing", 0, 0, 20, 0, 20},
        {"wreck's excess shield is cut", 0, -10, 130, 0, 100},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ship s = boxship(300, 200, 16, 16, 0);
        s.hitcool = r.hitcool;
        s.armor = r.armor;
        s.shield = r.shield;
        s.update(0.1, nullptr, nullptr);
        EXPECT_NEAR(s.hitcool, r.wanthitcool, 1e-6);
        EXPECT_NEAR(s.shield, r.wantshield, 1e-4);
        EXPECT_EQ(s.armor, r.armor);
    }
}

TEST(Ship, RammingOverlapTest) {
    // Other ship at (100, 100), 50 x 40: inset box x 105..145, y 104..136.
    struct row {
        const char* what;
        float x, y;
        bool hits;
    };
    // Only the other ship's box is inset; the full box of the ship that hitship is called on
    // counts. With a width of 20, x = 85 reaches 85 + 20 = 105 and touches. Edges that just meet
    // count as a hit on all four sides, and swapping the two ships can change the result.
    const row rows[] = {
        {"overlapping", 120, 120, true},
        {"touching on the left", 85, 120, true},
        {"apart on the left", 84.9f, 120, false},
        {"touching on the right", 145, 120, true},
        {"apart on the right", 145.1f, 120, false},
        {"touching from below", 120, 84, true},
        {"apart below", 120, 83.9f, false},
        {"touching from above", 120, 136, true},
        {"apart above", 120, 136.1f, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ship me = boxship(r.x, r.y, 20, 20, 1);
        ship other = boxship(100, 100, 50, 40, 0);
        EXPECT_EQ(me.hitship(&other), r.hits);
        // Each ship deals its armour as damage. Both have 100 of it, which uses up the other's
        // shield of 100 exactly and leaves the armour alone.
        EXPECT_EQ(other.shield, r.hits ? 0 : 100);
        EXPECT_EQ(me.shield, r.hits ? 0 : 100);
        EXPECT_EQ(me.hitcool, r.hits ? 0.25f : 0);
        EXPECT_EQ(other.hitcool, r.hits ? 0.25f : 0);
    }
}

TEST(Ship, RammingDamage) {
    struct row {
        const char* what;
        float myarmor, myshield, myhitcool;
        float otherarmor, othershield, otherhitcool;
        int otherplate; // absorbed by a plating gun1 on the other ship, 0 none
        float wantmyarmor, wantmyshield, wantmyhitcool;
        float wantotherarmor, wantothershield, wantotherhitcool;
    };
    // A blow equals the rammer's armour and takes the shield first, then armour: 30 shield against
    // 50 leaves 0, and the other 20 come off 100 armour. With armour 40 and 60 and no shields,
    // both blows must be worked out before either is applied, or the first ship would be down to
    // -20 and deal nothing back.
    const row rows[] = {
        {"both take the other's armour", 10, 30, 0, 5, 20, 0, 0, //
         10, 25, 0.25f, 5, 10, 0.25f},
        {"overflow into armour", 100, 30, 0, 50, 120, 0, 0, //
         80, 0, 0.25f, 50, 20, 0.25f},
        {"the blows use the armour from before", 40, 0, 0, 60, 0, 0, 0, //
         -20, 0, 0.25f, 20, 0, 0.25f},
        {"plating absorbs ram overflow", 30, 0, 0, 50, 0, 0, 10, //
         -20, 0, 0.25f, 30, 0, 0.25f},
        {"my cooldown shields me, I still deal", 10, 30, 0.1f, 50, 20, 0, 0, //
         10, 30, 0.1f, 50, 10, 0.25f},
        {"its cooldown shields it, it still deals", 10, 30, 0, 5, 20, 0.2f, 0, //
         10, 25, 0.25f, 5, 20, 0.2f},
        {"a wreck takes damage but deals none", 100, 30, 0, -5, 0, 0, 0, //
         100, 30, 0.25f, -105, 0, 0.25f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ship me = boxship(100, 100, 20, 20, 1);
        ship other = boxship(100, 100, 20, 20, 0);
        me.armor = r.myarmor;
        me.shield = r.myshield;
        me.hitcool = r.myhitcool;
        other.armor = r.otherarmor;
        other.shield = r.othershield;
        other.hitcool = r.otherhitcool;
        // One level with a table entry of 10 takes 10 off what gets through the shield: of a blow
        // of 30, 20 reach the armour, and 50 becomes 30.
        if (r.otherplate) {
            other.gun1.pattern = patternarmor;
            other.gun1.gunlevel = 0;
            other.gun1.edittables().damage[0] = r.otherplate;
        }
        // The result tells whether the boxes overlap, not whether damage was done, so it is also
        // true in the rows where one ship's cooldown is running.
        ASSERT_TRUE(me.hitship(&other));
        EXPECT_FLOAT_EQ(me.armor, r.wantmyarmor);
        EXPECT_FLOAT_EQ(me.shield, r.wantmyshield);
        EXPECT_FLOAT_EQ(me.hitcool, r.wantmyhitcool);
        EXPECT_FLOAT_EQ(other.armor, r.wantotherarmor);
        EXPECT_FLOAT_EQ(other.shield, r.wantothershield);
        EXPECT_FLOAT_EQ(other.hitcool, r.wantotherhitcool);
    }
}

TEST(Ship, RammingRepeatsOnlyAfterTheCooldown) {
    ship me = boxship(100, 100, 20, 20, 1);
    ship other = boxship(100, 100, 20, 20, 0);
    // Armour 1 makes each blow worth 1. The shield regains 10 a second, about 2.5 between two
    // blows, so it is full again each time and neither ship's armour is touched.
    me.armor = other.armor = 1;
    std::vector<int> blows;
    for (int frame = 0; frame < 60; ++frame) { // one second at 60 frames
        me.update(1 / 60.0, keyset{}.k, nullptr);
        other.update(1 / 60.0, nullptr, nullptr);
        // Read after the updates, so that the frame's regeneration cannot hide a blow.
        const float before = other.shield;
        ASSERT_TRUE(me.hitship(&other));
        if (other.shield < before) blows.push_back(frame);
    }
    // A blow in the first frame, then each time the 0.25 s cooldown has run out.
    ASSERT_EQ(blows.size(), 4u);
    EXPECT_EQ(blows[0], 0);
    for (size_t i = 1; i < blows.size(); ++i) {
        // 0.25 s is 15 frames at 1/60 s. Rounding of the frame time can leave a tiny rest on the
        // clock, which costs one frame more.
        EXPECT_GE(blows[i] - blows[i - 1], 15);
        EXPECT_LE(blows[i] - blows[i - 1], 16);
    }
}

TEST(Ship, RemovalTest) {
    struct row {
        const char* what;
        float y, armor;
        bool gone;
    };
    // 16 high, maxarmor 100.
    const row rows[] = {
        {"in play", 100, 50, false},
        {"top edge exactly at 0", -16, 50, false},
        {"left through the bottom", -16.01f, 50, true},
        {"burning wreck", 100, -100, false},
        {"burnt out", 100, -100.5f, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ship s = boxship(100, r.y, 16, 16);
        s.armor = r.armor;
        EXPECT_EQ(shipgone(s), r.gone);
    }
    ship lowest = boxship(100, 100, 16, 16);
    lowest.maxarmor = -2147483647 - 1;
    lowest.armor = 0;
    // Minus the lowest int does not fit an int. Worked out in a wider type it is 2147483648, and
    // armour 0 lies below that, so the ship is gone.
    EXPECT_TRUE(shipgone(lowest)) << "no overflow negating the lowest maximum";
}

TEST(Ship, RespecTakesStatsAndGunsOnly) {
    ship stock = boxship(0, 0, 30, 30);
    stock.agility = 11;
    stock.speed = 22;
    stock.maxarmor = 33;
    stock.maxshield = 44;
    stock.mods = 5;
    stock.expslots = 6;
    stock.gun1 = tablegun();
    // The stock gun's clock is set running to show that respec mounts it with the clock at 0.
    stock.gun1.cooldown = 3;
    copytext(stock.name, "Stock");

    ship s = boxship(200, 300, 16, 16, 1);
    s.armor = 7;
    s.shield = 8;
    s.id = 4;
    s.respec(stock);
    EXPECT_EQ(s.agility, 11);
    EXPECT_EQ(s.speed, 22);
    EXPECT_EQ(s.maxarmor, 33);
    EXPECT_EQ(s.maxshield, 44);
    EXPECT_EQ(s.mods, 5);
    EXPECT_EQ(s.expslots, 6);
    EXPECT_EQ(s.gun1.tables().damage[0], 1);
    EXPECT_EQ(s.gun1.cooldown, 0);
    EXPECT_EQ(s.x, 200);
    // Current armour and shield are left alone even though the maxima change, so a caller that
    // wants a repaired ship has to fill them itself.
    EXPECT_EQ(s.armor, 7);
    EXPECT_EQ(s.shield, 8);
    EXPECT_EQ(s.w, 16);
    EXPECT_EQ(s.id, 4);
    EXPECT_STREQ(s.name, "emanon tluafed");
}

TEST(Ship, SpecDiff) {
    struct row {
        const char* what;
        float agility, speed;
        int armor, shield, slots;
        int want;
    };
    // Differences over a base of agility 100, speed 100, armour 100, shield 100, 10 slots.
    const row rows[] = {
        {"same", 0, 0, 0, 0, 0, 0},
        {"mixed steps truncate once", 15, 4, 19, 0, 1, 3},
        {"ten points each", 10, 10, 10, 10, 0, 4},
        {"armour steps truncate alone", 0, 0, 19, 19, 0, 2},
        {"real parts add up before truncating", 5, 5, 0, 0, 0, 1},
        {"below the base", -15, 0, -19, 0, -1, -3},
        {"slots count one each", 0, 0, 0, 0, 5, 5},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ship base;
        base.agility = base.speed = 100;
        ship s = base;
        s.agility += r.agility;
        s.speed += r.speed;
        s.maxarmor += r.armor;
        s.maxshield += r.shield;
        s.expslots += r.slots;
        EXPECT_EQ(s.getSpecDiff(base), r.want);
    }
    ship huge, tiny;
    huge.maxarmor = 2147483647;
    tiny.maxarmor = -2147483647 - 1;
    // The difference of the maxima is 4294967295, twice the int range, so it must be taken in a
    // wider type before the division by 10.
    EXPECT_EQ(huge.getSpecDiff(tiny), 429496729) << "no overflow in the differences";
}

} // namespace
