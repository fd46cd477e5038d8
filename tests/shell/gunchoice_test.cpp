// The gun choice: the lists for each slot, the levels within the free slots,
// the refusals, mounting the chosen gun, the list freed on every way out, and
// what the screen draws.

#include "shell/screens/gunchoice.h"
#include "tests/shell/hangarfixture.h"
#include "tests/shell/textfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GunChoice = HangarScreens;

// The ids of the listed guns, -1 for CANCEL, and their levels.
std::vector<int> ids(const std::vector<gun*>& list) {
    // CANCEL is a null pointer in the list, so each entry is tested before it is read.
    std::vector<int> got;
    for (const gun* g : list) got.push_back(g ? g->id : -1);
    return got;
}
std::vector<int> levels(const std::vector<gun*>& list) {
    std::vector<int> got;
    for (const gun* g : list) got.push_back(g ? g->gunlevel : -1);
    return got;
}

// Slot 2 gives four rows with this catalogue: No Equip, Spray, Mortar and CANCEL. Pulse fits only
// slot 1 and Lancer is locked.
TEST_F(GunChoice, TheCursorWrapsRoundTheList) {
    upgrade(1);
    gunlist(2);
    EXPECT_TRUE(cursorwraps(4, [&] { frame(); }));
    EXPECT_EQ(gamephase, phasegunup);
}

TEST_F(GunChoice, EachSlotListsTheUnlockedTypesThatFitIt) {
    hangar[1].gun1.gunlevel = 2;
    hangar[1].expslots = 8;
    upgrade(1); // Lance: Spray and Mortar mounted
    gunlist(1);
    EXPECT_EQ(ids(gunselect), (std::vector<int>{1, 2, -1})) << "never No Equip, never Lancer";
    EXPECT_EQ(levels(gunselect), (std::vector<int>{0, 2, -1})) << "Spray as it is mounted";
    EXPECT_EQ(oldgun, &copy().gun1);
    EXPECT_STREQ(gunselect[1]->name, "Spray");

    // Entry 2 is CANCEL in the three-row list of slot 1. Leaving through it brings back the
    // upgrade phase, which gunlist() asserts before it opens the next list.
    selindex = 2;
    key(keyp1fire1);
    EXPECT_TRUE(handedover(phaseupgrade, sfxcancel, false));
    EXPECT_TRUE(gunselect.empty());
    gunlist(2);
    EXPECT_EQ(ids(gunselect), (std::vector<int>{0, 2, 4, -1})) << "No Equip first";
    EXPECT_EQ(oldgun, &copy().gun2);

    selindex = 3;
    key(keyp1fire1);
    // Locked before the list is opened again, because the entries are chosen when the list is
    // built. The index is the gun's id, 0 for No Equip.
    shopguns[0] = false;
    gunlist(2);
    EXPECT_EQ(ids(gunselect), (std::vector<int>{2, 4, -1})) << "No Equip while locked";
}

TEST_F(GunChoice, NoEquipEmptiesTheSecondSlotWhichThenTakesNoSlots) {
    upgrade(1);
    gunlist(2);
    key(keyp1fire1); // No Equip, first
    EXPECT_TRUE(handedover(phaseupgrade, sfxselect, false));
    EXPECT_EQ(copy().gun2.id, 0);
    EXPECT_STREQ(copy().gun2.name, "No Equip");
    EXPECT_TRUE(gunselect.empty());

    // All four expansion slots are now the first gun's.
    selindex = upgradegun1;
    // A gun of level n takes n + 1 slots. Spray goes from level 0 to 1, 2 and 3, which takes 2, 3
    // and then all 4 slots; the fourth press would need 5 and is refused. With Mortar still
    // mounted on one slot, the third press would already fail.
    for (int i = 0; i < 4; ++i) key(keyp1right);
    EXPECT_EQ(copy().gun1.gunlevel, 3);
    EXPECT_EQ(sounds(), (std::vector<int>{sfxraise, sfxraise, sfxraise, sfxrefuse}));
}

TEST_F(GunChoice, TheMountedTypeChosenAgainLeavesTheCopyAsItWas) {
    hangar[1].gun1.gunlevel = 1;
    upgrade(1);
    const int price = shipprice(&copy());
    gunlist(1);
    // Spray is entry 1, after Pulse, and is listed at its mounted level 1. Choosing it must not
    // put it back to level 0, which would also change the price taken above.
    selindex = 1;
    key(keyp1fire1);
    EXPECT_TRUE(handedover(phaseupgrade, sfxselect, false));
    EXPECT_EQ(copy().gun1.id, 2);
    EXPECT_EQ(copy().gun1.gunlevel, 1);
    EXPECT_EQ(shipprice(&copy()), price);
}

// The free slots F are expslots less the other gun's level + 1, and the chosen gun may rise to
// level F - 1, but to 9 at most. In the last case F = 20 - 1 = 19 would allow level 18, so it is
// the cap that stops it.
TEST_F(GunChoice, LevelsRiseOnlyWithinTheSlotsTheOtherGunLeaves) {
    struct Case {
        const char* what;
        int slot, expslots, gun1level, gun2level, entry, top;
    };
    const Case cases[] = {
        // F = 6 - 3: Pulse rises to 2 (3 slots) and no higher.
        {"first slot beside a gun2 of 3 slots", 1, 6, 0, 2, 0, 2},
        // F = 6 - 4: Mortar rises to 1.
        {"second slot beside a gun1 of 4 slots", 2, 6, 3, 0, 2, 1},
        {"never beyond level 9", 1, 20, 0, 0, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gamephase = phasehangar;
        // The ship is set up before upgrade(1), which makes the working copy from it; later
        // changes to hangar[1] would not reach the copy.
        hangar[1].expslots = c.expslots;
        hangar[1].gun1.gunlevel = c.gun1level;
        hangar[1].gun2.gunlevel = c.gun2level;
        upgrade(1);
        gunlist(c.slot);
        selindex = c.entry;
        const int start = gunselect[size_t(c.entry)]->gunlevel;
        for (int i = 0; i < 10; ++i) key(keyp1right);
        EXPECT_EQ(gunselect[size_t(c.entry)]->gunlevel, c.top);
        // Ten presses: one raise for each level gained, then refusals up to ten. The first case
        // goes from 0 to 2, so it wants 2 raises and 8 refusals; the last wants 9 and 1.
        std::vector<int> want(size_t(c.top - start), sfxraise);
        want.resize(10, sfxrefuse);
        EXPECT_EQ(sounds(), want);
        EXPECT_EQ(gamephase, phasegunup);

        key(keyp1fire1);
        EXPECT_TRUE(handedover(phaseupgrade, sfxselect, false));
        const gun& mounted = c.slot == 1 ? copy().gun1 : copy().gun2;
        EXPECT_EQ(mounted.id, c.slot == 1 ? 1 : 4);
        EXPECT_EQ(mounted.gunlevel, c.top);
        // Leaves the upgrade screen through its own CANCEL, so that the next case opens a new
        // working copy.
        selindex = upgradecancel;
        key(keyp1fire1);
        sounds();
    }
}

TEST_F(GunChoice, LevelChangesOnNoEquipCancelOrLevel0AreRefused) {
    upgrade(1);
    gunlist(2); // No Equip, Spray, Mortar, CANCEL
    struct Case {
        int entry, slot;
    };
    const Case cases[] = {
        {0, keyp1left}, {0, keyp1right}, // No Equip
        {3, keyp1left}, {3, keyp1right}, // CANCEL
        {1, keyp1left},                  // Spray at level 0
    };
    for (const Case& c : cases) {
        selindex = c.entry;
        key(c.slot);
        EXPECT_EQ(sounds(), std::vector<int>{sfxrefuse}) << c.entry << " " << c.slot;
        // A refused press is used up like an accepted one, so it is not refused again in the next
        // frame.
        EXPECT_FALSE(anykey());
    }
    EXPECT_EQ(levels(gunselect), (std::vector<int>{0, 0, 0, -1}));
    // Mortar has a free slot to rise into, and from level 1 it may come down again: lowering is
    // refused at level 0 only.
    selindex = 2;
    key(keyp1right);
    key(keyp1left);
    EXPECT_EQ(sounds(), (std::vector<int>{sfxraise, sfxlower}));
    EXPECT_EQ(gamephase, phasegunup);
}

TEST_F(GunChoice, AGunThatDoesNotFitLeavesTheSlotAsItWas) {
    hangar[1].expslots = 3;
    hangar[1].gun1.gunlevel = 0;
    hangar[1].gun2.gunlevel = 2; // Mortar takes all three: nothing is free for gun1
    upgrade(1);
    gunlist(1);
    selindex = 0; // Pulse at level 0 needs one slot
    key(keyp1fire1);
    // The screen closes with the same sound and phase as after a successful mounting. Only the
    // gun's id, still Spray's 2, tells that nothing was mounted.
    EXPECT_TRUE(handedover(phaseupgrade, sfxselect, false));
    EXPECT_EQ(copy().gun1.id, 2);
    EXPECT_TRUE(gunselect.empty());
}

TEST_F(GunChoice, OnlyTheChosenCopyReachesTheShip) {
    upgrade(1);
    gunlist(1);
    selindex = 0;
    // The level rises on the list's own gun, not on the one in the working copy. CANCEL frees the
    // list and the raise with it, so the list opened next has Pulse at level 0 again.
    key(keyp1right); // Pulse to level 1 on the list
    EXPECT_EQ(sounds(), std::vector<int>{sfxraise});
    selindex = 2;
    key(keyp1fire1); // then CANCEL
    EXPECT_TRUE(handedover(phaseupgrade, sfxcancel, false));
    EXPECT_EQ(copy().gun1.id, 2);
    EXPECT_EQ(copy().gun1.gunlevel, 0);
    gunlist(1);
    EXPECT_EQ(levels(gunselect), (std::vector<int>{0, 0, -1})) << "a fresh list";
}

// Drawing, with the test font whose glyphs can be read back; the guns'
// pictures are glyph textures.
class GunChoiceDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        font = preparedrawing();
        for (ship* s : {&hangarship, &copy}) s->player = 1;
        // All four types are unlocked, but Lancer has no slot bits here and fits neither slot, so
        // it is left out.
        buildgunlist(guns, std::vector<bool>(4, true), copy.gun2, false, list);
        ASSERT_EQ(list.size(), 4u); // No Equip, Pulse, Spray, CANCEL
    }
    // The guns in the list are released here, also when a check in the test has failed.
    void TearDown() override { freegunlist(list); }
    void draw(int selindex, int p1cash = 0) {
        setgamedrawstate();
        // The fixed 9 is the number expected in the left corner of the screen.
        drawgunup(selindex, p1cash, 9, list, descs, &copy.gun2, &copy, &hangarship, font.data());
    }
    static gun pictured(gun g, unsigned texture) {
        g.edittables().tex[0] = texture;
        return g;
    }

    std::array<unsigned, 257> font{};
    // preparedrawing() is called here rather than using font, because members are initialised
    // before SetUp() runs and font is still all zeros. The order of declaration matters as well:
    // hangarship is built from guns, and copy from hangarship.
    std::vector<gun> guns = {
        slotgun(0, "No Equip", 3, 0), pictured(slotgun(1, "Pulse", 3, 10), preparedrawing()['P']),
        pictured(slotgun(2, "Spray", 3, 14), preparedrawing()['Q']), slotgun(3, "Lancer", 0, 30)};
    char bolts[6] = "Bolts";
    // Description 0 is null and there is none for index 2, which gives two different ways to reach
    // "No Data".
    std::vector<char*> descs = {nullptr, bolts};
    ship hangarship = testship(0, 0, "Dart", guns[1], guns[0], 16, 16);
    ship copy = hangarship;
    std::vector<gun*> list;
    const testcolour white{1, 1, 1}, pink{1, 0.5f, 0.5f}, lightyellow{1, 1, 0.5f}, red{1, 0, 0};
};

TEST_F(GunChoiceDrawing, RowsShowPicturesNamesLevelsAndNoEquip) {
    // Levels count from 0 but are shown from 1, so level 4 reads "(5)".
    list[1]->gunlevel = 4;
    draw(1);
    EXPECT_TRUE(cellshows(32, 224, 'P', white)) << "Pulse's picture on the bar";
    EXPECT_TRUE(glyphsshow(48, 224, "Pulse (5)", white));
    // Rows are 32 apart, with the cursor's at y 224. A row d steps away has alpha 1 - d * d / 20:
    // 0.95 for No Equip and Spray, one step off, and 0.8 for CANCEL, two steps off.
    EXPECT_TRUE(glyphsshow(32, 256, "No Equip", pink, 0.95f));
    EXPECT_TRUE(cellshows(32, 192, 'Q', white, 0.95f)) << "Spray's picture";
    EXPECT_TRUE(glyphsshow(48, 192, "Spray (1)", white, 0.95f)) << "gun names fade";
    EXPECT_TRUE(glyphsshow(32, 160, "CANCEL", pink, 0.8f));
    EXPECT_TRUE(lineshows(384, 400, "Bolts", lightyellow));
}

TEST_F(GunChoiceDrawing, TheDescriptionOrNoDataOnTwoLines) {
    for (int sel : {0, 2}) {
        draw(sel);
        EXPECT_TRUE(lineshows(384, 400, "No Data", lightyellow)) << sel;
        EXPECT_TRUE(lineshows(384, 384, "Available", lightyellow)) << sel;
    }
}

TEST_F(GunChoiceDrawing, TheReadoutOfTheGunUnderTheCursorAndTheCashLeft) {
    copy.maxarmor += 20; // a change already made: it costs cash
    // Twice the price difference, negative when the copy is dearer. The assertions make sure that
    // both amounts really are costs, so the minus sign is tested too.
    const long long pending = 2LL * (shipprice(&hangarship) - shipprice(&copy));
    ASSERT_LT(pending, 0);
    const long long change = 2LL * (gunprice(&copy.gun2) - gunprice(list[2]));
    ASSERT_LT(change, 0);
    draw(2, 100000);
    const std::string left = std::to_string(100000 + pending);
    // Text is 16 wide per character and ends at x 624, so a number of five digits starts at 624 -
    // 80 = 544.
    EXPECT_TRUE(lineshows(624 - 16 * int(left.size()), 464, left, white));
    const std::string changetext = "($" + std::to_string(change) + ")";
    // The cash after both the pending change and this gun, while the corner above counts the
    // pending change alone.
    const std::string result = "=($" + std::to_string(change + pending + 100000) + ")";
    EXPECT_TRUE(lineshows(624 - 16 * int(changetext.size()), 448, changetext, pink));
    EXPECT_TRUE(lineshows(624 - 16 * int(result.size()), 432, result, white));
    EXPECT_TRUE(lineshows(16, 464, "9", white));
}

TEST_F(GunChoiceDrawing, OnCancelOnlyTheCashCornerStays) {
    draw(3, 500);
    EXPECT_TRUE(lineshows(624 - 48, 464, "500", white));
    // x 600 lies in the right-aligned amounts and x 400 in the text that starts at 384, so
    // together they would catch a leftover readout or description.
    for (int y : {448, 432, 400}) {
        EXPECT_TRUE(cellempty(600, y)) << y;
        EXPECT_TRUE(cellempty(400, y)) << y;
    }
}

TEST_F(GunChoiceDrawing, AnUnusablePriceAsksWhyAGunIsNeeded) {
    // Armour this high drives the copy's price out of the usable range. The two red lines stand in
    // rows 448 and 432, where the amounts are drawn for a usable price.
    copy.maxarmor = 100000;
    draw(1);
    EXPECT_TRUE(lineshows(384, 448, "Why do you even", red));
    EXPECT_TRUE(lineshows(384, 432, "NEED a gun now?", red));
}

} // namespace
