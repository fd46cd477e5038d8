// The shop and the checkout: what is on sale when, the first-ship grant, the
// first purchase's unlocks, refusals, CANCEL, and what the two screens draw.

#include "shell/core/phases.h"
#include "shell/core/text.h"
#include "shell/screens/shop.h"
#include "shell/screens/shopcheckout.h"
#include "shell/screens/shopstock.h"
#include "tests/shell/screenfixture.h"
#include "tests/shell/textfixture.h"
#include "tests/support/glcontext.h"
#include "world/prices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bools = std::vector<bool>;

// Checks first the functions that decide what is on sale, then runs doshop and docheckout one
// frame at a time, and finally draws both screens and reads pixels back. The Shop and Checkout
// fixtures hold the campaign state as members; a test sets keys and members, calls frame(), then
// looks at phase, cash, hangars and sounds. The ship list is shared between the two screens:
// buildshoplist fills it, a null entry stands for CANCEL, and freeshoplist empties it. Reading
// sounds() also clears them, so each check sees what was played since the last one.
TEST(ShopStock, DefaultShipsPutsThePlayerTypesOnSaleForBothPlayers) {
    std::vector<ship> shipvec = {testship(0, 0, "Dart"), testship(1, 3, "Wasp"),
                                 testship(2, 0, "Lance"), testship(3, 15, "Brute")};
    // The lists start at the wrong lengths, 7 and 1, so the expected four entries show that the
    // call sizes them to the catalogue. Types 1 and 3 carry 3 and 15 as their second argument and
    // come out false; types 0 and 2 carry 0 and come out true.
    bools p1(7, true), p2 = {false};
    defaultships(shipvec, p1, p2);
    EXPECT_EQ(p1, (bools{true, false, true, false}));
    EXPECT_EQ(p2, p1);
}

TEST(ShopStock, DefaultGunsOpensExactlyTheGunsMountedInEachHangar) {
    std::vector<gun> gunvec = {testgun(0, "No Equip"), testgun(1, "Pulse"), testgun(2, "Spray"),
                               testgun(3, "Lancer"), testgun(4, "Mortar")};
    std::vector<ship> none;
    // Both lists start all true and at a wrong length, so a leftover entry would show up as an
    // opened gun.
    bools p1(2, true), p2(9, true);
    defaultguns(none, none, gunvec, p1, p2);
    EXPECT_EQ(p1, bools(5, false)) << "empty hangars open nothing";
    EXPECT_EQ(p2, bools(5, false));

    std::vector<ship> h1 = {testship(0, 0, "Dart", gunvec[1], gunvec[0])};
    std::vector<ship> h2 = {testship(0, 0, "Dart", gunvec[2], gunvec[3])};
    // A gun id from outside the catalogue opens nothing and is not written.
    ship odd = testship(1, 0, "Odd");
    // The valid ids here are 0 to 4, so 99 and -4 miss the list on either side; used unchecked as
    // an index, either would write outside it.
    odd.gun1.id = 99;
    odd.gun2.id = -4;
    h2.push_back(odd);
    // The lists from the earlier call are passed in again. Guns 1 and 0 on h1 open entries 0 and
    // 1, and guns 2 and 3 on h2 open entries 2 and 3.
    defaultguns(h1, h2, gunvec, p1, p2);
    EXPECT_EQ(p1, (bools{true, true, false, false, false})) << "an empty gun2 opens No Equip";
    EXPECT_EQ(p2, (bools{false, false, true, true, false}));
}

// The shop list from the main menu: two ships and CANCEL.
class Shop : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gamephase = phaseshop;
        // The mask leaves out type 1, so two ships are listed, and the final true adds the null
        // CANCEL entry as the third.
        buildshoplist(shipvec, bools{true, false, true}, list, true);
        ASSERT_EQ(list.size(), 3u);
    }
    void TearDown() override {
        // Some tests have already emptied the list by this point, so freeshoplist has to accept an
        // empty one.
        freeshoplist(list);
        ScreenTest::TearDown();
    }
    // Runs one frame on the fixture's own members, so what one frame changes is what the next one
    // starts from.
    void frame() {
        screenframe([&] { doshop(gamephase, keys, selindex, shipindex, hangar, list, sfx); });
    }

    std::vector<ship> shipvec = {testship(0, 0, "Dart"), testship(1, 4, "Wasp"),
                                 testship(2, 0, "Lance")};
    std::vector<ship> hangar;
    std::vector<ship*> list;
    // Starts at -1, which names no ship, so a later 1 must have been written by the screen.
    int shipindex = -1;
};

TEST_F(Shop, TheListHoldsCopiesOfTheTypesOnSaleInCatalogueOrder) {
    EXPECT_EQ(list[0]->id, 0);
    // List positions and type ids differ: position 1 holds type 2, because type 1 was skipped.
    EXPECT_EQ(list[1]->id, 2);
    EXPECT_STREQ(list[1]->name, "Lance");
    EXPECT_EQ(list[2], nullptr);
}

TEST_F(Shop, CursorWrapsRoundTheListWithOneSoundPerStep) {
    // The count is 3 because the CANCEL row is a cursor stop too.
    EXPECT_TRUE(cursorwraps(3, [&] { frame(); }));
    EXPECT_EQ(gamephase, phaseshop);
}

TEST_F(Shop, ConfirmOnAShipOffersItInTheCheckoutAndKeepsTheTune) {
    press(keyp1down);
    frame();
    // Throws away the cursor sound of the first frame, so that the handover check meets the select
    // sound alone.
    sounds();
    press(keyp1fire1);
    frame();
    EXPECT_TRUE(handedover(phasecheckout, sfxselect, false));
    // The index handed on is the position in the list, not the type id, which would be 2 here.
    EXPECT_EQ(shipindex, 1);
    // The list must outlive the change of phase, since the checkout looks up the offered ship in
    // it.
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(Shop, CancelLeavesForTheMainMenuOnlyOnceAShipIsOwned) {
    // Entry 2 is the null one, so this confirm is a CANCEL with an empty hangar.
    selindex = 2;
    press(keyp1fire1);
    frame();
    EXPECT_EQ(gamephase, phaseshop) << "a new campaign cannot leave without its first ship";
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(list.size(), 3u);
    // The key is used up even though nothing happened, and the cursor goes back to the first ship.
    EXPECT_FALSE(keys[keyp1fire1]);
    EXPECT_EQ(selindex, 0);
    EXPECT_TRUE(musicplaying());

    // One ship in the hangar is enough to turn the same key press into a way out.
    hangar.push_back(shipvec[0]);
    selindex = 2;
    press(keyp1fire1);
    frame();
    EXPECT_TRUE(handedover(phasemainmenu, sfxcancel, true));
    // Leaving for the main menu frees the list, unlike the step to the checkout, which still needs
    // it.
    EXPECT_TRUE(list.empty());
}

TEST_F(Shop, AnEmptyListNeitherIndexesNorLeaves) {
    freeshoplist(list);
    for (int slot : {keyp1up, keyp1fire1, keyp1down, keyp1fire1}) {
        // The cursor is put out of range before each key. With a list size of 0, wrapping it by a
        // plain remainder would divide by zero, so the screen has to settle on 0 instead.
        selindex = 3;
        press(slot);
        frame();
        EXPECT_EQ(selindex, 0);
        EXPECT_EQ(gamephase, phaseshop);
        EXPECT_FALSE(anykey());
    }
}

// The checkout of a ship from the shop list `list`.
class Checkout : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gamephase = phasecheckout;
        // The final false leaves out the CANCEL entry, so the two ships on sale make a list of
        // exactly two.
        buildshoplist(shipvec, p1shopships, list, false);
        ASSERT_EQ(list.size(), 2u);
        price = shipprice(list[shipindex]);
        // The purchase tests need a positive price, because a ship priced at 0 or less is refused.
        ASSERT_GT(price, 0);
    }
    void TearDown() override {
        freeshoplist(list);
        ScreenTest::TearDown();
    }
    void frame() {
        screenframe([&] {
            docheckout(gamephase, keys, selindex, shipindex, cash, hangar, p2hangar, p1ship, list,
                       gunvec, p1shopguns, p2shopguns, p1shopships, sfx);
        });
    }

    std::vector<gun> gunvec = {testgun(0, "No Equip"), testgun(1, "Pulse"), testgun(2, "Spray"),
                               testgun(3, "Lancer")};
    std::vector<ship> shipvec = {testship(0, 0, "Dart", gunvec[1], gunvec[0]),
                                 testship(1, 0, "Lance", gunvec[2], gunvec[1])};
    // The gun lists start empty, so their length after a purchase has to come from the gun
    // catalogue.
    bools p1shopships = {true, true}, p1shopguns, p2shopguns;
    std::vector<ship> hangar, p2hangar;
    std::vector<ship*> list;
    // Position 1 is the Lance, and the fixture's price is worked out for it. The 3 in p1ship
    // points past any hangar used here and serves as the stale index.
    int shipindex = 1, cash = 0, p1ship = 3, price = 0;
};

TEST_F(Checkout, TheFirstShipIsGrantedAtItsOwnPrice) {
    frame();
    EXPECT_EQ(cash, price) << "the grant covers the ship on offer";
    // A second frame tells setting the cash from adding to it: adding would give twice the price.
    frame();
    EXPECT_EQ(cash, price) << "and is held there every frame";
    EXPECT_TRUE(sounds().empty());

    p2hangar.push_back(shipvec[0]);
    // Player 2's Dart now mounts guns 1 and 3, while the Lance being bought mounts 2 and 1. The
    // two expected gun lists therefore differ, and mixing up the hangars would be noticed.
    p2hangar.back().gun2 = gunvec[3];
    press(keyp1fire1);
    frame();
    // The grant is set to the price and the price is then taken off, which leaves exactly 0.
    EXPECT_EQ(cash, 0);
    ASSERT_EQ(hangar.size(), 1u);
    EXPECT_EQ(hangar[0].id, 1);
    EXPECT_EQ(hangar[0].player, 1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(p1shopships, bools(2, false)) << "every type off sale, length kept";
    EXPECT_EQ(p1shopguns, (bools{false, true, true, false})) << "the new ship's guns";
    EXPECT_EQ(p2shopguns, (bools{false, true, false, true})) << "player 2's ship's guns";
    EXPECT_EQ(p1ship, 0) << "a stale index never survives into the new campaign";
    EXPECT_TRUE(handedover(phasemainmenu, sfxcash, true));
}

TEST_F(Checkout, CancelTakesTheGrantBackAndReturnsToTheSameList) {
    frame();
    ASSERT_EQ(cash, price);
    // Row 0 is Buy and row 1 is Cancel.
    selindex = 1;
    press(keyp1fire1);
    frame();
    EXPECT_EQ(cash, 0);
    EXPECT_TRUE(handedover(phaseshop, sfxcancel, false)) << "shop and checkout share a tune";
    EXPECT_EQ(list.size(), 2u);

    // With a ship owned the cash is the player's own and stays.
    hangar.push_back(shipvec[0]);
    cash = 77;
    // The first CANCEL moved on to the shop, so the phase is set back before the checkout runs
    // again.
    gamephase = phasecheckout;
    selindex = 1;
    press(keyp1fire1);
    frame();
    EXPECT_EQ(cash, 77);
    EXPECT_EQ(gamephase, phaseshop);
}

TEST_F(Checkout, ALaterPurchaseIsPaidForAndChangesNoUnlockList) {
    hangar.push_back(shipvec[0]);
    // These patterns differ from what rebuilding the lists from the hangars would give. Dart and
    // Lance together mount guns 0, 1 and 2, so player 1 would get true, true, true, false, and
    // player 2's empty hangar would give four times false.
    p1shopguns = {true, false, true, false};
    p2shopguns = {false, false, false, true};
    p1ship = 0;

    cash = price - 1;
    press(keyp1fire1);
    frame();
    EXPECT_EQ(sounds(), std::vector<int>{sfxrefuse}) << "one short of the price";
    EXPECT_EQ(gamephase, phasecheckout);
    EXPECT_EQ(cash, price - 1);
    EXPECT_EQ(hangar.size(), 1u);
    EXPECT_EQ(list.size(), 2u);

    cash = price + 5;
    press(keyp1fire1);
    frame();
    EXPECT_EQ(sounds(), std::vector<int>{sfxcash});
    EXPECT_EQ(cash, 5);
    ASSERT_EQ(hangar.size(), 2u);
    // The new ship goes to the end of the hangar, so the index of the ship already owned stays
    // valid.
    EXPECT_EQ(hangar[1].id, 1);
    EXPECT_EQ(p1shopships, (bools{true, true}));
    EXPECT_EQ(p1shopguns, (bools{true, false, true, false}));
    EXPECT_EQ(p2shopguns, (bools{false, false, false, true}));
    EXPECT_EQ(p1ship, 0);
}

TEST_F(Checkout, UpAndDownBothToggleBetweenBuyAndCancel) {
    // From row 0 the three keys lead to 1, 0 and 1, so Up and Down are both tried as a wrap past
    // the end.
    for (int slot : {keyp1up, keyp1down, keyp1down}) {
        const int before = selindex;
        press(slot);
        frame();
        EXPECT_EQ(selindex, before == 0 ? 1 : 0);
        EXPECT_EQ(sounds(), std::vector<int>{sfxcursor});
    }
    // Two separate toggles would land on the starting row again and play two sounds; one sound
    // shows that the pair counts as a single step.
    press(keyp1up);
    press(keyp1down);
    frame();
    EXPECT_EQ(sounds(), std::vector<int>{sfxcursor}) << "both keys toggle once";
    EXPECT_FALSE(anykey());
}

TEST_F(Checkout, AShipWithoutAPriceOrAnOfferIsRefused) {
    // A ship of no value cannot be bought, not even as the granted first one.
    ship worthless(0, 0, 0, 0, 16, 16, 0, 0, 0, 0, 0, gunvec[0], gunvec[0], 0, 0, 0, nullptr, 16,
                   16, "Husk");
    ASSERT_LE(shipprice(&worthless), 0);
    *list[1] = worthless;
    // The hangar is empty, so this goes through the first-ship grant, where cash equal to the
    // price would otherwise count as enough.
    press(keyp1fire1);
    frame();
    EXPECT_EQ(sounds(), std::vector<int>{sfxrefuse});
    EXPECT_TRUE(hangar.empty());
    EXPECT_EQ(gamephase, phasecheckout);

    // An index that names no ship offers nothing.
    for (int bad : {-1, 2, 50}) {
        // The list has two entries, so 2 is the first position past its end and -1 the last one
        // before its start.
        shipindex = bad;
        // Ample cash rules out the price as the reason for the refusal.
        cash = 1000000;
        press(keyp1fire1);
        frame();
        EXPECT_EQ(sounds(), std::vector<int>{sfxrefuse}) << bad;
        EXPECT_TRUE(hangar.empty());
    }
}

// Drawing, with the test font whose glyphs can be read back.
class ShopDrawing : public ::testing::Test {
  protected:
    void SetUp() override { font = preparedrawing(); }
    void TearDown() override { freeshoplist(list); }

    std::array<unsigned, 257> font{};
    std::vector<ship*> list;
};

TEST_F(ShopDrawing, TheDescriptionOfTheShipUnderTheCursorOrNoData) {
    std::vector<ship> shipvec = {testship(0, 0, "Dart"), testship(1, 0, "Lance"),
                                 testship(2, 0, "Kite"), testship(3, 0, "Orb")};
    // The description list holds char*, which a string literal does not convert to, so the texts
    // are kept in writable arrays.
    char fast[] = "Fast";
    char empty[] = "";
    // Type 3 lies beyond the description list.
    std::vector<char*> descs = {fast, nullptr, empty};
    buildshoplist(shipvec, bools(4, true), list, true);
    const testcolour lightyellow{1, 1, 0.5f}, white{1, 1, 1};
    const char* want[] = {"Fast", "No Data Available", "No Data Available", "No Data Available"};
    for (int sel = 0; sel < 4; ++sel) {
        setgamedrawstate();
        drawshop(sel, 0, 0, list, descs, font.data());
        EXPECT_TRUE(lineshows(320, 432, want[sel], lightyellow)) << sel;
        // The name lies on the highlight bar, so its cells are checked one by one; lineshows would
        // fail on the coloured cells beside it.
        const std::string name = list[sel]->name;
        for (size_t i = 0; i < name.size(); ++i)
            EXPECT_TRUE(cellshows(64 + 16 * int(i), 224, name[i], white)) << "cursor row " << sel;
    }
    setgamedrawstate();
    // Row 4 is the null entry, which has neither a name nor a type to look up. Its text starts at
    // x 32, two cells to the left of the ship names.
    drawshop(4, 0, 0, list, descs, font.data());
    EXPECT_TRUE(cellempty(320, 432)) << "CANCEL has no description";
    EXPECT_TRUE(cellshows(32, 224, 'C', {1, 0.5f, 0.5f}));
}

TEST_F(ShopDrawing, AnEmptyListDrawsTheBarAndTheCashOnly) {
    drawshop(0, 12, 3, list, {}, font.data());
    EXPECT_TRUE(cellempty(320, 432));
    EXPECT_TRUE(lineshows(624 - 32, 464, "12", {1, 1, 1}));
    // The points 40 and 72 fall in the cells where CANCEL and a ship's name would begin, so any
    // glyph drawn there would change the bar's colour.
    for (int x : {40, 72, 200}) {
        const auto bar = readplane(float(x), 230);
        EXPECT_NEAR(bar[0], 26, 2) << "only the blue bar at " << x;
        EXPECT_NEAR(bar[2], 255, 2) << x;
    }
    EXPECT_TRUE(cellempty(64, 256)) << "no rows";
}

TEST_F(ShopDrawing, TheCheckoutShowsPriceStatsReadoutAndBuyRow) {
    std::vector<gun> guns = {testgun(0, "No Equip"), testgun(1, "Pulse")};
    buildshoplist({testship(2, 0, "Lance", guns[1], guns[0], 16, 16)}, bools{true}, list, false);
    const int price = shipprice(list[0]);
    const testcolour white{1, 1, 1};
    drawcheckout(0, price, 7, list, 0, font.data());
    EXPECT_TRUE(lineshows(208, 416, "Lance", white));
    EXPECT_TRUE(lineshows(208, 384, "$" + std::to_string(price), white));
    EXPECT_TRUE(lineshows(176, 352, "Armor       120", white));
    EXPECT_TRUE(lineshows(176, 288, "Speed       150", white));
    EXPECT_TRUE(lineshows(176, 192, "Gun1: Pulse", white));
    EXPECT_TRUE(lineshows(176, 160, "Gun2: No Equip", white));
    // Right-aligned texts end at x 624: three characters of 16 units start at 576.
    EXPECT_TRUE(lineshows(624 - 16 * 3, 432, "=$0", white)) << "the grant leaves nothing";
    const std::string cash = "$" + std::to_string(price);
    EXPECT_TRUE(lineshows(624 - 16 * int(cash.size()), 464, cash, white));
    // One cell is checked rather than the line, because the bar colours the cells around it.
    EXPECT_TRUE(cellshows(176, 128, 'B', {1, 1, 0})) << "Buy in yellow on the bar";
    EXPECT_TRUE(cellshows(176, 96, 'C', {1, 0.5f, 0.5f}));
}

} // namespace
