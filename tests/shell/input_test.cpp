// Key slots, command keys, mouse buttons and mouse steering, through the same
// callbacks GLUT calls.

#include "shell/core/globals.h"
#include "shell/core/phases.h"
#include "shell/loop/input.h"
#include "tests/support/glcontext.h"
#include "world/keyslots.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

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
        for (int s = 0; s < numkeyslots; ++s) EXPECT_EQ(keys[s], s == c.slot) << "slot " << s;
        release(c.key);
        EXPECT_FALSE(keys[c.slot]);
    }
    const int unboundkeys[] = {'q', '1', '9', '/', 200};
    for (int unbound : unboundkeys) {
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
    specialKeyReleased(GLUT_KEY_F1, 0, 0);
    EXPECT_TRUE(showfps);
    specialKeyPressed(GLUT_KEY_F1, 0, 0);
    EXPECT_FALSE(showfps);
}

TEST_F(Input, LatchesPauseAndMouseSteeringWorkOnlyInFlight) {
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
    release('x');
    EXPECT_FALSE(keys[keyp1fire2]) << "releasing the fire key itself does";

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
    press('k');
    EXPECT_FALSE(keys[keyp1fire1]);
}

TEST_F(Input, GCyclesTheGraphicsLevelInAnyPhase) {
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
    press('+'); // no ship in flight: nothing to change, nothing breaks
    press('-');
    playership.push_back(ship());
    playership.push_back(ship());
    gun& g = playership.front().gun1;
    g.gunlevel = 0;
    press('-');
    EXPECT_EQ(g.gunlevel, 0);
    for (int i = 0; i < 10; ++i) press('+');
    EXPECT_EQ(g.gunlevel, 9);
    EXPECT_EQ(playership.back().gun1.gunlevel, 0) << "only the first ship's gun";
    press('-');
    EXPECT_EQ(g.gunlevel, 8);
    EXPECT_EQ(playership.front().gun2.gunlevel, 0) << "the secondary gun is not touched";
}

TEST_F(Input, LowerCaseFTogglesFullScreenAndUpperCaseDoesNot) {
    ensureglcontext();
    g_fullscreen = false;
    press('F');
    EXPECT_FALSE(g_fullscreen);
    press('f');
    EXPECT_TRUE(g_fullscreen);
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
        mouseButtonPressed(c.button, GLUT_DOWN, 5, 5);
        for (int s = 0; s < numkeyslots; ++s) EXPECT_EQ(keys[s], s == c.slot);
        mouseButtonPressed(c.button, GLUT_UP, 5, 5);
        EXPECT_FALSE(keys[c.slot]);
    }
    mouseplayer = 0;
    mouseButtonPressed(GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 5);
    mouseplayer = 1;
    mouseButtonPressed(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 5, 5);
    EXPECT_EQ(std::count(std::begin(keys), std::end(keys), true), 0);

    mouseMotion(123, 45);
    EXPECT_EQ(g_mousePosition[0], 123);
    EXPECT_EQ(g_mousePosition[1], 45);
}

// Adds a 16 x 16 ship of `player` centred on the play plane (centre 320, 240).
void addcentredship(std::list<ship>& ships, int player) {
    ship& s = ships.emplace_back();
    s.x = 312;
    s.y = 232;
    s.player = player;
}

TEST_F(Input, MouseSteersTowardsThePointerWithADeadZone) {
    std::list<ship> ships;
    addcentredship(ships, 2);
    addcentredship(ships, 1);
    int window[2] = {640, 480};
    struct Case {
        const char* name;
        int mouse[2];
        bool left, up, right, down;
    } cases[] = {
        {"top left corner", {0, 0}, true, true, false, false},
        {"bottom right corner", {639, 479}, false, false, true, true},
        {"on the centre", {320, 240}, false, false, false, false},
        {"inside the dead zone", {327, 247}, false, false, false, false},
        {"just past it", {329, 231}, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(std::begin(keys), std::end(keys), true);
        int mouse[2] = {c.mouse[0], c.mouse[1]};
        domousecontrol(1, keys, mouse, window, ships);
        EXPECT_EQ(keys[keyp1left], c.left);
        EXPECT_EQ(keys[keyp1up], c.up);
        EXPECT_EQ(keys[keyp1right], c.right);
        EXPECT_EQ(keys[keyp1down], c.down);
        EXPECT_TRUE(keys[keyp2left] && keys[keyp2up] && keys[keyp2right] && keys[keyp2down])
            << "the other player's slots are left alone";
    }

    // Player 2 uses its own slots; the pointer maps through the window size.
    std::fill(std::begin(keys), std::end(keys), false);
    int big[2] = {1280, 960};
    int mouse[2] = {0, 959};
    domousecontrol(2, keys, mouse, big, ships);
    EXPECT_TRUE(keys[keyp2left]);
    EXPECT_TRUE(keys[keyp2down]);
    EXPECT_FALSE(keys[keyp1left]);
}

TEST_F(Input, MouseSteeringWithoutShipOrWindowSizeChangesNothing) {
    std::list<ship> ships;
    addcentredship(ships, 1);
    int mouse[2] = {0, 0};
    int window[2] = {640, 480};
    keys[keyp2right] = true;
    domousecontrol(2, keys, mouse, window, ships);
    EXPECT_TRUE(keys[keyp2right]);
    EXPECT_FALSE(keys[keyp2left]);

    int minimised[2] = {0, 0};
    keys[keyp1right] = true;
    domousecontrol(1, keys, mouse, minimised, ships);
    EXPECT_TRUE(keys[keyp1right]);
    EXPECT_FALSE(keys[keyp1left]);
}

} // namespace
