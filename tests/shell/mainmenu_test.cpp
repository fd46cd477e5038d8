// The main menu: the cursor round its eight rows, the lists it builds for the
// mission list, the hangar and the shop, player 2's rows, and its drawing.

#include "shell/core/phases.h"
#include "shell/saves/saveslots.h"
#include "shell/screens/mainmenu.h"
#include "shell/screens/missionmenu.h"
#include "shell/screens/shop.h"
#include "tests/support/levelfiles.h"
#include "tests/shell/savefixture.h"
#include "tests/shell/screenfixture.h"
#include "tests/shell/textfixture.h"
#include "tests/support/glcontext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The main menu runs one frame at a time on lists kept in the fixture, and its last test reads
// drawn pixels back. The usual path is choose(), which puts the cursor on a row, presses player
// 1's fire key and runs a frame; the test then looks at the phase, the cursor, the sounds and the
// list built for the next screen. Those lists hold pointers and are released in TearDown. The open
// missions and the ships on sale are flags indexed by mission number and by ship type.
class MainMenu : public ScreenTest {
  protected:
    // The base set-up goes first, so the phase chosen here is the one the test starts with.
    void SetUp() override {
        ScreenTest::SetUp();
        gamephase = phasemainmenu;
    }
    // The free functions accept whatever state a test left, including lists that no row has
    // filled. They run before the base class takes its own state down.
    void TearDown() override {
        freemissionlist(levselect);
        freeshoplist(shipselect);
        freesavelist(fileships, filedescs);
        ScreenTest::TearDown();
    }
    // The lambda captures by reference, so the handler changes the fixture's own members and the
    // tests can read the results directly.
    void frame() {
        screenframe([&] {
            domainmenu(gamephase, keys, selindex, numlevels, p1missions, levselect, shipvec,
                       p1shopships, shipselect, p1hangar, p2hangar, p2cash, fileships, filedescs,
                       sfx);
        });
    }
    // The row is set directly, without cursor moves, so a fault in moving the cursor cannot upset
    // the tests of the rows.
    void choose(int row) {
        selindex = row;
        press(keyp1fire1);
        frame();
    }

    int numlevels = 0;
    std::vector<bool> p1missions;
    std::vector<Level*> levselect;
    std::vector<ship> shipvec = {testship(0, 0, "Dart"), testship(1, 0, "Lance"),
                                 testship(2, 9, "Wasp")};
    // Type 0, the Dart, is not on sale, so the shop's list starts with type 1.
    std::vector<bool> p1shopships = {false, true, true};
    std::vector<ship*> shipselect;
    std::vector<ship> p1hangar = {testship(1, 0, "Lance")};
    std::vector<ship> p2hangar;
    int p2cash = 0;
    std::vector<int> fileships;
    std::vector<char*> filedescs;
};

TEST_F(MainMenu, TheCursorWrapsRoundTheEightRows) {
    EXPECT_TRUE(cursorwraps(8, [&] { frame(); }));
    EXPECT_EQ(gamephase, phasemainmenu);
    EXPECT_TRUE(musicplaying());
}

TEST_F(MainMenu, MissionsListsPlayerOnesOpenMissionsInOrderThenCancel) {
    TempDir dir;
    ScopedChdir in(dir.path());
    const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
    for (int n = 0; n < 5; ++n) {
        testlevel l;
        l.name = names[n];
        writelevel(dir, n, l);
    }
    numlevels = 4; // mission 4 exists on disk but was not found at start-up
    // Missions 0, 2 and 4 are marked open, but the count of 4 stops the scan at mission 3. That
    // leaves 0 and 2, and the null entry for Cancel makes three.
    p1missions = {true, false, true, false, true};
    choose(mainmissions);
    ASSERT_EQ(levselect.size(), 3u);
    EXPECT_EQ(levselect[0]->num, 0);
    EXPECT_STREQ(levselect[0]->name, "Alpha");
    EXPECT_EQ(levselect[1]->num, 2);
    EXPECT_STREQ(levselect[1]->name, "Charlie");
    EXPECT_EQ(levselect[1]->tilemap, nullptr) << "header levels only";
    EXPECT_EQ(levselect[2], nullptr);
    EXPECT_TRUE(handedover(phasemissionmenu, sfxselect, true));
}

TEST_F(MainMenu, NoOpenMissionGivesOnlyCancel) {
    numlevels = 2;
    p1missions = {false, false};
    choose(mainmissions);
    ASSERT_EQ(levselect.size(), 1u);
    EXPECT_EQ(levselect[0], nullptr);
}

TEST_F(MainMenu, ShopListsTheTypesOnSaleThenCancel) {
    choose(mainshop);
    ASSERT_EQ(shipselect.size(), 3u);
    EXPECT_EQ(shipselect[0]->id, 1);
    EXPECT_EQ(shipselect[1]->id, 2);
    EXPECT_EQ(shipselect[2], nullptr);
    EXPECT_TRUE(handedover(phaseshop, sfxselect, true));
}

TEST_F(MainMenu, HangarAppendsItsCancelEntryAndOpensTheHangar) {
    p1hangar = {testship(0, 0, "Dart"), testship(1, 0, "Lance")};
    choose(mainhangar);
    ASSERT_EQ(p1hangar.size(), 3u) << "one more entry than the ships owned";
    // The hangar is a list of ship values, not pointers, so its Cancel entry is marked by id -1
    // where the mission and shop lists use null.
    EXPECT_EQ(p1hangar[2].id, -1);
    EXPECT_STREQ(p1hangar[0].name, "Dart");
    EXPECT_STREQ(p1hangar[1].name, "Lance");
    EXPECT_TRUE(handedover(phasehangar, sfxselect, true));
}

TEST_F(MainMenu, PlayerTwoRows) {
    choose(mainsavep2);
    EXPECT_EQ(sounds(), std::vector<int>{sfxrefuse}) << "Save P2 without player 2";
    EXPECT_EQ(gamephase, phasemainmenu);
    EXPECT_EQ(selindex, mainsavep2);
    // The key is used up even when the row refuses, or the refusal would repeat in the next frame.
    EXPECT_FALSE(keys[keyp1fire1]);

    p2hangar = {testship(0, 0, "Dart"), testship(1, 0, "Lance")};
    p2cash = 450;
    choose(mainp2off);
    EXPECT_TRUE(p2hangar.empty());
    EXPECT_EQ(p2cash, 0);
    EXPECT_EQ(sounds(), std::vector<int>{sfxselect});
    EXPECT_EQ(selindex, mainp2off);
    EXPECT_EQ(gamephase, phasemainmenu);
    EXPECT_TRUE(musicplaying()) << "the menu's tune goes on";

    // Switching player 2 off a second time must be harmless, with the same sound and no change of
    // phase.
    choose(mainp2off);
    EXPECT_EQ(sounds(), std::vector<int>{sfxselect}) << "with player 2 already off";
    EXPECT_EQ(gamephase, phasemainmenu);
}

TEST_F(MainMenu, SaveAndLoadRowsScanTheSlotsAndOpenThatPlayersList) {
    TempDir dir;
    ScopedChdir in(dir.path());
    // The first number, 2, comes back as the slot's icon and 1500 as its cash; 3, 4 and 2 are the
    // three figures behind the special characters in the description.
    dir.write("data/saves/0.qvs", slotheader({2, 1500, 3, 4, 2}));
    struct Case {
        int row, phase;
        std::vector<int> icons; // slot 0, then "New File" on a save list, then CANCEL
    };
    // A save list has one entry more than a load list. The icon of "New File" is the id of the
    // saving player's first ship: 1 for the Lance of player 1, 7 for the Kite of player 2. The
    // closing 0 pairs with a null description.
    const Case cases[] = {
        {mainloadp2, phaseloadp2, {2, 0}}, // player 2 joins by loading: no player 2 needed
        {mainsavep1, phasesavep1, {2, 1, 0}},
        {mainloadp1, phaseloadp1, {2, 0}},
        {mainsavep2, phasesavep2, {2, 7, 0}},
    };
    for (const Case& c : cases) {
        // Player 2 gets ships just for the last case, so the load row before it runs with an empty
        // hangar.
        if (c.row == mainsavep2) p2hangar = {testship(7, 0, "Kite"), testship(1, 0, "Lance")};
        // The case before has handed over to another phase, so phase and music are put back to
        // give each row the same start.
        gamephase = phasemainmenu;
        resumemusic();
        choose(c.row);
        EXPECT_TRUE(handedover(c.phase, sfxselect, true)) << c.row;
        EXPECT_EQ(fileships, c.icons) << c.row;
        ASSERT_EQ(filedescs.size(), c.icons.size());
        EXPECT_STREQ(filedescs[0], "$1500\\\x80: 3 \x81: 4 \x82: 2");
        if (c.icons.size() == 3) {
            EXPECT_STREQ(filedescs[1], "New File");
        }
        EXPECT_EQ(filedescs.back(), nullptr);
    }
}

TEST_F(MainMenu, OtherKeysAreLeftAlone) {
    for (int slot : {keyp1left, keyp1right, keyp1fire2, keyp2up, keyp2down, keyp2fire1}) {
        press(slot);
        frame();
        EXPECT_TRUE(keys[slot]) << slot;
        // The menu leaves this key down, so the test releases it; otherwise the next slot would be
        // tried with two keys held.
        keys[slot] = false;
    }
    EXPECT_EQ(selindex, 0);
    EXPECT_TRUE(sounds().empty());
}

TEST(MainMenuDrawing, TheBarSitsBehindTheCursorsRow) {
    const std::array<unsigned, 257>& font = preparedrawing();
    drawmainmenu(mainshop, 1200, 35, font.data());
    const testcolour white{1, 1, 1};
    // Rows lie 32 apart: Missions is at 352, Shop two rows down at 288, and P2 Off seven rows down
    // at 128.
    EXPECT_TRUE(lineshows(176, 352, "Missions", white));
    EXPECT_TRUE(lineshows(176, 128, "P2 Off", white));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(cellshows(176 + 16 * i, 288, "Shop"[i], white));
    // The word's four cells of 16 end at x = 240, so a sample at 276 hits the bar and no letter.
    const auto bar = readplane(176 + 100, 290);
    EXPECT_NEAR(bar[0], 128, 2) << "olive bar right of Shop";
    EXPECT_NEAR(bar[1], 128, 2);
    EXPECT_EQ(bar[2], 0);
    // 322 is the same height within the row above, where the bar must not reach.
    const auto bar2 = readplane(176 + 100, 322);
    EXPECT_EQ(bar2[0], 0) << "no bar on the other rows";
    // The first number is right-aligned: four digits of 16 end at 624 and so start at 560.
    EXPECT_TRUE(lineshows(624 - 64, 464, "1200", white));
    EXPECT_TRUE(lineshows(16, 464, "35", white));
}

} // namespace
