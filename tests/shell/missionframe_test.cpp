// Whole mission frames: shots hit the first ship they overlap, kills count,
// pay and open shop stock, rams credit their player, guns keep their rate
// through long frames, a lost player returns once in his flagship, and the
// mission is decided.

#include "shell/mission/missionflight.h"
#include "tests/shell/missionfixture.h"
#include "world/prices.h"

#include <climits>

namespace {

using MissionFrame = MissionTest;

// The pay expected for a kill: a fiftieth of the ship's price, as a whole number.
int killpay(ship s) {
    return shipprice(&s) / 50;
}

TEST_F(MissionFrame, AShotHitsOnlyTheFirstShipInListOrderThatItOverlaps) {
    struct Case {
        const char* what;
        float x, y; // the shot's centre
        int hit;    // the enemy hit, -1 none
    };
    // 40 x 40 enemies, hit within 4 units of their edges: enemy 0 at x 100;
    // enemies 1 and 2 both at x 200; enemy 3 at x 400.  The shots are 4 wide.
    const Case cases[] = {
        {"alone over the first", 120, 320, 0}, {"over two in the same place", 220, 320, 1},
        {"over the last", 420, 320, 3},        {"over none", 300, 320, -1},
        {"touching the hit box", 202, 320, 1}, {"just outside the hit box", 201.99f, 320, -1},
    };
    // This ship takes no part in the hits, but without a player ship the mission would fail and
    // the later cases would no longer run as play.
    flyalone();
    for (const Case& c : cases) {
        enemship.clear();
        // The hit box of the two enemies at x 200 begins at 204. A shot 4 wide centred on 202
        // reaches exactly 204 and hits, so touching counts; centred on 201.99 it ends at 203.99
        // and misses.
        for (float x : {100.0f, 200.0f, 200.0f, 400.0f}) enemy(flyer(1, x, 300, 100, 0, 40));
        gun g = standinggun(1, 10);
        fire(playershot, g, c.x, c.y, 1);
        frame();
        int i = 0;
        for (const ship& e : enemship) {
            EXPECT_EQ(e.armor, i == c.hit ? 90 : 100) << c.what << ": enemy " << i;
            ++i;
        }
        EXPECT_EQ(playershot.empty(), c.hit >= 0) << c.what << ": a spent shot leaves";
        playershot.clear();
    }
}

// The player shots find their targets through a grid; on random scenes every
// hit, kill and payment is the one that testing every enemy in list order
// gives.
TEST_F(MissionFrame, PlayerShotsHitWhatTestingEveryEnemyInListOrderHits) {
    std::srand(77);
    const auto uniform = [](float lo, float hi) {
        return lo + (hi - lo) * float(std::rand() / 2147483648.0);
    };
    // Shots that aim, home, speed up or fly straight: none draws a random
    // number, so both runs below see the same stream.
    std::vector<gun> guns;
    for (int motion : {motionstraight, motionaim, motionaccel, motionhoming}) {
        guns.push_back(standinggun(1, 7));
        shottables& t = guns.back().edittables();
        for (int k = 0; k < numshotkinds; ++k) {
            t.shotmotion[k] = motion;
            t.shotvy[k] = 300;
            t.shotvx[k] = float(10 * k - 40);
            t.shotw[k] = float(2 + k);
            t.shoth[k] = float(4 + 2 * k);
        }
    }
    int hits = 0, kills = 0;
    for (int scene = 0; scene < 40; ++scene) {
        enemship.clear();
        playershot.clear();
        for (playerstore& t : p) t.cash = 0;
        numlevelkills = 0;
        const int count = 1 + std::rand() % 80;
        for (int i = 0; i < count; ++i) {
            // Armour of 1 to 20 and a shield of up to 9, against 7 damage a shot, let some enemies
            // fall to one hit while others need several, so the order of the hits matters.
            ship& e = enemy(flyer(i % 6, uniform(-20, 640), uniform(100, 500), 1 + std::rand() % 20,
                                  0, uniform(8, 64)));
            e.maxshield = std::rand() % 10;
            e.shield = float(e.maxshield);
            if (std::rand() % 8 == 0) e.armor = -3; // a wreck
        }
        for (int i = 0; i < 500; ++i)
            playershot.emplace_back(uniform(-10, 650), uniform(-10, 490), &guns[i % guns.size()],
                                    i % numshotkinds, 1 + i % 2);
        // Both copies are taken before either run changes anything. Homing shots steer by the list
        // passed to update, so the plain run needs enemies of its own as well as shots of its own.
        std::list<ship> plainenemies = enemship;
        std::list<shot> plainshots = playershot;
        int plainkills = 0, plaincash[2] = {0, 0};
        // The plain run is the reference: it moves one shot, tests it against the enemies in list
        // order and stops at the first hit before it moves the next. A later shot therefore meets
        // the armour and shields that the earlier ones left.
        for (shot& s : plainshots) {
            s.update(dt, &plainenemies);
            for (ship& e : plainenemies) {
                const float before = e.armor;
                if (!s.hitship(&e)) continue;
                // A kill is the step from above 0 to 0 or less. A wreck at -3 still stops the
                // shot, but it was not above 0 before, so it adds neither a kill nor cash.
                if (e.armor <= 0 && before > 0) {
                    ++plainkills;
                    plaincash[s.side - 1] += killpay(e);
                }
                break;
            }
        }

        mission m = state();
        // The shot step is called directly instead of through frame, so nothing else moves or
        // fires between the two runs. Spent shots are still in the list afterwards, which lets the
        // loops below compare both lists entry by entry.
        flyplayershots(m, false);
        auto e = enemship.begin();
        for (const ship& want : plainenemies) {
            ASSERT_EQ(e->armor, want.armor) << "scene " << scene;
            ASSERT_EQ(e->shield, want.shield) << "scene " << scene;
            ++e;
        }
        auto s = playershot.begin();
        for (const shot& want : plainshots) {
            ASSERT_EQ(s->hit, want.hit) << "scene " << scene;
            ASSERT_EQ(s->x, want.x) << "scene " << scene;
            hits += s->hit;
            ++s;
        }
        kills += numlevelkills;
        EXPECT_EQ(numlevelkills, plainkills) << "scene " << scene;
        EXPECT_EQ(p[0].cash, plaincash[0]) << "scene " << scene;
        EXPECT_EQ(p[1].cash, plaincash[1]) << "scene " << scene;
    }
    // The scenes try it: many hits, and kills among them.
    EXPECT_GT(hits, 1000);
    // Of 20000 shots in 40 scenes at least this many must score, or the two runs could agree
    // simply because nothing was hit.
    EXPECT_GT(kills, 200);
}

TEST_F(MissionFrame, AnEnemyShotHitsOnlyTheFirstPlayerShipItOverlaps) {
    p[0].hangar = {flyer(0, 0, 0, 100)};
    p[1].hangar = {flyer(1, 0, 0, 100)};
    launch(1);
    launch(2); // both at the start line, one over the other
    // An enemy in flight, away from the action, keeps the mission undecided. With an empty
    // schedule and no enemy the first frame would already be a clear.
    enemy(flyer(2, 100, 400, 100));
    gun g = standinggun(2, 30);
    fire(enemshot, g, 336, 26, 0);
    frame();
    EXPECT_EQ(p[0].ptr->armor, 70);
    EXPECT_EQ(p[1].ptr->armor, 100);
    EXPECT_TRUE(enemshot.empty());
    EXPECT_EQ(p[0].cash + p[1].cash, 0) << "enemy shots credit nothing";
}

TEST_F(MissionFrame, AKillCountsPaysAndOpensWhatTheEnemysUnlockNames) {
    // An unlock of 0 opens the enemy's own type 4 with guns 4 and 5, a positive number opens that
    // type with its two guns, and a negative one opens a single gun, -3 being gun 3. Numbers
    // beyond the six entries open nothing, but the kill still counts and pays.
    struct Case {
        int unlock;
        int player; // whose shot
        std::vector<bool> ships, guns;
    };
    // The enemy is of type 4 and carries guns 4 and 5; catalogue type 2
    // carries guns 2 and 3.
    const Case cases[] = {
        {0, 1, opened({4}), opened({4, 5})},  {2, 1, opened({2}), opened({2, 3})},
        {-3, 2, opened({}), opened({3})},     {6, 1, opened({}), opened({})}, // no such type
        {-6, 1, opened({}), opened({})},                                      // no such gun
        {INT_MIN, 2, opened({}), opened({})},
    };
    flyalone();
    for (const Case& c : cases) {
        for (playerstore& t : p) {
            t.cash = 0;
            t.shopships = t.shopguns = opened({});
        }
        numlevelkills = 0;
        enemship.clear();
        ship& e = enemy(flyer(4, 200, 300, 10));
        e.unlock = c.unlock;
        // At exactly 0 the enemy stays in the list, so its price can be read after the frame and
        // the mission stays open for the next case. Player 2 is credited for his shots though he
        // has no ship here.
        gun g = standinggun(1, 10); // takes the armour exactly to 0
        fire(playershot, g, 216, 316, c.player);
        frame();
        const playerstore& credited = p[c.player - 1];
        const playerstore& other = p[2 - c.player];
        EXPECT_EQ(numlevelkills, 1) << c.unlock;
        EXPECT_EQ(credited.cash, killpay(enemship.front())) << c.unlock;
        EXPECT_GT(credited.cash, 0);
        EXPECT_EQ(credited.shopships, c.ships) << c.unlock;
        EXPECT_EQ(credited.shopguns, c.guns) << c.unlock;
        EXPECT_EQ(other.cash, 0) << c.unlock;
        EXPECT_EQ(other.shopships, opened({})) << c.unlock;
        EXPECT_EQ(other.shopguns, opened({})) << c.unlock;
    }
}

TEST_F(MissionFrame, CashStopsAtTheTopOfItsRange) {
    flyalone();
    // One below the top, so a payment of more than 1 would overflow a plain int addition; the sum
    // has to stop at INT_MAX instead.
    p[0].cash = INT_MAX - 1;
    enemy(flyer(4, 200, 300, 10));
    gun g = standinggun(1, 10);
    fire(playershot, g, 216, 316, 1);
    frame();
    EXPECT_EQ(numlevelkills, 1);
    EXPECT_EQ(p[0].cash, INT_MAX);
}

TEST_F(MissionFrame, AnUnlockedShipsGunsOutsideTheGunListOpenNoGun) {
    flyalone();
    shipvec[2].gun1.id = 99;
    shipvec[2].gun2.id = -7;
    ship& e = enemy(flyer(4, 200, 300, 10));
    e.unlock = 2;
    gun g = standinggun(1, 10);
    fire(playershot, g, 216, 316, 1);
    frame();
    EXPECT_EQ(p[0].shopships, opened({2}));
    EXPECT_EQ(p[0].shopguns, opened({}));
    // The list must not have grown to make room for index 99.
    EXPECT_EQ(p[0].shopguns.size(), 6u);
}

TEST_F(MissionFrame, AnEnemyAtExactlyNoArmourIsPaidAndSmokesButNeverBurns) {
    flyalone();
    ship& e = enemy(flyer(4, 200, 300, 10));
    e.gun1 = standinggun(1, 1);
    e.fire1 = true;
    gun g = standinggun(1, 10);
    fire(playershot, g, 216, 316, 1);
    frame();
    ASSERT_EQ(e.armor, 0);
    EXPECT_EQ(numlevelkills, 1);
    EXPECT_GT(p[0].cash, 0);

    // The particles from the frame of the kill are dropped, so the counts below cover just the
    // second that follows.
    pool.clear();
    frames(50); // one second
    ASSERT_EQ(enemship.size(), 1u) << "it flies on";
    EXPECT_EQ(e.armor, 0) << "a ship at 0 does not burn down";
    EXPECT_EQ(particlecount(particleburn), 0);
    // At no armour the smoke comes every 0.02 s.
    EXPECT_GE(particlecount(particlesmoke), 49);
    EXPECT_LE(particlecount(particlesmoke), 51);
    EXPECT_GE(enemshot.size(), 5u) << "it keeps firing";
}

TEST_F(MissionFrame, APlayerShipAtExactlyNoArmourNeitherFiresNorRecoversNorIsLost) {
    ship& s = flyalone();
    s.armor = 0;
    s.maxshield = 100;
    s.shield = 0;
    s.gun1 = standinggun(1, 1);
    enemy(flyer(2, 100, 400, 100));
    keys[keyp1fire1] = true;
    // Twenty frames are 0.4 s, long enough for a ship with armour to fire at least two volleys
    // from this gun. Neither the held key nor the empty shield may have an effect at armour 0.
    frames(20);
    EXPECT_TRUE(playershot.empty());
    EXPECT_EQ(s.shield, 0);
    EXPECT_EQ(p[0].ptr, &s);
    EXPECT_EQ(playership.size(), 1u);
    EXPECT_EQ(gamephase, phasegameplay);
}

TEST_F(MissionFrame, AWreckAbsorbsShotsAndRamsAndEarnsNothing) {
    flyalone();
    ship& wreck = enemy(flyer(4, 320, 10, 1000)); // on the player's start line
    wreck.armor = -5;
    gun g = standinggun(1, 10);
    fire(playershot, g, 336, 26, 1);
    frame();
    EXPECT_TRUE(playershot.empty()) << "the shot is spent on the wreck";
    // The shot and the ram both lower the armour further, but it was already below 0, so neither
    // takes it from above 0 to 0 and no one is credited.
    EXPECT_LT(wreck.armor, -5);
    EXPECT_EQ(numlevelkills, 0);
    EXPECT_EQ(p[0].cash, 0);
    EXPECT_EQ(p[0].shopships, opened({}));
}

TEST_F(MissionFrame, OfTwoRammersInOneFrameOnlyTheOneThatTookTheArmourToZeroIsCredited) {
    p[0].hangar = {flyer(0, 0, 0, 20)};
    p[1].hangar = {flyer(1, 0, 0, 20)};
    launch(1);
    launch(2);
    // Player 1 comes first in playership, and his ram uses up the armour of 15. Player 2 then rams
    // what is already a wreck, which earns him nothing even though it happens in the same frame.
    ship& e = enemy(flyer(4, 320, 10, 15)); // both players overlap it
    frame();
    EXPECT_LE(e.armor, 0);
    EXPECT_EQ(p[0].cash, killpay(e));
    EXPECT_EQ(p[0].shopships, opened({4}));
    EXPECT_EQ(p[1].cash, 0);
    EXPECT_EQ(p[1].shopships, opened({}));
}

TEST_F(MissionFrame, ARamKillPaysAndOpensTheEnemysOwnTypeButThereIsNoFullClear) {
    p[0].hangar = {flyer(0, 0, 0, 20)};
    launch(1);
    ship& e = enemy(flyer(4, 320, 10, 15));
    e.unlock = 2; // a shot kill would open type 2
    level->bounty = 500;
    frame();
    EXPECT_EQ(numlevelkills, 0) << "a ram kill does not count";
    EXPECT_EQ(p[0].cash, killpay(e));
    EXPECT_EQ(p[0].shopships, opened({4}));
    EXPECT_EQ(p[0].shopguns, opened({4, 5}));

    const int paid = p[0].cash;
    // The mission stays open while the wreck is in the list. The limit of 200 frames, 4 s, keeps
    // the loop finite. With 0 kills of 1 the clear is not full, so the bounty of 500 is not paid.
    for (int i = 0; i < 200 && gamephase == phasegameplay; ++i) frame(); // the wreck bursts
    ASSERT_EQ(gamephase, phasemissionclear);
    EXPECT_EQ(p[0].cash, paid) << "no bounty without a full clear";
}

TEST_F(MissionFrame, AFrameLongerThanTheFireDelayFiresSeveralVolleys) {
    ship& s = flyalone();
    s.gun1 = standinggun(1, 1, 0, 0.01f);
    s.gun2 = standinggun(2, 1, 0, 0.02f);
    enemy(flyer(2, 100, 400, 100));
    keys[keyp1fire1] = keys[keyp1fire2] = true;
    dt = 1.0 / 30;
    frame();
    // 1/30 s owes four volleys of the first gun and two of the second.
    EXPECT_EQ(playershot.size(), 6u);
    frames(29);
    // Over one second the rates hold: 100 and 50 volleys, give or take the
    // one due on the second itself.
    EXPECT_GE(playershot.size(), 150u);
    EXPECT_LE(playershot.size(), 152u);
}

TEST_F(MissionFrame, ALostPlayerReturnsOnceInACopyOfHisFlagship) {
    p[0].hangar = {flyer(0, 0, 0, 100), flyer(3, 0, 0, 100)};
    p[0].hangar[0].armor = 40; // the copy takes the hangar entry as it is
    p[0].hangar[0].maxarmor = 500;
    p[0].hangar[0].gun1.gunlevel = 5;
    p[0].hangar[0].vx = -106; // moving, as a ship that came home is
    p[0].hangar[0].vy = 106;
    p[0].hangar[0].ax = -3;
    p[0].hangar[0].ay = 3;
    // He flies the type 3 ship, and the flagship of type 0 stays behind as the one hangar entry.
    // The differing types are what allows a copy when this ship is lost.
    ship& flown = launch(1, 1);
    ASSERT_EQ(p[0].hangar.size(), 1u);
    enemy(flyer(2, 100, 400, 100));

    flown.armor = -1000; // burst
    frame();
    ASSERT_EQ(playership.size(), 1u);
    const ship& copy = playership.front();
    EXPECT_EQ(p[0].ptr, &copy);
    EXPECT_EQ(copy.id, 0);
    EXPECT_EQ(copy.player, 1);
    EXPECT_EQ(copy.x, 320);
    EXPECT_EQ(copy.y, 10);
    EXPECT_EQ(copy.armor, 40) << "not refilled";
    EXPECT_EQ(copy.vx, 0) << "at rest, however the flagship was left";
    EXPECT_EQ(copy.vy, 0);
    EXPECT_EQ(copy.ax, 0);
    EXPECT_EQ(copy.ay, 0);
    // outship now names the flagship's own type, so losing the copy counts as losing the flagship:
    // no further copy comes, and the hangar entry falls back to the stock type.
    EXPECT_EQ(p[0].outship, 0);
    EXPECT_EQ(gamephase, phasegameplay);

    playership.front().armor = -1000;
    frame();
    EXPECT_TRUE(playership.empty()) << "one copy per mission";
    EXPECT_EQ(p[0].ptr, nullptr);
    EXPECT_EQ(p[0].hangar[0].maxarmor, shipvec[0].maxarmor) << "the flagship lost its upgrades";
    EXPECT_EQ(p[0].hangar[0].gun1.gunlevel, 0);
    EXPECT_EQ(gamephase, phasemissionfailed);
}

TEST_F(MissionFrame, LosingAShipOfTheFlagshipsTypeBringsNoCopy) {
    p[0].hangar = {flyer(0, 0, 0, 100), flyer(0, 0, 0, 100)};
    p[0].hangar[0].maxarmor = 500;
    launch(1, 1); // another hangar slot, but the flagship's type
    p[1].hangar = {flyer(1, 0, 0, 100)};
    launch(2);
    enemy(flyer(2, 100, 400, 100));
    p[0].ptr->armor = -1000;
    frame();
    ASSERT_EQ(playership.size(), 1u);
    EXPECT_EQ(playership.front().player, 2);
    EXPECT_EQ(p[0].ptr, nullptr);
    // The flagship never left the hangar, yet it goes back to stock, because the type of the lost
    // ship decides and not its slot.
    EXPECT_EQ(p[0].hangar[0].maxarmor, shipvec[0].maxarmor);
    EXPECT_EQ(gamephase, phasegameplay) << "player 2 flies on";
}

TEST_F(MissionFrame, WithPlayerTwoOffTheMissionFailsWhenPlayerOnesShipIsGone) {
    ship& s = flyalone();
    enemy(flyer(2, 100, 400, 100));
    frames(3);
    EXPECT_EQ(gamephase, phasegameplay);
    // frame clears both inplay flags before it runs the phase, so a set flag was set by the
    // mission frame itself.
    EXPECT_TRUE(p[0].inplay);
    EXPECT_FALSE(p[1].inplay);
    EXPECT_EQ(p[1].ptr, nullptr);

    // A value that cannot be mistaken for a fresh start, so the 0 below shows that the decision
    // resets the clock for the end window.
    transtime = 99;
    s.armor = -1000;
    alSourcePlay(source);
    frame();
    EXPECT_EQ(gamephase, phasemissionfailed);
    EXPECT_EQ(transtime, 0);
    EXPECT_EQ(sourcestate(source), AL_STOPPED);
    EXPECT_EQ(p[0].rates, std::vector<float>(4, 0.0f)) << "a failure records no rate";
}

TEST_F(MissionFrame, AnEmptyScheduleIsClearedInTheFirstFrameWithARateOfNothing) {
    flyalone();
    p[0].rates[1] = 0.5f;
    // The fixture sets numlevelships to 1 and nothing was shot down, so the rate is 0 of 1 and the
    // 0.5 stays.
    frame();
    EXPECT_EQ(gamephase, phasemissionclear);
    EXPECT_EQ(transtime, 0);
    EXPECT_EQ(numlevelkills, 0);
    EXPECT_EQ(p[0].rates[1], 0.5f) << "a lower rate leaves the best one";
    EXPECT_EQ(sourcestate(source), AL_STOPPED);
}

TEST_F(MissionFrame, ScheduledEnemiesEnterInTheFrameThatPassesTheirTime) {
    flyalone();
    level->schedule.push_back(flyer(2, 100, 470, 100));
    level->schedule.back().spawntime = 0.05f;
    // Two frames bring the level time to 0.04, short of 0.05. The entry still waiting in the
    // schedule keeps the mission from being cleared although no enemy is in flight yet.
    frames(2);
    EXPECT_TRUE(enemship.empty());
    frame(); // level time 0.06
    ASSERT_EQ(enemship.size(), 1u);
    EXPECT_TRUE(level->schedule.empty());
    EXPECT_EQ(gamephase, phasegameplay) << "an enemy in flight keeps the mission open";
}

TEST_F(MissionFrame, AShotOfADestroyedShipFliesOnWithItsGunsStages) {
    flyalone();
    ship& e = enemy(flyer(2, 100, 400, 100));
    e.gun1 = standinggun(1, 1, fxtrail);
    shottables& t = e.gun1.edittables();
    t.shotlife[0] = 0.1f; // kind 0 turns into kind 1 after 0.1 s
    t.nextkind[0] = 1;
    t.shotw[1] = 6;
    t.shotvy[1] = 0;
    e.fire1 = true;
    frame();
    ASSERT_EQ(enemshot.size(), 1u);
    e.fire1 = false;
    e.armor = -1000;
    frame();
    ASSERT_TRUE(enemship.empty());
    pool.clear();
    // Ten frames are 0.2 s, past the 0.1 s life of kind 0. With the last enemy gone the mission is
    // cleared, so they run in the end window, where shots still fly. The references e and t died
    // with the ship, so what follows reads the shot alone.
    frames(10);
    ASSERT_EQ(enemshot.size(), 1u);
    EXPECT_EQ(enemshot.front().kind, 1) << "its next stage comes from the gun's tables";
    EXPECT_EQ(enemshot.front().w, 6);
    EXPECT_FALSE(pool.live.empty()) << "its trail comes from the gun's effect bits";
}

TEST_F(MissionFrame, TheRespawnReadsNoCatalogueEntryThatIsNotThere) {
    // The catalogue holds types 0 to 5, so these ids lie past its end or before its start. launch
    // copies the id into outship, which then equals the flagship's type: the loss brings no copy
    // and takes the path that would reset the flagship from the catalogue.
    for (int id : {99, -1, INT_MIN}) {
        p[0].hangar = {flyer(0, 0, 0, 100)};
        p[0].hangar[0].id = id;
        p[0].hangar[0].maxarmor = 500;
        playership.clear();
        launch(1).armor = -1000;
        gamephase = phasegameplay;
        frame();
        EXPECT_EQ(p[0].hangar[0].maxarmor, 500) << id << ": no stock type to fall back to";
        EXPECT_EQ(gamephase, phasemissionfailed) << id;
    }
}

TEST_F(MissionFrame, TheMouseSteersItsPlayersShipOnly) {
    flyalone(); // centred at (336, 26)
    enemy(flyer(2, 100, 400, 100));
    mouseplayer = 1;
    mouse[0] = 0; // the window's top-left corner
    mouse[1] = 0;
    frame();
    EXPECT_TRUE(keys[keyp1left]);
    EXPECT_TRUE(keys[keyp1up]);
    EXPECT_FALSE(keys[keyp1right]);
    EXPECT_FALSE(keys[keyp1down]);

    mouseplayer = 2; // player 2 has no ship: his keys stay as they are
    // The pointer is still in the top-left corner, so steering for player 2 would set up and clear
    // down. The slot set by hand shows that neither happens.
    keys[keyp2down] = true;
    frame();
    EXPECT_TRUE(keys[keyp2down]);
    EXPECT_FALSE(keys[keyp2up]);
}

} // namespace
