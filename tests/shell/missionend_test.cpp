// The end of a mission: the end window runs the frame on for 5 or 10 s, the
// clear books its rates, bounty and reward, survivors go home, unlocked
// missions open, and the game returns to the main menu with nothing of the
// mission left.

#include "tests/shell/missionfixture.h"

#include <climits>
#include <unistd.h>

namespace {

using MissionEnd = MissionTest;

// Each case puts the game straight into an end phase. Two kills of two give the 10 s window and
// fewer give 5 s, after a failure just as after a clear.
TEST_F(MissionEnd, TheEndWindowLasts5SecondsOr10WhenEveryScheduledEnemyWasShotDown) {
    struct Case {
        int phase;
        int kills; // of two scheduled
        double window;
    };
    const Case cases[] = {
        {phasemissionclear, 2, 10},
        {phasemissionclear, 1, 5},
        {phasemissionfailed, 0, 5},
        {phasemissionfailed, 2, 10},
    };
    for (const Case& c : cases) {
        // The return to the main menu leaves level null, so the case after it needs a new one
        // before a frame can run.
        if (!level) level = new Level(0, &shipvec);
        playership.clear();
        flyalone();
        gamephase = c.phase;
        numlevelships = 2;
        numlevelkills = c.kills;
        transtime = 0;
        const double window = untilmainmenu();
        EXPECT_GE(window, c.window) << c.phase << " " << c.kills;
        // The window closes in the first frame that reaches its length, so it may overshoot, but
        // by less than one frame.
        EXPECT_LT(window, c.window + dt) << c.phase << " " << c.kills;
    }
}

TEST_F(MissionEnd, PlayRunsOnInTheEndWindowWithoutRespawnOrDecision) {
    ship& s = flyalone();
    s.gun1 = standinggun(1, 1);
    keys[keyp1fire1] = true;
    gamephase = phasemissionclear;
    // Fifty frames of 0.02 s make one second, in which a gun with a 0.2 s delay owes five volleys.
    // Its shots stand still and do not expire, so they add up in the list.
    frames(50);
    EXPECT_GE(playershot.size(), 5u) << "the player flies and fires";
    EXPECT_EQ(gamephase, phasemissionclear);

    s.armor = -1000; // lost in the end window: no copy, no new decision
    // With outship 3 the lost ship's type differs from the flagship's type 0. In play such a loss
    // brings a copy, so the empty list below is due to the end window and not to the rule about
    // types.
    p[0].hangar.push_back(flyer(3, 0, 0, 100));
    p[0].outship = 3;
    frame();
    EXPECT_TRUE(playership.empty());
    EXPECT_EQ(gamephase, phasemissionclear);
}

TEST_F(MissionEnd, TheLastEnemyAndTheLastPlayerGoneInOneFrameFailWithTheLongWindow) {
    ship& s = flyalone(); // the flagship's type: no copy comes
    s.armor = -1000;
    enemy(flyer(2, 200, 300, 10));
    gun g = standinggun(1, 10);
    fire(playershot, g, 216, 316, 1);
    frame();
    ASSERT_EQ(gamephase, phasemissionfailed);
    // One kill of one chooses the 10 s window checked below, although the loss made the mission a
    // failure in the same frame.
    EXPECT_EQ(numlevelkills, numlevelships);
    EXPECT_EQ(p[0].rates, std::vector<float>(4, 0.0f)) << "a failure records no rate";
    const double window = untilmainmenu();
    EXPECT_GE(window, 10);
}

TEST_F(MissionEnd, SurvivorsGoHomeRepairedExceptShipsOfTheFlagshipsType) {
    p[0].hangar = {flyer(0, 0, 0, 100), flyer(3, 0, 0, 1000)};
    p[1].hangar = {flyer(1, 0, 0, 100), flyer(1, 0, 0, 100)};
    p[0].nextship = 1;
    p[1].nextship = 1;
    // launch takes slot 1 out of the hangar and sets nextship to 0, so the second entry and the
    // nextship of 1 checked below come from the return home.
    ship& one = launch(1, 1);
    one.armor = -5; // a wreck that still burns when the window closes
    one.maxshield = 40;
    one.shield = 0;
    one.gun1.gunlevel = 3;
    launch(2, 1); // another slot, but the flagship's type
    gamephase = phasemissionclear;
    untilmainmenu();

    ASSERT_EQ(p[0].hangar.size(), 2u);
    const ship& back = p[0].hangar[1];
    EXPECT_EQ(back.id, 3);
    EXPECT_EQ(back.armor, 1000);
    EXPECT_EQ(back.shield, 40);
    EXPECT_EQ(back.gun1.gunlevel, 3) << "the ship that flew comes back";
    EXPECT_EQ(p[0].nextship, 1) << "and flies next";
    ASSERT_EQ(p[1].hangar.size(), 1u) << "a ship of the flagship's type stays lost";
    EXPECT_EQ(p[1].nextship, 0);
}

TEST_F(MissionEnd, AShipThatBurnsOutInTheEndWindowIsLost) {
    p[0].hangar = {flyer(0, 0, 0, 100), flyer(3, 0, 0, 100)};
    ship& s = launch(1, 1);
    // The same armour as the wreck in the test above, but with a maximum of 100 instead of 1000,
    // and this one burns out before the window closes.
    s.armor = -5;
    gamephase = phasemissionclear;
    untilmainmenu();
    EXPECT_EQ(p[0].hangar.size(), 1u);
    EXPECT_EQ(p[0].nextship, 0);
}

TEST_F(MissionEnd, AClearOpensTheMissionsItUnlocksAndTheClearedOneIsNoLongerNew) {
    flyalone();
    // unlocks is a raw array: the old one is freed before it is replaced, and numunlocks must
    // match the new length.
    delete[] level->unlocks;
    // The mission lists have four entries. Mission 2 opens and becomes new; 3 opens for player 1
    // but is not new, as player 2 already had it; 4 is one past the end and the negative numbers
    // lie before the start, so they open nothing.
    level->unlocks = new int[5]{2, 3, 4, -1, INT_MIN};
    level->numunlocks = 5;
    newmissions = {false, true, false, false};
    p[1].missions[3] = true; // already open to player 2
    gamephase = phasemissionclear;
    untilmainmenu();
    EXPECT_EQ(newmissions, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(p[0].missions, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(p[1].missions, (std::vector<bool>{false, false, true, true}));
}

TEST_F(MissionEnd, AFailureOpensNoMission) {
    // The schedule is empty, so this frame could also end in a clear; the loss takes precedence.
    flyalone().armor = -1000;
    delete[] level->unlocks;
    level->unlocks = new int[1]{2};
    level->numunlocks = 1;
    newmissions = {false, true, false, false};
    frame();
    ASSERT_EQ(gamephase, phasemissionfailed);
    untilmainmenu();
    EXPECT_EQ(newmissions, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(p[0].missions, std::vector<bool>(4, false));
}

TEST_F(MissionEnd, AFullClearPaysBountyAndRewardToThePlayersStillFlying) {
    struct Case {
        const char* what;
        bool p2flies, p2lost;
        int reward;
        std::vector<bool> ships, guns; // the reward's stock
    };
    // A reward of 2 opens ship type 2 with its guns 2 and 3, while -4 opens gun 4 alone. Type 6 is
    // one past the six catalogue entries and INT_MIN has no positive counterpart in an int; both
    // open nothing, yet the bounty is still paid.
    const Case cases[] = {
        {"both flying, a ship", true, false, 2, opened({2}), opened({2, 3})},
        {"both flying, a gun", true, false, -4, opened({}), opened({4})},
        {"player 2 off", false, false, 2, opened({2}), opened({2, 3})},
        {"player 2 lost in the clear's frame", true, true, 2, opened({2}), opened({2, 3})},
        {"no such type", true, false, 6, opened({}), opened({})},
        {"no such gun", true, false, INT_MIN, opened({}), opened({})},
    };
    for (const Case& c : cases) {
        playership.clear();
        enemship.clear();
        p[0] = playerstore{};
        p[1] = playerstore{};
        gamephase = phasegameplay;
        numlevelkills = 0;
        level->bounty = 700;
        level->reward = c.reward;
        flyalone();
        if (c.p2flies) {
            p[1].hangar = {flyer(1, 0, 0, 100), flyer(3, 0, 0, 100)};
            // Lost, he comes back in a copy of his flagship in the same frame.
            launch(2, 1).armor = c.p2lost ? -1000 : 100;
        }
        ship& e = enemy(flyer(5, 200, 300, 10));
        e.unlock = -1;                // the kill opens gun 1 for player 1
        gun g = standinggun(1, 1000); // bursts it, so it leaves in this frame
        fire(playershot, g, 216, 316, 1);
        frame();
        ASSERT_EQ(gamephase, phasemissionclear) << c.what;
        const int killpay = p[0].cash - 700;
        EXPECT_GT(killpay, 0) << c.what;
        EXPECT_EQ(p[0].shopships, c.ships) << c.what;
        std::vector<bool> guns = c.guns;
        guns[1] = true;
        EXPECT_EQ(p[0].shopguns, guns) << c.what;
        // A loss in the clear's frame costs player 2 the payment even though he ends that frame
        // flying a copy.
        const bool paid = c.p2flies && !c.p2lost;
        EXPECT_EQ(p[1].cash, paid ? 700 : 0) << c.what;
        EXPECT_EQ(p[1].shopships, paid ? c.ships : opened({})) << c.what;
        EXPECT_EQ(p[1].shopguns, paid ? c.guns : opened({})) << c.what;
        // Rates for both, whether player 2 flew or not.
        EXPECT_EQ(p[0].rates[1], 1.0f) << c.what;
        EXPECT_EQ(p[1].rates[1], 1.0f) << c.what;
    }
}

TEST_F(MissionEnd, AClearThatIsNotFullPaysNothingButRecordsItsRate) {
    flyalone();
    numlevelships = 4;
    numlevelkills = 3;
    level->bounty = 700;
    level->reward = 2;
    p[1].rates[1] = 0.8f;
    // Nothing is scheduled or in flight, so this frame clears the mission. 3 kills of 4 give 0.75,
    // which beats player 1's 0 but not player 2's 0.8.
    frame();
    ASSERT_EQ(gamephase, phasemissionclear);
    EXPECT_EQ(p[0].cash, 0);
    EXPECT_EQ(p[0].shopships, opened({}));
    EXPECT_EQ(p[0].rates[1], 0.75f);
    EXPECT_EQ(p[1].rates[1], 0.8f) << "a lower rate leaves the best one";
}

TEST_F(MissionEnd, TheGameReturnsToTheMainMenuWithNothingOfTheMissionLeft) {
    for (int phase : {phasemissionclear, phasemissionfailed}) {
        if (!level) level = new Level(0, &shipvec);
        playership.clear();
        flyalone();
        enemy(flyer(2, 100, 400, 1000));
        gun g = standinggun(1, 1, fxtrail);
        fire(playershot, g, 50, 300, 1);
        fire(enemshot, g, 60, 300, 0);
        pool.add(1, 2, 0, 0, 0, 0, particlesmoke, 1, true);
        gamephase = phase;
        transtime = 0;
        selindex = 3;
        for (bool& k : keys) k = true;
        frames(10);
        // The source is set playing again so that the stop checked below is the one made at the
        // hand-over to the menu.
        alSourcePlay(source);
        transtime = 5;
        frame();
        EXPECT_EQ(gamephase, phasemainmenu) << phase;
        EXPECT_EQ(selindex, 0);
        EXPECT_EQ(sourcestate(source), AL_STOPPED) << "the main menu starts its own tune";
        for (int slot = 0; slot < numkeyslots; ++slot)
            EXPECT_FALSE(keys[slot]) << phase << ": slot " << slot;
        // These pointers referred to entries of playership, which is emptied as well, so they must
        // not outlive it.
        EXPECT_EQ(p[0].ptr, nullptr);
        EXPECT_EQ(p[1].ptr, nullptr);
        EXPECT_EQ(level, nullptr);
        EXPECT_TRUE(playership.empty());
        EXPECT_TRUE(enemship.empty());
        EXPECT_TRUE(playershot.empty());
        EXPECT_TRUE(enemshot.empty());
        EXPECT_TRUE(pool.live.empty());
    }
}

// The mouse sets its player's direction slots in every frame of the end
// window; none of them may reach the main menu, where an up or down would
// move the cursor at once.
TEST_F(MissionEnd, MouseSteeringLeavesNoKeySetForTheMainMenu) {
    struct Case {
        int phase;
        int mouseplayer;
        int x, y;                  // the pointer, window pixels
        std::vector<int> steering; // the slots it holds in the end window
    };
    const Case cases[] = {
        {phasemissionclear, 1, 0, 0, {keyp1left, keyp1up}},
        {phasemissionfailed, 1, 639, 479, {keyp1right, keyp1down}},
        {phasemissionclear, 2, 0, 479, {keyp2left, keyp2down}},
        {phasemissionfailed, 2, 639, 0, {keyp2right, keyp2up}},
    };
    for (const Case& c : cases) {
        if (!level) level = new Level(0, &shipvec);
        playership.clear();
        for (bool& k : keys) k = false;
        p[0].hangar = {flyer(0, 0, 0, 100)};
        p[1].hangar = {flyer(1, 0, 0, 100)};
        launch(1);
        launch(2);
        mouseplayer = c.mouseplayer;
        mouse[0] = c.x;
        mouse[1] = c.y;
        gamephase = c.phase;
        transtime = 0;
        // The ships have speed 0 and never reach the pointer, so its slots are still held after
        // ten frames.
        frames(10);
        for (int slot : c.steering) ASSERT_TRUE(keys[slot]) << c.phase << ": slot " << slot;
        selindex = 0;
        untilmainmenu();
        ASSERT_EQ(gamephase, phasemainmenu);
        for (int slot = 0; slot < numkeyslots; ++slot)
            EXPECT_FALSE(keys[slot])
                << c.phase << ", mouse player " << c.mouseplayer << ": slot " << slot;
    }
}

TEST_F(MissionEnd, ASurvivorWhosePlayerHasNoHangarEndsTheGame) {
    // The threadsafe style starts the test binary afresh for the child instead of only forking,
    // which matters when a library such as OpenAL may be running threads of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int k : {1, 2}) {
        playership.clear();
        // The ship goes straight into playership without launch, so its player has no hangar to
        // return it to.
        playership.push_back(flyer(0, 320, 10, 100, k));
        gamephase = phasemissionclear;
        transtime = 5;
        // EXPECT_EXIT matches this as a regular expression, hence the escaped full stops, and
        // matches it against the child's standard error, hence the dup2 before the frame.
        const std::string message = "Something in the playership/p" + std::to_string(k) +
                                    "hangar system got screwed up majorly\\.Aborting\\.";
        EXPECT_EXIT(
            {
                dup2(2, 1); // the message goes to the standard output
                frame();
            },
            testing::ExitedWithCode(254), message);
    }
}

} // namespace
