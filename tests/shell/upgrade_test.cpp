// The upgrade screen: stat and gun steps within the budget, the floors and
// the expansion slots; Confirm Changes, Sell, Select for Mission and CANCEL;
// cash that never wraps; the stock ship of a type the catalogue lacks; and
// what the screen draws.

#include "shell/core/globals.h"
#include "shell/loop/phasetable.h"
#include "tests/shell/hangarfixture.h"
#include "tests/shell/textfixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// The rule doubles the price in 32 bits and asks for a result above 0. Thus 2^30 - 1 doubles to
// 2^31 - 2 and passes, 2^30 doubles to 2^31 and wraps to INT_MIN, INT_MAX gives -2, and INT_MIN
// wraps to exactly 0.
TEST(UpgradeRules, APriceIsUsableWhileTwiceItIsAbove0In32Bits) {
    struct Case {
        // Held in 64 bits so the edge values can be written with shifts and negation without
        // overflowing; each row still fits an int when it is narrowed for the call.
        long long price;
        bool usable;
    };
    const Case cases[] = {
        {1, true},
        {5527, true},
        {(1LL << 30) - 1, true},
        {0, false},
        {1LL << 30, false},
        {INT_MAX, false},
        {-1, false},
        {-(1LL << 30), false},
        {INT_MIN, false},
        // Twice this wraps round to 2^31 - 2: the rule as the game has it.
        {-(1LL << 30) - 1, true},
    };
    for (const Case& c : cases) EXPECT_EQ(priceusable(int(c.price)), c.usable) << c.price;
}

TEST(UpgradeRules, TheStockShipIsTheCatalogueTypeOrTheCopyItself) {
    const std::vector<ship> shipvec = {testship(0, 0, "Dart"), testship(1, 0, "Lance")};
    // With two types in the catalogue, 2 is the first id past its end, and -1 and INT_MIN would
    // index before its start.
    for (int id : {0, 1, 2, 99, -1, INT_MIN}) {
        ship copy = testship(0, 0, "Odd");
        copy.id = id;
        // The result is compared by address, not by content, so returning an equal duplicate of a
        // ship would fail as well.
        const ship& stock = stockship(shipvec, copy);
        if (id == 0 || id == 1)
            EXPECT_EQ(&stock, &shipvec[size_t(id)]) << id;
        else
            EXPECT_EQ(&stock, &copy) << id;
    }
}

// The amount is 64 bits wide and the sum has to fit an int before the cash is written. 4294967294
// is 2^32 - 2: cut down to an int it would be -2 and would seem to settle. A refused payment
// leaves the cash as it was.
TEST(UpgradeRules, CashIsSettledOnlyWhenTheSumIsAnInt) {
    struct Case {
        int cash;
        long long amount;
        bool settled;
        int after;
    };
    const Case cases[] = {
        {100, -100, true, 0},
        {100, 50, true, 150},
        {INT_MAX - 1, 1, true, INT_MAX},
        {INT_MAX - 1, 2, false, INT_MAX - 1},
        {0, 4294967294LL, false, 0},
        {INT_MIN + 1, -2, false, INT_MIN + 1},
    };
    for (const Case& c : cases) {
        int cash = c.cash;
        EXPECT_EQ(settlecash(cash, c.amount), c.settled) << c.cash << " + " << c.amount;
        EXPECT_EQ(cash, c.after) << c.cash << " + " << c.amount;
    }
}

// Red stays at 1 while green and blue take left / mods, held within 0 to 1: 2 of 4 gives 0.5, 9 of
// 4 gives 1, -2 of 4 gives 0. With no allowance, 3 left counts as full and -3 as empty, and 0 over
// 0, which would be NaN, must come out as 0. Two negatives divide to a positive share, so -1 of -2
// is 0.5.
TEST(UpgradeRules, ModsLeftIsColouredByTheShareLeftAndNeverByZeroOverZero) {
    struct Case {
        long long left;
        int mods;
        float f;
    };
    const Case cases[] = {
        {4, 4, 1}, {2, 4, 0.5f}, {0, 4, 0},  {-2, 4, 0}, {9, 4, 1},
        {0, 0, 0}, {3, 0, 1},    {-3, 0, 0}, {1, -2, 0}, {-1, -2, 0.5f},
    };
    for (const Case& c : cases) {
        const menucolour m = modsleftcolour(c.left, c.mods);
        EXPECT_EQ(m.r, 1) << c.left << " of " << c.mods;
        EXPECT_FLOAT_EQ(m.g, c.f) << c.left << " of " << c.mods;
        EXPECT_FLOAT_EQ(m.b, c.f) << c.left << " of " << c.mods;
    }
}

using Upgrade = HangarScreens;

// The value of a stat row of a ship, and setting it.
double stat(const ship& s, int row) {
    // Every row but the first four reads the expansion slots, so callers must pass a stat row,
    // never a gun or button row.
    switch (row) {
    case upgradearmor:
        return s.maxarmor;
    case upgradeshield:
        return s.maxshield;
    case upgradespeed:
        return s.speed;
    case upgradeagility:
        return s.agility;
    default:
        return s.expslots;
    }
}
// The cast follows the type of each field. The tables use whole numbers, so a value set here reads
// back through stat() exactly and can be compared with ==.
void setstat(ship& s, int row, double v) {
    switch (row) {
    case upgradearmor:
        s.maxarmor = int(v);
        break;
    case upgradeshield:
        s.maxshield = int(v);
        break;
    case upgradespeed:
        s.speed = float(v);
        break;
    case upgradeagility:
        s.agility = float(v);
        break;
    default:
        s.expslots = int(v);
        break;
    }
}

TEST_F(Upgrade, TheCursorWrapsRoundTheElevenRows) {
    upgrade(0);
    EXPECT_TRUE(cursorwraps(upgraderows, [&] { frame(); }));
    // Moving the cursor alone must not leave the screen.
    EXPECT_EQ(gamephase, phaseupgrade);
}

TEST_F(Upgrade, RaisingSpendsTheBudgetAndLoweringFreesItAgain) {
    upgrade(0, upgradearmor); // Dart: 3 modifications, as its stock type
    // Each press adds 10 armour and costs one modification: 100 becomes 130 after three, which
    // leaves nothing for the fourth.
    for (int i = 0; i < 3; ++i) key(keyp1right);
    EXPECT_EQ(copy().maxarmor, 130);
    key(keyp1right);
    EXPECT_EQ(copy().maxarmor, 130) << "Mods Left 0";
    selindex = upgradespeed;
    key(keyp1right);
    EXPECT_EQ(copy().speed, 150) << "the budget is the whole ship's";
    // Each call to sounds() hands over only what was requested since the call before, so the next
    // check in this test starts from an empty list.
    EXPECT_EQ(sounds(), (std::vector<int>{sfxraise, sfxraise, sfxraise, sfxrefuse, sfxrefuse}));

    // One armour step down, 130 to 120, frees one modification, and speed can then take it, 150 to
    // 160.
    selindex = upgradearmor;
    key(keyp1left);
    selindex = upgradespeed;
    key(keyp1right);
    EXPECT_EQ(copy().maxarmor, 120);
    EXPECT_EQ(copy().speed, 160);
    EXPECT_EQ(sounds(), (std::vector<int>{sfxlower, sfxraise}));
    EXPECT_EQ(hangar[0].maxarmor, 100) << "only the copy changes";
    // Refused presses use up their key too, so a held key does not repeat the refusal on the next
    // frame.
    EXPECT_FALSE(anykey());
}

// Five steps over with an allowance of 3 leaves -2. Raising is refused when exactly 0 is left, not
// when the count is below it, so armour and then slots still go up and the count falls to -4.
TEST_F(Upgrade, ABudgetAlreadyBelow0DoesNotBlockRaising) {
    hangar[0].maxarmor = 150; // five steps above its stock type, with 3 to spend
    upgrade(0, upgradearmor);
    key(keyp1right);
    EXPECT_EQ(copy().maxarmor, 160);
    selindex = upgradeslots;
    key(keyp1right);
    EXPECT_EQ(copy().expslots, 5);
    EXPECT_EQ(sounds(), (std::vector<int>{sfxraise, sfxraise}));
}

// A press is refused when the value is not above the hangar ship's, or not above the floor of its
// row: 10 for armour, 1 for slots, 0 for the others. Both are tested before the step is taken, so
// a shield of 5 passes as above 0 and then drops by 10 to -5.
TEST_F(Upgrade, NoStatGoesBelowTheHangarShipsValueNorItsFloor) {
    struct Case {
        const char* what;
        int row;
        double hangarvalue, copyvalue, after;
    };
    const Case cases[] = {
        {"armour at the hangar's, above the stock's", upgradearmor, 150, 150, 150},
        {"armour raised this visit", upgradearmor, 150, 160, 150},
        {"armour not above 10", upgradearmor, 0, 10, 10},
        {"armour above 10", upgradearmor, 0, 20, 10},
        {"shield at the hangar's", upgradeshield, 50, 50, 50},
        {"shield not above 0", upgradeshield, -20, 0, 0},
        {"shield above 0", upgradeshield, -20, 5, -5},
        {"speed at the hangar's", upgradespeed, 150, 150, 150},
        {"speed not above 0", upgradespeed, -5, 0, 0},
        {"speed above 0", upgradespeed, 150, 160, 150},
        {"agility at the hangar's", upgradeagility, 200, 200, 200},
        {"agility not above 0", upgradeagility, -5, 0, 0},
        {"slots at the hangar's", upgradeslots, 6, 6, 6},
        {"slots not above 1", upgradeslots, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gamephase = phasehangar;
        // The hangar ship is set before the screen opens and the copy after it, because opening
        // makes the copy from the hangar ship and would overwrite a value set earlier.
        setstat(hangar[0], c.row, c.hangarvalue);
        upgrade(0, c.row);
        setstat(copy(), c.row, c.copyvalue);
        key(keyp1left);
        EXPECT_EQ(stat(copy(), c.row), c.after);
        // An unchanged value means the press was refused, so the expected sound follows from the
        // table without a column of its own.
        EXPECT_EQ(sounds(), std::vector<int>{c.after == c.copyvalue ? sfxrefuse : sfxlower});
        EXPECT_FALSE(keys[keyp1left]);
        // CANCEL deletes the working copy, so the next case opens on a new one. The last sounds()
        // call drops the cancel sound, which would otherwise turn up in the next case's check.
        selindex = upgradecancel;
        key(keyp1fire1);
        sounds();
    }
}

// A mounted gun takes its level plus one slot and an empty gun2 takes none. In the first case gun2
// at level 3 takes 4 of 10 slots, leaving 6 for gun1, which therefore stops at level 5. In the
// second, gun1 has all 8 slots and stops at 7. With slots to spare, level 9 is the limit.
TEST_F(Upgrade, GunLevelsStayWithinTheExpansionSlots) {
    struct Case {
        const char* what;
        int row, expslots, gun1level, gun2id, gun2level;
        int top; // the level the raised gun stops at
    };
    const Case cases[] = {
        {"gun1 beside a gun2 of 4 slots", upgradegun1, 10, 4, 2, 3, 5},
        {"gun1 beside an empty gun2", upgradegun1, 8, 5, 0, 0, 7},
        {"gun1 never beyond level 9", upgradegun1, 20, 7, 0, 0, 9},
        {"gun2 beside a gun1 of 5 slots", upgradegun2, 10, 4, 2, 3, 4},
        {"gun2 never beyond level 9", upgradegun2, 20, 0, 4, 8, 9},
        {"an empty gun2 has no level", upgradegun2, 20, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gamephase = phasehangar;
        upgrade(0, c.row);
        // Slots and guns are written straight into the copy, past the checks the keys go through,
        // so each case starts from exactly the levels in its row.
        copy().expslots = c.expslots;
        copy().gun1.gunlevel = c.gun1level;
        copy().gun2 = gunvec[size_t(c.gun2id)];
        copy().gun2.gunlevel = c.gun2level;
        // A reference into the working copy: it follows the key presses below, but must not be
        // used after CANCEL has deleted the copy.
        gun& raised = c.row == upgradegun1 ? copy().gun1 : copy().gun2;
        const int start = raised.gunlevel;
        for (int i = 0; i < 4; ++i) key(keyp1right);
        EXPECT_EQ(raised.gunlevel, c.top);
        // Four presses are made: the first top - start raise the gun and the rest are refused.
        // From 5 to 7 that is two raises, and resize() fills the list up to four with refusals. A
        // case needing more than four raises would have its list cut short.
        std::vector<int> want(size_t(c.top - start), sfxraise);
        want.resize(4, sfxrefuse);
        EXPECT_EQ(sounds(), want);

        // Down again to level 0, and no further.
        for (int i = 0; i <= c.top; ++i) key(keyp1left);
        EXPECT_EQ(raised.gunlevel, 0);
        // There is one press more than there are levels, so a gun at level 5 gives five lowerings
        // and one refusal, and the empty gun2 gives a single refusal.
        want.assign(size_t(c.top), sfxlower);
        want.push_back(sfxrefuse);
        EXPECT_EQ(sounds(), want);
        selindex = upgradecancel;
        key(keyp1fire1);
        sounds();
    }
}

TEST_F(Upgrade, ExpansionSlotsGoDownToExactlyWhatTheGunsTake) {
    hangar[0].expslots = 3; // one below its stock type: 4 modifications left
    upgrade(0, upgradeslots);
    // From 3 to 6 slots spends three of the four modifications, so the budget does not stop any of
    // these presses.
    for (int i = 0; i < 3; ++i) key(keyp1right);
    ASSERT_EQ(copy().expslots, 6);
    selindex = upgradegun1;
    for (int i = 0; i < 4; ++i) key(keyp1right);
    ASSERT_EQ(copy().gun1.gunlevel, 4) << "five slots taken";
    sounds();

    // Level 4 takes five slots, so 6 may drop to 5 but no further, although the hangar ship's own
    // 3 is lower still.
    selindex = upgradeslots;
    key(keyp1left);
    key(keyp1left);
    EXPECT_EQ(copy().expslots, 5);
    EXPECT_EQ(sounds(), (std::vector<int>{sfxlower, sfxrefuse}));

    // With the gun back at level 0, the hangar ship's value is the floor.
    selindex = upgradegun1;
    for (int i = 0; i < 4; ++i) key(keyp1left);
    selindex = upgradeslots;
    // Two of the three presses count, 5 to 4 to 3; the last is refused.
    for (int i = 0; i < 3; ++i) key(keyp1left);
    EXPECT_EQ(copy().expslots, 3);
    selindex = upgradeslots;
    // Set directly, since the budget would run out on the way. Mods Left is then 3 - (20 - 4) =
    // -13 rather than 0, so it is the limit of 20 that refuses the press and not the budget.
    copy().expslots = 20;
    key(keyp1right);
    EXPECT_EQ(copy().expslots, 20) << "at most 20 slots";
}

TEST_F(Upgrade, ConfirmChangesCostingExactlyTheCashLeavesNothing) {
    upgrade(0, upgradearmor);
    key(keyp1right);
    key(keyp1right);
    sounds();
    // change() is what confirming would add to the cash, so it is negative for a ship made dearer,
    // and its opposite is the cost.
    const long long cost = -change();
    ASSERT_GT(cost, 0);

    cash = int(cost) - 1;
    selindex = upgradeconfirm;
    key(keyp1fire1);
    EXPECT_EQ(sounds(), std::vector<int>{sfxrefuse}) << "one short";
    EXPECT_EQ(gamephase, phaseupgrade);
    // A refusal keeps the screen, the cursor and the copy as they were, which is why the second
    // attempt below needs only the cash and another press.
    EXPECT_EQ(selindex, upgradeconfirm);
    EXPECT_FALSE(keys[keyp1fire1]);
    EXPECT_EQ(cash, cost - 1);
    EXPECT_EQ(hangar[0].maxarmor, 100);

    cash = int(cost);
    key(keyp1fire1);
    EXPECT_TRUE(handedover(phasehangar, sfxcash, false));
    EXPECT_EQ(cash, 0);
    EXPECT_EQ(hangar[0].maxarmor, 120);
    EXPECT_EQ(selectedship, nullptr) << "the working copy is deleted";
    EXPECT_EQ(hangar.size(), 4u);
}

TEST_F(Upgrade, ALoweredGunIsRefundedTwiceItsFallInPrice) {
    hangar[1].gun1.gunlevel = 3;
    hangar[1].expslots = 8;
    // Both prices come from separate copies taken before the screen opens, since confirming
    // rewrites the hangar ship itself.
    ship before = hangar[1], after = hangar[1];
    after.gun1.gunlevel = 1;
    const long long refund = 2LL * (shipprice(&before) - shipprice(&after));
    ASSERT_GT(refund, 0);

    upgrade(1, upgradegun1);
    key(keyp1left);
    key(keyp1left);
    EXPECT_EQ(sounds(), (std::vector<int>{sfxlower, sfxlower}));
    selindex = upgradeconfirm;
    // A starting sum other than 0 shows that the refund is added to the cash and does not replace
    // it.
    cash = 5;
    key(keyp1fire1);
    EXPECT_TRUE(handedover(phasehangar, sfxcash, false));
    EXPECT_EQ(cash, 5 + refund);
    EXPECT_EQ(hangar[1].gun1.gunlevel, 1);
    EXPECT_EQ(hangar[1].gun1.id, 2);
}

// The hangar holds three ships and a closing CANCEL entry, so a sale leaves three entries with
// CANCEL still last. Removing a ship moves the later ones down an index, and p1ship has to follow
// the ship it named: with ship 1 sold, a flown ship 2 becomes ship 1.
TEST_F(Upgrade, SellingPaysAQuarterAndKeepsTheShipFlown) {
    struct Case {
        int sold, flown, flownafter;
    };
    const Case cases[] = {
        {1, 1, 0}, // the ship flown is sold: the flagship is flown
        {1, 2, 1}, // a ship before the ship flown: the same ship, one place up
        {2, 1, 1}, // a ship after it
        {2, 0, 0},
    };
    const std::vector<ship> owned(hangar.begin(), hangar.end());
    for (const Case& c : cases) {
        // The trace reads as two digits, the ship sold and then the ship flown: 12 is ship 1 sold
        // while ship 2 is flown.
        SCOPED_TRACE(c.sold * 10 + c.flown);
        hangar = owned;
        hangar[2].maxarmor = 400; // tells the second Dart apart
        gamephase = phasehangar;
        p1ship = c.flown;
        cash = 1000;
        // Copied by value, because the sale shifts the entries and a reference could end up naming
        // another ship.
        const ship flown = hangar[size_t(c.flown)];
        ship sold = hangar[size_t(c.sold)];
        // Whole-number division drops the remainder, and the price is that of the hangar ship, not
        // of the copy raised below.
        const int sale = shipprice(&sold) / 4;
        ASSERT_GT(sale, 0);

        upgrade(c.sold, upgradearmor);
        key(keyp1right); // changes not confirmed are not paid for
        selindex = upgradesell;
        sounds();
        key(keyp1fire1);
        EXPECT_TRUE(handedover(phasehangar, sfxcash, false));
        EXPECT_EQ(cash, 1000 + sale);
        ASSERT_EQ(hangar.size(), 3u);
        EXPECT_TRUE(hangarcancel(hangar, hangar.size() - 1));
        EXPECT_EQ(p1ship, c.flownafter);
        // When the flown ship itself was sold there is nothing left to compare, and only the index
        // of the flagship is checked above.
        if (c.flown != c.sold) {
            EXPECT_STREQ(hangar[size_t(p1ship)].name, flown.name);
            EXPECT_EQ(hangar[size_t(p1ship)].maxarmor, flown.maxarmor);
        }
        EXPECT_EQ(selectedship, nullptr);
    }
}

// Index 0 is the flagship. The press is used up and answered with a refusal, and the screen stays
// open with its working copy.
TEST_F(Upgrade, TheFlagshipIsNotForSale) {
    cash = 40;
    upgrade(0, upgradesell);
    key(keyp1fire1);
    EXPECT_EQ(sounds(), std::vector<int>{sfxrefuse});
    EXPECT_EQ(gamephase, phaseupgrade);
    EXPECT_EQ(selindex, upgradesell);
    EXPECT_FALSE(keys[keyp1fire1]);
    EXPECT_EQ(hangar.size(), 4u);
    EXPECT_EQ(cash, 40);
    EXPECT_NE(selectedship, nullptr);
}

TEST_F(Upgrade, SelectForMissionAndCancelLeaveTheHangarShipAndCashAlone) {
    struct Case {
        int row, sound, flownafter;
    };
    // Both rows drop the changes made to the copy and cost nothing; they differ in the sound and
    // in whether p1ship moves to the ship that was opened.
    const Case cases[] = {{upgradeselect, sfxconfirm, 2}, {upgradecancel, sfxcancel, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        gamephase = phasehangar;
        p1ship = 0;
        cash = 900;
        upgrade(2, upgradearmor);
        key(keyp1right);
        selindex = upgradegun1;
        key(keyp1right);
        selindex = c.row;
        sounds();
        key(keyp1fire1);
        EXPECT_TRUE(handedover(phasehangar, c.sound, false));
        EXPECT_EQ(p1ship, c.flownafter);
        EXPECT_EQ(cash, 900);
        EXPECT_EQ(hangar[2].maxarmor, 100);
        EXPECT_EQ(hangar[2].gun1.gunlevel, 0);
        EXPECT_EQ(selectedship, nullptr);
        EXPECT_EQ(oldship, nullptr);
    }
}

// The two loops cover the button rows, which have no use for left and right, and the stat rows,
// which have none for fire. Such keys are cleared without a sound or a change. The gun rows lie
// between and use both kinds, so neither loop visits them.
TEST_F(Upgrade, EachRowTakesOnlyItsOwnKeys) {
    upgrade(1);
    const ship before = copy();
    for (int row = upgradeconfirm; row <= upgradecancel; ++row) {
        selindex = row;
        key(keyp1left);
        key(keyp1right);
        EXPECT_FALSE(anykey()) << row;
    }
    for (int row = upgradearmor; row <= upgradeslots; ++row) {
        selindex = row;
        key(keyp1fire1);
        EXPECT_FALSE(anykey()) << row;
        EXPECT_EQ(selindex, row);
    }
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(gamephase, phaseupgrade);
    EXPECT_EQ(copy().maxarmor, before.maxarmor);
    EXPECT_EQ(copy().expslots, before.expslots);
}

TEST_F(Upgrade, AShipWhosePriceCannotBeUsedIsNeitherRaisedNorConfirmed) {
    hangar[1].maxarmor = 100000; // priced beyond 2^30
    // The fullest possible cash rules out lack of money as the reason for the refusals.
    cash = INT_MAX;
    upgrade(1, upgradeshield);
    ASSERT_FALSE(priceusable(shipprice(&copy())));
    key(keyp1right);
    EXPECT_TRUE(keys[keyp1right]) << "the key waits";
    EXPECT_EQ(copy().maxshield, hangar[1].maxshield);
    // A waiting key has to be released by hand here, or it would still be down during the next
    // press.
    keys[keyp1right] = false;
    selindex = upgradeconfirm;
    key(keyp1fire1);
    EXPECT_EQ(sounds(), std::vector<int>{sfxrefuse});

    // Lowering and the gun list still work, but the list mounts nothing.
    selindex = upgradegun1;
    // Written directly, because with this price the right key would not raise the gun.
    copy().gun1.gunlevel = 2;
    key(keyp1left);
    EXPECT_EQ(copy().gun1.gunlevel, 1);
    EXPECT_EQ(sounds(), std::vector<int>{sfxlower});
    gunlist(1);
    key(keyp1right);
    EXPECT_TRUE(keys[keyp1right]);
    keys[keyp1right] = false;
    key(keyp1fire1);
    EXPECT_TRUE(handedover(phaseupgrade, sfxcancel, false));
    EXPECT_TRUE(gunselect.empty());
    EXPECT_EQ(copy().gun1.id, 2);

    selindex = upgradeselect;
    key(keyp1fire1);
    EXPECT_TRUE(handedover(phasehangar, sfxconfirm, false));
    EXPECT_EQ(p1ship, 1);
    EXPECT_EQ(cash, INT_MAX);
}

// Payments that would carry the cash beyond the int range are refused rather
// than wrapped round.
TEST_F(Upgrade, CashThatWouldLeaveTheIntRangeIsRefused) {
    // A refund onto nearly full cash.
    hangar[1].gun1.gunlevel = 3;
    hangar[1].expslots = 8;
    cash = INT_MAX - 1;
    upgrade(1, upgradegun1);
    // The cash has room for 1 more, while a refund is twice a whole-number fall in price and so at
    // least 2.
    key(keyp1left);
    selindex = upgradeconfirm;
    key(keyp1fire1);
    EXPECT_EQ(sounds(), (std::vector<int>{sfxlower, sfxrefuse}));
    EXPECT_EQ(cash, INT_MAX - 1);
    EXPECT_EQ(hangar[1].gun1.gunlevel, 3);

    // A sale onto nearly full cash.
    selindex = upgradesell;
    key(keyp1fire1);
    EXPECT_EQ(sounds(), std::vector<int>{sfxrefuse});
    EXPECT_EQ(hangar.size(), 4u);
    EXPECT_EQ(cash, INT_MAX - 1);
    // Neither refusal closed the screen, so CANCEL has to do it before another ship is opened.
    selindex = upgradecancel;
    key(keyp1fire1);
    sounds();

    // A refund that is itself beyond the int range: a gun priced at the top
    // of the range at level 9 only, lowered to level 8.
    gun nova = slotgun(5, "Nova", 1, 10);
    // The tiny delay applies at level 9 only, which brings the price there to INT_MAX while level
    // 8 keeps an ordinary one.
    nova.firedelay[9] = 1e-9f;
    hangar[2].gun1 = nova;
    hangar[2].gun1.gunlevel = 9;
    hangar[2].expslots = 10;
    ASSERT_EQ(shipprice(&hangar[2]), INT_MAX);
    cash = 0;
    upgrade(2, upgradegun1);
    key(keyp1left);
    // The copy's price is usable and the cash is 0, so only the size of the refund, nearly 2 *
    // INT_MAX, can cause the refusal.
    ASSERT_TRUE(priceusable(shipprice(&copy())));
    ASSERT_GT(change(), (long long)INT_MAX);
    selindex = upgradeconfirm;
    key(keyp1fire1);
    EXPECT_EQ(sounds(), (std::vector<int>{sfxlower, sfxrefuse}));
    EXPECT_EQ(cash, 0);
    EXPECT_EQ(hangar[2].gun1.gunlevel, 9);
}

// The game's own phase table looks the stock ship up: a hangar ship whose
// type the catalogue lacks is measured against itself, so its whole allowance
// stays to spend, and nothing is read beyond the catalogue.
TEST(UpgradeInTheGame, AShipOfATypeTheCatalogueLacksIsMeasuredAgainstItself) {
    source = testmusicsource();
    alSourcePlay(source);
    shipvec = {testship(0, 0, "Dart")};
    p1hangar = {testship(0, 0, "Dart"), testship(0, 0, "Relic")};
    // The catalogue holds id 0 alone, so 7 has no entry there.
    p1hangar[1].id = 7;
    p1hangar[1].mods = 2;
    p1hangar[1].maxarmor = 300; // far above any type in the catalogue
    openhangar(p1hangar);
    gamephase = phasehangar;
    selindex = 1;
    keys[keyp1fire1] = true;
    runphaselogic();
    ASSERT_EQ(gamephase, phaseupgrade);
    ASSERT_NE(selectedship, nullptr);

    selindex = upgradearmor;
    // The logic runs once per press, and the key is set again each time because a used key is
    // cleared.
    for (int i = 0; i < 3; ++i) {
        keys[keyp1right] = true;
        runphaselogic();
    }
    EXPECT_EQ(selectedship->maxarmor, 330);
    // Three raises with an allowance of 2 still leave 2, as the copy is its own stock ship.
    // Against the Dart's 100 armour the count would be far below 0.
    EXPECT_EQ(modsleft(*selectedship, stockship(shipvec, *selectedship)), 2);
    EXPECT_EQ(sfxreqs, (std::list<int>{sfxselect, sfxraise, sfxraise, sfxraise}));
    sfxreqs.clear();

    selindex = upgradecancel;
    keys[keyp1fire1] = true;
    runphaselogic();
    EXPECT_EQ(gamephase, phasehangar);
    EXPECT_EQ(selectedship, nullptr);
    sfxreqs.clear();
    // These globals outlive the test, so they are emptied, and music is set to null so that no
    // pointer to the deleted object remains.
    p1hangar.clear();
    shipvec.clear();
    delete music;
    music = nullptr;
}

// Drawing, with the test font whose glyphs can be read back.
class UpgradeDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        font = preparedrawing();
        // All three ships wear the font's S glyph as their picture, so a drawn ship can be checked
        // like a letter.
        for (ship* s : {&stock, &hangarship, &copy}) {
            s->player = 1;
            s->tex[0] = font['S'];
        }
    }
    void draw(int selindex, int shipindex = 0, int p1cash = 0) {
        // This also clears the buffers, so a test may draw many times without reading remains of
        // the frame before.
        setgamedrawstate();
        drawupgrade(selindex, p1cash, 31, &copy, &hangarship, stock, shipindex, font.data());
    }

    std::array<unsigned, 257> font{};
    const testcolour white{1, 1, 1}, iceblue{0.8f, 0.8f, 1}, pink{1, 0.5f, 0.5f}, yellow{1, 1, 0},
        red{1, 0, 0}, blue{0.1f, 0.1f, 1};
    // Must stay declared before the two ships below, which are initialised from it in declaration
    // order.
    ship stock = testship(0, 0, "Dart", slotgun(1, "Pulse", 1, 10), testgun(0, "No Equip"), 16, 16);
    ship hangarship = stock, copy = stock;
};

// A value above the hangar ship's is ice blue, below it pink, and equal white. Agility 215.9 is
// cut to 215, not rounded. A gun is shown by the slots it takes, so level 2 reads (3) and an empty
// gun2 reads (0).
TEST_F(UpgradeDrawing, TheRowsShowTheCopyAgainstTheHangarShip) {
    copy.maxarmor = 120;
    copy.maxshield = 40;
    copy.agility = 215.9f;
    copy.expslots = 3;
    copy.gun1.gunlevel = 2;
    draw(upgradeconfirm);
    EXPECT_TRUE(lineshows(176, 352, "Armor       120", iceblue));
    EXPECT_TRUE(lineshows(176, 320, "Shield      40", pink));
    EXPECT_TRUE(lineshows(176, 288, "Speed       150", white));
    EXPECT_TRUE(lineshows(176, 256, "Agility     215", iceblue));
    EXPECT_TRUE(lineshows(176, 224, "Exp. Slots  3", pink));
    EXPECT_TRUE(lineshows(176, 192, "Gun1: Pulse (3)", white));
    EXPECT_TRUE(lineshows(176, 160, "Gun2: No Equip (0)", white));
    EXPECT_TRUE(glyphsshow(176, 128, "Confirm Changes", yellow)) << "on the bar";
    EXPECT_TRUE(lineshows(176, 96, "Can't sell Flagship", red));
    EXPECT_TRUE(lineshows(176, 64, "Select for Mission", yellow));
    EXPECT_TRUE(lineshows(176, 32, "CANCEL", pink));
    const int price = shipprice(&copy);
    EXPECT_TRUE(lineshows(208, 416, "Dart ($" + std::to_string(price) + ")", white));
    EXPECT_TRUE(cellshows(176, 416, 'S', white)) << "the copy's picture";
    EXPECT_TRUE(lineshows(16, 464, "31", white));
    // Amounts end at x = 624 with 16 units to a glyph, so the two glyphs of $0 start 32 to the
    // left.
    EXPECT_TRUE(lineshows(624 - 32, 464, "$0", white));

    // The blue bar of 24 cells behind the cursor's row.
    const auto bar = readplane(176 + 24 * 16 + 4, 136);
    // A blue bar colour of 0.1, 0.1, 1 reads back as about 26 of 255 in red. The point lies beyond
    // the end of the row's text, so no glyph covers it.
    EXPECT_NEAR(bar[0], 26, 2);
    EXPECT_NEAR(bar[2], 255, 2);
    EXPECT_EQ(readplane(176 + 24 * 16 + 4, 104)[2], 0) << "on no other row";
}

TEST_F(UpgradeDrawing, AnyShipButTheFlagshipSellsForAQuarterOfTheHangarShipsPrice) {
    // Only the hangar ship is changed, so a sale price worked out from the copy would not match.
    hangarship.maxarmor = 250;
    draw(0, 3);
    const int sale = shipprice(&hangarship) / 4;
    EXPECT_TRUE(lineshows(176, 96, "Sell ($" + std::to_string(sale) + ")", yellow));
}

TEST_F(UpgradeDrawing, TheKeyHintOfTheRowUnderTheCursor) {
    for (int row = 0; row < upgraderows; ++row) {
        draw(row);
        // Rows are 32 apart from 352 downwards, so row 7, Confirm Changes, is at 128. For rows
        // without a hint, x = 16 and x = 80 are checked: the first and fifth cells, where both
        // hints would have a visible glyph.
        const int y = 352 - 32 * row;
        if (row <= upgradeslots)
            EXPECT_TRUE(lineshows(16, y, "Use { }", blue)) << row;
        else if (row <= upgradegun2)
            EXPECT_TRUE(lineshows(16, y, "Use {}/~", blue)) << row;
        else
            EXPECT_TRUE(cellempty(16, y) && cellempty(80, y)) << row;
    }
}

TEST_F(UpgradeDrawing, ModsLeftFadesFromWhiteToRedAndStaysReadableWithoutAnAllowance) {
    struct Case {
        int mods, steps; // allowance, and armour steps above the stock ship
        testcolour colour;
    };
    const Case cases[] = {
        {4, 0, {1, 1, 1}},  {4, 2, {1, 0.5f, 0.5f}},
        {4, 4, {1, 0, 0}},  {4, 6, {1, 0, 0}}, // over budget
        {4, -4, {1, 1, 1}},                    // under the stock ship
        {0, 0, {1, 0, 0}},                     // no allowance at all
    };
    for (const Case& c : cases) {
        copy.mods = c.mods;
        copy.maxarmor = stock.maxarmor + 10 * c.steps;
        // Kept equal to the copy to show that Mods Left is counted from the stock ship: 4 allowed
        // and 6 steps up reads -2, and 4 steps below stock reads 8.
        hangarship.maxarmor = copy.maxarmor;
        draw(upgradecancel);
        const std::string text = "Mods Left: " + std::to_string(c.mods - c.steps);
        EXPECT_TRUE(lineshows(208, 384, text, c.colour)) << c.mods << " " << c.steps;
    }
}

TEST_F(UpgradeDrawing, TheReadoutOrTheMessageForAnUnusablePrice) {
    copy.maxarmor = 130;
    // The same sum as on confirming, twice the hangar ship's price less the copy's, here negative
    // and so drawn with its minus sign after the dollar sign.
    const long long change = 2LL * (shipprice(&hangarship) - shipprice(&copy));
    ASSERT_LT(change, 0);
    const std::string changetext = "$" + std::to_string(change);
    const std::string covered = "=$" + std::to_string(1000000 + change);
    draw(0, 0, 1000000);
    EXPECT_TRUE(lineshows(624 - 16 * int(changetext.size()), 448, changetext, pink));
    EXPECT_TRUE(lineshows(624 - 16 * int(covered.size()), 432, covered, white));
    draw(0, 0, 0);
    EXPECT_TRUE(lineshows(624 - 16 * int(changetext.size()), 448, changetext, red))
        << "more than the cash";

    copy.maxarmor = 100000;
    draw(0, 0, 1000000);
    // The message takes the place of both amounts and ends at the same edge: 16 glyphs from 368
    // and 15 from 384 both reach 624.
    EXPECT_TRUE(lineshows(368, 448, "YOU FAIL AT LIFE", red));
    EXPECT_TRUE(lineshows(384, 432, "AND EVERYTHING.", red));
}

} // namespace
