// The hangar: the cursor round player 1's ships and CANCEL, the working copy
// it hands to the upgrade screen, the way back to the main menu, and what it
// draws.

#include "shell/core/phases.h"
#include "shell/screens/hangar.h"
#include "tests/shell/hangarfixture.h"
#include "tests/shell/textfixture.h"
#include "tests/support/savebytes.h"
#include "world/savestream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Hangar = HangarScreens;

TEST_F(Hangar, TheListEndsInItsCancelEntry) {
    ASSERT_EQ(hangar.size(), 4u);
    EXPECT_TRUE(hangarcancel(hangar, 3));
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(hangarcancel(hangar, i)) << i;
}

TEST_F(Hangar, CursorWrapsRoundTheShipsAndCancel) {
    EXPECT_TRUE(cursorwraps(4, [&] { frame(); }));
    EXPECT_EQ(gamephase, phasehangar);
}

TEST_F(Hangar, ConfirmOnAShipHandsAWorkingCopyToTheUpgradeScreen) {
    hangar[1].maxarmor = 170;
    selindex = 1;
    key(keyp1fire1);
    EXPECT_TRUE(handedover(phaseupgrade, sfxselect, false)) << "the hangar tune plays on";
    ASSERT_NE(selectedship, nullptr);
    EXPECT_NE(selectedship, &hangar[1]) << "a copy of its own, on the heap";
    EXPECT_EQ(oldship, &hangar[1]);
    EXPECT_EQ(shipindex, 1);
    EXPECT_STREQ(selectedship->name, "Lance");
    EXPECT_EQ(selectedship->maxarmor, 170);
    EXPECT_EQ(selectedship->gun2.id, 4);
    EXPECT_EQ(hangar.size(), 4u) << "CANCEL stays while the hangar screens are up";
}

TEST_F(Hangar, ConfirmOnCancelRemovesItAndReturnsToTheMainMenu) {
    selindex = 3;
    key(keyp1fire1);
    EXPECT_TRUE(handedover(phasemainmenu, sfxcancel, true));
    ASSERT_EQ(hangar.size(), 3u);
    for (size_t i = 0; i < hangar.size(); ++i) EXPECT_FALSE(hangarcancel(hangar, i)) << i;
    EXPECT_EQ(selectedship, nullptr);
}

// A ship as a save file brings it back: its record read into a default ship.
ship loadedship(int32_t id, const std::vector<ship>& shipvec, const std::vector<gun>& gunvec) {
    const std::string record = savewords({id, 120, 40, 90, 60, 6, 1, 0, 0, 0});
    savereader in("key", record);
    ship s;
    s.read(in, shipvec, gunvec);
    return s;
}

// A save file may hold any ship type; one outside the catalogue is an unknown
// type, -1 (the id of the CANCEL entry) like any other: it is a ship of the
// hangar, to be upgraded and flown, and only the last entry is CANCEL.
TEST_F(Hangar, AShipOfAnyUnknownTypeIsAShipAndNotCancel) {
    for (int32_t id : {-1, 2, 99, -7, INT_MIN}) {
        hangar = {shipvec[0], loadedship(id, shipvec, gunvec)};
        openhangar(hangar);
        ASSERT_EQ(hangar.size(), 3u);
        EXPECT_FALSE(hangarcancel(hangar, 1)) << id;
        EXPECT_TRUE(hangarcancel(hangar, 2)) << id;
        EXPECT_STREQ(hangar[1].name, ship().name) << id;

        gamephase = phasehangar;
        resumemusic();
        upgrade(1);
        ASSERT_EQ(gamephase, phaseupgrade) << id;
        EXPECT_EQ(copy().id, id);
        EXPECT_EQ(oldship, &hangar[1]) << id;
        selindex = upgradeselect;
        key(keyp1fire1);
        EXPECT_EQ(gamephase, phasehangar) << id;
        EXPECT_EQ(p1ship, 1) << id << ": it flies next";
        EXPECT_EQ(hangar.size(), 3u) << id;

        sounds();
        selindex = 2;
        key(keyp1fire1);
        EXPECT_TRUE(handedover(phasemainmenu, sfxcancel, true)) << id;
        ASSERT_EQ(hangar.size(), 2u) << id;
        EXPECT_EQ(hangar[1].id, id) << "the ship stays in the hangar";
        p1ship = 0;
    }
}

TEST_F(Hangar, OtherKeysAreLeftAlone) {
    for (int slot : {keyp1left, keyp1right, keyp1fire2, keyp2fire1}) {
        press(slot);
        frame();
        EXPECT_TRUE(keys[slot]) << slot;
        keys[slot] = false;
    }
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(gamephase, phasehangar);
}

// Drawing, with the test font whose glyphs can be read back; the ships'
// pictures are glyph textures too, so they can be told apart.
class HangarDrawing : public ::testing::Test {
  protected:
    void SetUp() override { font = preparedrawing(); }
    ship named(const char* name, unsigned char picture) {
        ship s = testship(0, 0, name, testgun(1, "Pulse"), testgun(0, "No Equip"), 16, 16);
        s.tex[0] = font[picture];
        return s;
    }
    std::array<unsigned, 257> font{};
};

TEST_F(HangarDrawing, AFlagshipAloneShowsWithCancelAllRoundTheWheel) {
    std::vector<ship> hangar = {named("Dart", 'D')};
    openhangar(hangar);
    drawhangar(0, 1234, 56, hangar, 0, font.data());
    const testcolour lightyellow{1, 1, 0.5f}, pink{1, 0.5f, 0.5f}, white{1, 1, 1};
    // Rows 1 to 9 are visible; the flagship is in the cursor's row 5 and in
    // every second row from it, CANCEL in the others.
    for (int row = 1; row <= 9; ++row) {
        const int y = 384 - 32 * row;
        const float alpha = 1.0f - float((5 - row) * (5 - row)) / 20.0f;
        if (row % 2 == 1) {
            EXPECT_TRUE(cellshows(176, y, 'D', white, alpha)) << "picture, row " << row;
            EXPECT_TRUE(row == 5 ? glyphsshow(208, y, "Dart", lightyellow)
                                 : lineshows(208, y, "Dart", lightyellow))
                << "the ship flown, unfaded, row " << row;
        } else {
            EXPECT_TRUE(glyphsshow(176, y, "CANCEL", pink, alpha)) << row;
        }
    }
    EXPECT_TRUE(lineshows(624 - 64, 464, "1234", white));
    EXPECT_TRUE(lineshows(16, 464, "56", white));
    const auto bar = readplane(176 + 300, 230);
    EXPECT_NEAR(bar[0], 128, 2) << "olive bar";
    EXPECT_NEAR(bar[1], 128, 2);
    EXPECT_EQ(bar[2], 0);
}

TEST_F(HangarDrawing, AShipOfTypeMinusOneShowsItsNameNotCancel) {
    std::vector<ship> hangar = {named("Dart", 'D'), named("Odd", 'O')};
    hangar[1].id = -1;
    openhangar(hangar);
    const testcolour white{1, 1, 1};
    setgamedrawstate();
    drawhangar(1, 0, 0, hangar, 0, font.data());
    // Cursor on the ship of type -1, CANCEL below it, Dart above.
    EXPECT_TRUE(cellshows(176, 224, 'O', white));
    EXPECT_TRUE(glyphsshow(208, 224, "Odd", white)) << "on the bar";
    EXPECT_FALSE(glyphsshow(176, 224, "CANCEL", {1, 0.5f, 0.5f})) << "not a CANCEL row";
    EXPECT_TRUE(glyphsshow(176, 192, "CANCEL", {1, 0.5f, 0.5f}, 0.95f));
    EXPECT_TRUE(lineshows(208, 256, "Dart", {1, 1, 0.5f}));
}

TEST_F(HangarDrawing, OnlyTheShipFlownIsNamedInLightYellow) {
    std::vector<ship> hangar = {named("Dart", 'D'), named("Lance", 'L'), named("Kite", 'K')};
    openhangar(hangar);
    const testcolour lightyellow{1, 1, 0.5f}, white{1, 1, 1};
    setgamedrawstate();
    drawhangar(1, 0, 0, hangar, 2, font.data());
    // Cursor on Lance: Dart above it, Kite below, CANCEL below that.
    EXPECT_TRUE(lineshows(208, 256, "Dart", white));
    EXPECT_TRUE(glyphsshow(208, 224, "Lance", white)) << "on the bar";
    EXPECT_TRUE(lineshows(208, 192, "Kite", lightyellow));
    EXPECT_TRUE(cellshows(176, 224, 'L', white));
    EXPECT_TRUE(cellshows(176, 160, 'C', {1, 0.5f, 0.5f}, 0.8f));
}

} // namespace
