// The first mission must be winnable with the ship a new campaign buys first:
// the autopilot's plain steering rule flies it headless on the game's own
// world and mission-frame code, and clears it on most seeds.

#include "tools/autopilot/autopilot.h"

#include "world/keyslots.h"

#include <gtest/gtest.h>

#include <list>

#include <string>

namespace {

TEST(Autopilot, ClearsTheFirstMissionWithTheStartingShipOnMostSeeds) {
    headlessmissions missions(QV_SOURCE_DIR);
    ASSERT_GT(missions.missions(), 0);
    const catalogue& c = missions.shipsandguns();
    ASSERT_FALSE(c.ships.empty());
    // The first type on sale at the start, as bought: stock stats and guns.
    ship starter(c.ships[0]);
    ASSERT_EQ(starter.ai, 0);
    starter.player = 1;

    int clears = 0;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const flightoutcome o = missions.fly(0, starter, seed);
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_TRUE(o.decided) << "the mission ends by itself";
        EXPECT_GT(o.scheduled, 1);
        EXPECT_LE(o.kills, o.scheduled);
        if (o.cleared) {
            EXPECT_GT(o.kills, 0) << "a clear with guns held down downs something";
        }
        clears += o.cleared;
    }
    EXPECT_GE(clears, 4) << "cleared on " << clears << " of 5 seeds";
}

// The rule itself: it closes on the nearest enemy, holds both triggers, and a
// shot about to fall on the ship wins over the chase.
TEST(Autopilot, TheRuleDodgesAndSteersUnderTheNearestEnemy) {
    ship me;
    me.player = 1;
    me.x = 300;
    me.y = 20;
    me.w = me.h = 32;
    me.agility = 300;
    me.speed = 200;
    std::list<ship> enemies(1);
    ship& e = enemies.back();
    e.x = 500;
    e.y = 300;
    e.w = e.h = 32;
    e.armor = 50;
    std::list<shot> shots;
    bool keys[numkeyslots] = {};
    steerpilot(me, enemies, shots, keys);
    EXPECT_TRUE(keys[keyp1right]) << "right, toward the enemy";
    EXPECT_FALSE(keys[keyp1left]);
    EXPECT_TRUE(keys[keyp1fire1] && keys[keyp1fire2]) << "both triggers held";

    // A shot falling onto the ship's left half, due in 0.4 s: only a step to
    // the right clears it in time, and the ship takes it though the enemy is
    // to its left.
    e.x = 100;
    shots.emplace_back(303, 172, 0, -300, 6, 6, 0, 10, 0, 0, 6, 6, false, 0, 0);
    steerpilot(me, enemies, shots, keys);
    EXPECT_TRUE(keys[keyp1right]) << "away from the shot";
    EXPECT_FALSE(keys[keyp1left]);

    // Once the shot has passed, the chase goes on.
    shots.clear();
    steerpilot(me, enemies, shots, keys);
    EXPECT_TRUE(keys[keyp1left]) << "back toward the enemy";
}

} // namespace
