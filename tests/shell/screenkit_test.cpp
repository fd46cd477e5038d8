// The screen kit: the cursor rules the menus share, the hand-over from screen
// to screen, and the two-row choice.

#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/core/sfxids.h"
#include "tests/shell/screenfixture.h"
#include "tests/shell/textfixture.h"
#include "world/keyslots.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The wrapped row is the remainder of a floored division by the row count, so a negative cursor
// comes back in from the bottom. An empty list has no such remainder and gives row 0.
TEST(MenuCursor, WrapsOneStepRoundAndNeverLeavesTheList) {
    struct Case {
        int selindex, count, want;
    };
    // With 3 rows, 20 leaves 2 and INT_MAX leaves 1. INT_MIN leaves -2 in C++, which one more 3
    // lifts to 1. The two extremes also catch arithmetic that would overflow an int.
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
    // Left is held as well, to show that movecursor consumes only the keys it acts on.
    keys[keyp1up] = keys[keyp1left] = true;
    movecursor(keys, sel, sfx);
    EXPECT_EQ(sel, 3);
    EXPECT_FALSE(keys[keyp1up]);
    EXPECT_TRUE(keys[keyp1left]) << "other slots are left alone";
    EXPECT_EQ(sfx, std::list<int>{sfxcursor});

    // Emptied so that the checks below see only what togglecursor pushes; sel stays 3 from the
    // move above.
    sfx.clear();
    togglecursor(keys, sel, sfx);
    EXPECT_EQ(sel, 3) << "no key, no change";
    EXPECT_TRUE(sfx.empty());
    keys[keyp1down] = true;
    togglecursor(keys, sel, sfx);
    // Starting from 3 tells a test for zero apart from 1 - sel, which would give -2.
    EXPECT_EQ(sel, 0) << "anything but 0 toggles to 0";
    EXPECT_EQ(sfx, std::list<int>{sfxcursor});
}

// Every hand-over takes the confirm key and puts the cursor on the first row;
// the music is left to the frame, which knows the tunes of the phases.
class HandOver : public ScreenTest {};

// handover is called directly rather than through screenframe, so handovertune never runs and the
// source must still be playing whichever phase is entered.
TEST_F(HandOver, TakesTheConfirmKeyPutsTheCursorOnTheFirstRowAndLeavesTheMusic) {
    const int targets[] = {phasemconfirm, phasemainmenu, phaseshop, phasegameplay};
    for (int to : targets) {
        gamephase = phasemissionmenu;
        selindex = 3;
        press(keyp1fire1);
        press(keyp1left);
        handover(gamephase, to, keys, selindex);
        EXPECT_EQ(gamephase, to);
        EXPECT_EQ(selindex, 0) << to;
        EXPECT_FALSE(keys[keyp1fire1]) << to;
        EXPECT_TRUE(keys[keyp1left]) << to << ": only the confirm key is taken";
        EXPECT_TRUE(musicplaying()) << to << ": the frame decides about the music";
        keys[keyp1left] = false;
    }
    // Nothing in the loop empties the list, so this one check covers all the targets.
    EXPECT_TRUE(sounds().empty()) << "each screen asks for its own sound";
}

TEST_F(HandOver, AScreenThatStaysKeepsItsPhaseAndMusic) {
    gamephase = phasecheckout;
    selindex = 1;
    press(keyp1fire1);
    screenframe([&] { stayafterconfirm(keys, selindex); });
    EXPECT_EQ(gamephase, phasecheckout);
    EXPECT_EQ(selindex, 0);
    EXPECT_FALSE(keys[keyp1fire1]);
    EXPECT_TRUE(musicplaying());

    // The first half used up the key and the cursor row; without setting them again the checks
    // below would pass even if handover did nothing.
    selindex = 1;
    press(keyp1fire1);
    screenframe([&] { handover(gamephase, gamephase, keys, selindex); });
    EXPECT_EQ(gamephase, phasecheckout);
    EXPECT_EQ(selindex, 0);
    EXPECT_FALSE(keys[keyp1fire1]);
    EXPECT_TRUE(musicplaying()) << "handing over to itself is staying";
}

TEST(TwoRowChoice, BarBehindTheCursorsRowAndEachRowInItsColour) {
    const std::array<unsigned, 257>& font = preparedrawing();
    const tworowchoice choice{176, 192, 5, menublue, "Go", menuyellow, "Back", menupink};
    const testcolour yellow{1, 1, 0}, pink{1, 0.5f, 0.5f};
    for (int row : {0, 1}) {
        // Wipes the previous pass, whose bar would otherwise still show behind the row now
        // expected to have none.
        glClear(GL_COLOR_BUFFER_BIT);
        drawtworowchoice(choice, row, font.data());
        // The row on the bar shows its glyphs over it; the other stands alone.
        const std::string barred = row == 0 ? "Go" : "Back";
        for (size_t i = 0; i < barred.size(); ++i)
            EXPECT_TRUE(
                cellshows(176 + 16 * int(i), 192 - 32 * row, barred[i], row == 0 ? yellow : pink));
        if (row == 0)
            EXPECT_TRUE(lineshows(176, 160, "Back", pink));
        else
            EXPECT_TRUE(lineshows(176, 192, "Go", yellow));
        // The bar: 5 cells with 8 units either side, behind the cursor's row.
        const int bary = 192 - 32 * row;
        // The bar runs from 168 to 264. The samples at 170 and 260 lie inside it but outside the
        // five text cells, 176 to 256, so no glyph can colour them.
        for (float x : {170.0f, 176.0f + 16 * 5 + 4}) {
            const auto px = readplane(x, float(bary + 20));
            EXPECT_NEAR(px[2], 255, 2) << "row " << row << " x " << x;
            EXPECT_NEAR(px[0], 26, 2) << "row " << row << " x " << x;
        }
        EXPECT_EQ(readplane(176.0f + 16 * 5 + 12, float(bary + 20))[2], 0)
            << "the bar ends 8 units after its cells";
        // The other row's sample height is 180 when row is 0 and 212 when it is 1.
        EXPECT_EQ(readplane(170, float(192 - 32 * (1 - row) + 20))[2], 0)
            << "no bar behind the other row";
    }
    // Drawing the choice must end with lighting on and texturing off.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

} // namespace
