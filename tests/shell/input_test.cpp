// Key slots, command keys and mouse buttons, through the same callbacks GLUT
// calls.

#include "shell/core/globals.h"
#include "shell/core/phases.h"
#include "shell/loop/input.h"
#include "tests/support/glcontext.h"
#include "world/keyslots.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The callbacks work on global state, so each test starts from the same one: no key down, main
// menu, no pause, no mouse player and no ship in flight. Tests that need a flight set gamephase
// themselves.
class Input : public testing::Test {
  protected:
    void SetUp() override {
        std::fill(std::begin(keys), std::end(keys), false);
        gamephase = phasemainmenu;
        paused = false;
        mouseplayer = 0;
        GFX_LEVEL = 0;
        showfps = false;
        playership.clear();
    }
    // Ships added by a test are removed again, so none is left in the global list for other tests.
    void TearDown() override { playership.clear(); }
    static void press(unsigned char k) { keyboardKeyPressed(k, 0, 0); }
    static void release(unsigned char k) { keyboardKeyReleased(k, 0, 0); }
};

TEST_F(Input, EveryBoundKeySetsItsSlotUntilReleased) {
    struct Case {
        unsigned char key;
        int slot;
    } cases[] = {
        {'A', keyp1left},  {'a', keyp1left},  {'W', keyp1up},    {'w', keyp1up},
        {'D', keyp1right}, {'d', keyp1right}, {'S', keyp1down},  {'s', keyp1down},
        {'Z', keyp1fire1}, {'z', keyp1fire1}, {' ', keyp1fire1}, {13, keyp1fire1},
        {3, keyp1fire1},   {'X', keyp1fire2}, {'x', keyp1fire2}, {',', keyp1fire2},
        {'<', keyp1fire2}, {'4', keyp2left},  {'8', keyp2up},    {'6', keyp2right},
        {'5', keyp2down},  {'0', keyp2fire1}, {'.', keyp2fire2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.key));
        press(c.key);
        // Checks every slot, not just the expected one, so a key that also set a second slot would
        // fail.
        for (int s = 0; s < numkeyslots; ++s) EXPECT_EQ(keys[s], s == c.slot) << "slot " << s;
        release(c.key);
        EXPECT_FALSE(keys[c.slot]);
    }
    const int unboundkeys[] = {'q', '1', '9', '/', 200};
    for (int unbound : unboundkeys) {
        // These keys are not released in between, so a slot set by an earlier one would still be
        // counted later.
        press((unsigned char)unbound);
        EXPECT_EQ(std::count(std::begin(keys), std::end(keys), true), 0) << int(unbound);
    }
}

TEST_F(Input, ArrowsDriveThePlayerOneDirectionsAndF1TogglesTheFrameRate) {
    const int arrows[][2] = {{GLUT_KEY_LEFT, keyp1left},
                             {GLUT_KEY_UP, keyp1up},
                             {GLUT_KEY_RIGHT, keyp1right},
                             {GLUT_KEY_DOWN, keyp1down}};
    for (const auto& a : arrows) {
        specialKeyPressed(a[0], 0, 0);
        EXPECT_TRUE(keys[a[1]]);
        specialKeyReleased(a[0], 0, 0);
        EXPECT_FALSE(keys[a[1]]);
    }
    specialKeyPressed(GLUT_KEY_F1, 0, 0);
    EXPECT_TRUE(showfps);
    // The toggle happens on the press alone; if the release toggled as well, the display would be
    // gone as soon as the key came up.
    specialKeyReleased(GLUT_KEY_F1, 0, 0);
    EXPECT_TRUE(showfps);
    specialKeyPressed(GLUT_KEY_F1, 0, 0);
    EXPECT_FALSE(showfps);
}

TEST_F(Input, LatchesPauseAndMouseSteeringWorkOnlyInFlight) {
    // In the main menu first: neither the latches, the pause nor the mouse steering may react, in
    // either letter case.
    for (unsigned char k : {'k', 'L', 'p', 'O'}) press(k);
    EXPECT_FALSE(keys[keyp1fire1]);
    EXPECT_FALSE(keys[keyp1fire2]);
    EXPECT_FALSE(paused);
    EXPECT_EQ(mouseplayer, 0);

    gamephase = phasegameplay;
    press('k');
    EXPECT_TRUE(keys[keyp1fire1]);
    press('K');
    EXPECT_FALSE(keys[keyp1fire1]) << "K twice leaves the trigger as it was";
    press('l');
    EXPECT_TRUE(keys[keyp1fire2]);
    release('l');
    EXPECT_TRUE(keys[keyp1fire2]) << "releasing L does not unlatch";
    // X and the L latch share one slot, so releasing X clears it whoever set it.
    release('x');
    EXPECT_FALSE(keys[keyp1fire2]) << "releasing the fire key itself does";

    // Starts from 0, so three presses pass through both players and end with the mouse switched
    // off.
    const int cycle[] = {1, 2, 0};
    for (int expected : cycle) {
        press('o');
        EXPECT_EQ(mouseplayer, expected);
    }
    press('P');
    EXPECT_TRUE(paused);
    press('p');
    EXPECT_FALSE(paused);

    gamephase = phasemissionclear; // the mission is over: no more latches
    // The slot has been false since the second K above, so a latch that still worked would show
    // here.
    press('k');
    EXPECT_FALSE(keys[keyp1fire1]);
}

TEST_F(Input, GCyclesTheGraphicsLevelInAnyPhase) {
    // Three levels in a circle: the third press wraps to 0 and the fourth leaves 1, from which the
    // G in flight goes on to 2.
    const int expected[] = {1, 2, 0, 1};
    for (int level : expected) {
        press('g');
        EXPECT_EQ(GFX_LEVEL, level);
    }
    gamephase = phasegameplay;
    press('G');
    EXPECT_EQ(GFX_LEVEL, 2);
}

TEST_F(Input, PlusAndMinusChangeTheFirstShipsPrimaryGunWithinItsLevels) {
    // With playership empty there is no first ship to read, so both keys must check for that
    // before they touch a gun.
    press('+'); // no ship in flight: nothing to change, nothing breaks
    press('-');
    playership.push_back(ship());
    playership.push_back(ship());
    gun& g = playership.front().gun1;
    g.gunlevel = 0;
    press('-');
    EXPECT_EQ(g.gunlevel, 0);
    // One press more than there are steps from 0 to 9, so the last must leave the level at the
    // top.
    for (int i = 0; i < 10; ++i) press('+');
    EXPECT_EQ(g.gunlevel, 9);
    EXPECT_EQ(playership.back().gun1.gunlevel, 0) << "only the first ship's gun";
    press('-');
    EXPECT_EQ(g.gunlevel, 8);
    EXPECT_EQ(playership.front().gun2.gunlevel, 0) << "the secondary gun is not touched";
}

TEST_F(Input, LowerCaseFTogglesFullScreenAndUpperCaseDoesNot) {
    // Full screen acts on the GLUT window, so it is prepared before the first key. SetUp() does
    // not reset g_fullscreen, hence the line after this one.
    ensureglcontext();
    g_fullscreen = false;
    press('F');
    EXPECT_FALSE(g_fullscreen);
    press('f');
    EXPECT_TRUE(g_fullscreen);
    // Also puts the window back for the tests that follow.
    press('f');
    EXPECT_FALSE(g_fullscreen);
}

TEST_F(Input, MouseButtonsFireForTheMousePlayerOnly) {
    struct Case {
        int player, button, slot;
    } cases[] = {
        {1, GLUT_LEFT_BUTTON, keyp1fire1},
        {1, GLUT_RIGHT_BUTTON, keyp1fire2},
        {2, GLUT_LEFT_BUTTON, keyp2fire1},
        {2, GLUT_RIGHT_BUTTON, keyp2fire2},
    };
    for (const auto& c : cases) {
        mouseplayer = c.player;
        // One callback serves both directions: GLUT_DOWN sets the slot and GLUT_UP clears it. The
        // player picks the pair of slots, the button the one within it.
        mouseButtonPressed(c.button, GLUT_DOWN, 5, 5);
        for (int s = 0; s < numkeyslots; ++s) EXPECT_EQ(keys[s], s == c.slot);
        mouseButtonPressed(c.button, GLUT_UP, 5, 5);
        EXPECT_FALSE(keys[c.slot]);
    }
    // Two presses that must do nothing: a left click with no mouse player, and a middle click with
    // one. Neither is released, so the single count below covers both.
    mouseplayer = 0;
    mouseButtonPressed(GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 5);
    mouseplayer = 1;
    mouseButtonPressed(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 5, 5);
    EXPECT_EQ(std::count(std::begin(keys), std::end(keys), true), 0);

    mouseMotion(123, 45);
    EXPECT_EQ(g_mousePosition[0], 123);
    EXPECT_EQ(g_mousePosition[1], 45);
}

} // namespace
