// The cursor rules the menus share.

#include "shell/menucursor.h"
#include "shell/sfxids.h"
#include "world/keyslots.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Cursor positions and key flags are fed to the shared menu helpers, and the corrected position,
// the cleared keys and the queued sounds are checked.
TEST(MenuCursor, WrapsOneStepRoundAndNeverLeavesTheList) {
    struct Case {
        int selindex, count, want;
    };
    // One step outside goes to the other end, and larger overshoots go by remainder: 20 in 3 gives
    // 2, and INT_MIN leaves -2, which becomes 1. An empty list gives 0, where a remainder by its
    // count would be undefined.
    const Case cases[] = {
        {-1, 8, 7}, {8, 8, 0},  {3, 8, 3},       {0, 1, 0},       {-1, 1, 0},
        {5, 0, 0},  {-2, 0, 0}, {INT_MIN, 3, 1}, {INT_MAX, 3, 1}, {20, 3, 2},
    };
    for (const Case& c : cases) {
        int sel = c.selindex;
        wrapcursor(sel, c.count);
        EXPECT_EQ(sel, c.want) << c.selindex << " in " << c.count;
    }
}

TEST(MenuCursor, MovesAndTogglesClearTheirKeysAndAskForTheCursorSound) {
    bool keys[numkeyslots] = {};
    std::list<int> sfx;
    int sel = 4;
    keys[keyp1up] = keys[keyp1left] = true;
    movecursor(keys, sel, sfx);
    EXPECT_EQ(sel, 3);
    EXPECT_FALSE(keys[keyp1up]);
    EXPECT_TRUE(keys[keyp1left]) << "other slots are left alone";
    EXPECT_EQ(sfx, std::list<int>{sfxcursor});

    sfx.clear();
    togglecursor(keys, sel, sfx);
    EXPECT_EQ(sel, 3) << "no key, no change";
    EXPECT_TRUE(sfx.empty());
    // The cursor is still at 3 from the move above, so this toggle shows a nonzero position going
    // straight to 0, not to 2 or 4.
    keys[keyp1down] = true;
    togglecursor(keys, sel, sfx);
    EXPECT_EQ(sel, 0) << "anything but 0 toggles to 0";
    EXPECT_EQ(sfx, std::list<int>{sfxcursor});
}

} // namespace
