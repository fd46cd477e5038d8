// The mission list: cursor, choosing a mission (a full level for the
// briefing), CANCEL, and the names coloured by their best rate.

#include "shell/core/phases.h"
#include "shell/screens/wheellist.h"
#include "shell/screens/missionmenu.h"
#include "tests/support/levelfiles.h"
#include "tests/shell/screenfixture.h"
#include "tests/shell/textfixture.h"
#include "tests/support/glcontext.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

// Runs the mission menu one frame at a time against level files written to a temporary directory,
// and checks its drawing apart from its logic. Both fixtures build a list of owned Level pointers
// that ends in nullptr, the entry that stands for CANCEL. In the logic tests a key is pressed
// first and frame() then passes the fixture's cursor, phase, list and chosen level to the menu,
// which changes them in place. The rate tests need no fixture, as they call plain functions.
class MissionMenu : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gamephase = phasemissionmenu;
        testlevel a, b;
        a.name = "Alpha";
        b.name = "Charlie";
        b.schedule = "e 1.0 100 0\n";
        writelevel(dir, 0, a);
        writelevel(dir, 2, b);
        // Level 2 sits at index 1, so a mix-up of list index and level number shows: selindex 1
        // must load num 2.
        levselect = {new Level(0), new Level(2), nullptr};
    }
    void TearDown() override {
        freemissionlist(levselect);
        // The chosen level is an object of its own, not an entry of the list, so it is freed
        // separately; it is still null where no mission was chosen.
        delete level;
        ScreenTest::TearDown();
    }
    void frame() {
        screenframe(
            [&] { domissionmenu(gamephase, keys, selindex, shipvec, levselect, level, sfx); });
    }

    TempDir dir;
    // Must stay below dir, whose path it takes. Both are built before SetUp runs, so the levels
    // are read from the temporary directory.
    ScopedChdir in{dir.path()};
    std::vector<ship> shipvec = {testship(0, 3, "Drone")};
    std::vector<Level*> levselect;
    Level* level = nullptr;
};

TEST_F(MissionMenu, UpFromTheFirstMissionSelectsCancel) {
    press(keyp1up);
    frame();
    EXPECT_EQ(selindex, 2);
    press(keyp1down);
    frame();
    EXPECT_EQ(selindex, 0);
    EXPECT_EQ(sounds(), (std::vector<int>{sfxcursor, sfxcursor}));
}

TEST_F(MissionMenu, ChoosingAMissionLoadsItInFullForTheBriefing) {
    selindex = 1;
    press(keyp1fire1);
    frame();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->num, 2);
    EXPECT_STREQ(level->name, "Charlie");
    EXPECT_NE(level->tilemap, nullptr) << "a full level";
    EXPECT_EQ(level->schedule.size(), 1u);
    EXPECT_TRUE(handedover(phasemconfirm, sfxselect, false)) << "list and briefing share a tune";
    EXPECT_EQ(levselect.size(), 3u) << "the list stays for a return";

    // Back from the briefing another mission replaces the one held.
    gamephase = phasemissionmenu;
    // The cursor is not set here: getting level 0 relies on the hand-over having moved selindex
    // from 1 back to 0.
    press(keyp1fire1);
    frame();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->num, 0);
    EXPECT_EQ(level->schedule.size(), 5u);
}

TEST_F(MissionMenu, CancelFreesTheListAndReturnsToTheMainMenu) {
    selindex = 2;
    press(keyp1fire1);
    frame();
    EXPECT_TRUE(levselect.empty());
    EXPECT_EQ(level, nullptr);
    EXPECT_TRUE(handedover(phasemainmenu, sfxcancel, true));
}

TEST_F(MissionMenu, AListOfOnlyCancelKeepsTheCursorOnIt) {
    // The list holds raw pointers, so assigning over it without this would leak SetUp's two
    // levels.
    freemissionlist(levselect);
    levselect = {nullptr};
    for (int slot : {keyp1up, keyp1down}) {
        press(slot);
        frame();
        EXPECT_EQ(selindex, 0);
    }
    press(keyp1fire1);
    frame();
    EXPECT_EQ(gamephase, phasemainmenu);
    EXPECT_TRUE(levselect.empty());

    // An empty list cannot be indexed; confirming leaves as CANCEL would.
    resumemusic();
    gamephase = phasemissionmenu;
    // Deliberately out of range for the emptied list; the frame must bring it back to 0.
    selindex = 4;
    press(keyp1fire1);
    frame();
    EXPECT_EQ(gamephase, phasemainmenu);
    EXPECT_EQ(selindex, 0);
}

TEST(MissionRates, ShownAsTruncatedWholePercentages) {
    struct Case {
        float rate;
        int percent;
    };
    // Truncation goes towards zero: 0.999 gives 99, so 100 means a full rate, and -1.5 gives -1.
    // NAN and 1e30 have no int value, so a bare cast would be undefined; they must give 0 and
    // INT_MAX.
    const Case cases[] = {{0, 0},     {0.999f, 99}, {1.0f, 100},   {0.5f, 50},
                          {0.07f, 7}, {NAN, 0},     {-0.015f, -1}, {1e30f, INT_MAX}};
    for (const Case& c : cases) EXPECT_EQ(ratepercent(c.rate), c.percent) << c.rate;
    const std::vector<float> rates = {0.25f, 1.0f};
    EXPECT_EQ(missionrate(rates, 1), 1.0f);
    EXPECT_EQ(missionrate(rates, 2), 0.0f) << "a mission beyond the list";
    EXPECT_EQ(missionrate(rates, -1), 0.0f);
}

class MissionMenuDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        font = preparedrawing();
        const char* names[] = {"Ace", "Bee", "Cat", "Dog"};
        for (int n = 0; n < 4; ++n) {
            testlevel l;
            l.name = names[n];
            writelevel(dir, n, l);
        }
        levselect = {new Level(0), new Level(1), new Level(2), new Level(3), nullptr};
    }
    void TearDown() override { freemissionlist(levselect); }

    TempDir dir;
    ScopedChdir in{dir.path()};
    std::array<unsigned, 257> font{};
    std::vector<Level*> levselect;
};

TEST_F(MissionMenuDrawing, NamesAreColouredByTheirBestRate) {
    const std::vector<float> rates = {0.0f, 0.999f, 1.0f}; // mission 3 has no rate yet
    drawmissionmenu(0, 5, 0, levselect, rates, font.data());
    const testcolour lightblue{0.5f, 0.5f, 1}, white{1, 1, 1}, lightyellow{1, 1, 0.5f};
    // Cursor on mission 0 in row 5; the others follow, fading.
    EXPECT_TRUE(cellshows(176, wheeltexty(5), 'A', lightblue));
    EXPECT_TRUE(cellshows(176, wheeltexty(6), 'B', white, wheelalpha(6)));
    EXPECT_TRUE(cellshows(176, wheeltexty(7), 'C', lightyellow, wheelalpha(7)));
    EXPECT_TRUE(cellshows(176, wheeltexty(8), 'D', lightblue, wheelalpha(8)));
    // Row r shows entry r - 5, wrapped over five entries: row 9 is entry 4 and row 4 is entry -1,
    // again 4. Cat also starts with C, so the colour tells the two apart.
    EXPECT_TRUE(cellshows(176, wheeltexty(9), 'C', {1, 0.5f, 0.5f}, wheelalpha(9))) << "CANCEL";
    EXPECT_TRUE(cellshows(176, wheeltexty(4), 'C', {1, 0.5f, 0.5f}, wheelalpha(4)))
        << "CANCEL above the first mission";
    EXPECT_TRUE(lineshows(624 - 16, 464, "5", white));
    const auto bar = readplane(176 + 200, 230);
    EXPECT_NEAR(bar[0], 128, 2) << "the olive bar";
}

} // namespace
