// Mouse steering: the pointer drives a player's four direction slots, with a
// dead zone round the ship's centre, mapped through the window size.

#include "shell/mission/mousesteer.h"
#include "world/keyslots.h"
#include "world/ship.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>

namespace {

class MouseSteer : public testing::Test {
  protected:
    bool keys[numkeyslots] = {};
};

// Adds a 16 x 16 ship of `player` centred on the play plane (centre 320, 240).
void addcentredship(std::list<ship>& ships, int player) {
    ship& s = ships.emplace_back();
    s.x = 312;
    s.y = 232;
    s.player = player;
}

TEST_F(MouseSteer, TowardsThePointerWithADeadZone) {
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

TEST_F(MouseSteer, WithoutShipOrWindowSizeChangesNothing) {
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
