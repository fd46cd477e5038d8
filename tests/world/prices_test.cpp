// Gun and ship prices: the figures of the pricing rules, and inputs that
// would overflow or divide by zero.

#include "world/prices.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Every shot kind gets the same delay and damage, so a wanted price is one level's figure times
// the number of levels priced, whichever table entry a level reads.
gun pricedgun(int pattern, int level, float delay, int damage) {
    gun g;
    g.pattern = pattern;
    g.gunlevel = level;
    for (int k = 0; k < numshotkinds; ++k) {
        g.firedelay[k] = delay;
        g.edittables().damage[k] = damage;
    }
    return g;
}

TEST(Prices, GunFigures) {
    struct row {
        const char* what;
        int pattern, level;
        float delay;
        int damage;
        int want;
    };
    // The wanted figures fit damage over delay, cut to a whole number and doubled, for each level
    // from 0 up to gunlevel. 10 / 0.25 = 40 gives 80 a level, and gunlevel 3 prices four levels,
    // 320. With 0.2f the quotient lies just under 50 and is cut to 49, hence 98 and not 100. Twin
    // counts double, so its two levels cost 2 x 160.
    const row rows[] = {
        {"single, exact delay", patternsingle, 0, 0.25f, 10, 80},
        {"single, 0.2 in single precision is above 0.2", patternsingle, 0, 0.2f, 10, 98},
        {"single, four levels", patternsingle, 3, 0.25f, 10, 320},
        {"twin counts the whole volley", patterntwin, 1, 0.25f, 10, 320},
        {"repair counts its amount", patternrepair, 0, 0.25f, 5, 40},
        {"repair, four levels", patternrepair, 3, 0.25f, 5, 160},
        {"plating counts its amount", patternarmor, 2, 0.5f, 4, 48},
        {"a level beyond the tables is priced as 9", patternsingle, 14, 0.25f, 10, 800},
        {"a level below 0 has passed no level", patternsingle, -1, 0.25f, 10, 0},
        {"nor has one far below", patternsingle, -30, 0.25f, 10, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        gun g = pricedgun(r.pattern, r.level, r.delay, r.damage);
        EXPECT_EQ(gunprice(&g), r.want);
        // gunprice works on the caller's gun through a pointer, so the level must come back
        // unchanged even where it was priced as another one, as 14 and -30 are.
        EXPECT_EQ(g.gunlevel, r.level) << "the level is restored";
    }
}

TEST(Prices, EmptyGunIsFree) {
    for (int level : {0, 5, 9, 40}) {
        gun g(false);
        g.gunlevel = level;
        EXPECT_EQ(gunprice(&g), 0);
    }
}

TEST(Prices, GunPriceSumsItsLevelsAndNeverFalls) {
    gun g = pricedgun(patternstaggered, 0, 0.2f, 0);
    for (int k = 0; k < numshotkinds; ++k) {
        g.edittables().damage[k] = 3 + 2 * k;
        g.firedelay[k] = 0.3f - 0.02f * k;
    }
    int last = 0, sum = 0;
    for (int level = 0; level < numgunlevels; ++level) {
        gun one = g;
        one.gunlevel = level;
        const int price = gunprice(&one);
        EXPECT_GE(price, last) << level;
        last = price;
        // The level's own term is the difference to the level below.
        gun below = g;
        below.gunlevel = level - 1;
        // The differences telescope: the sum can only equal the last price if pricing the same gun
        // twice gives the same figure, although each pricing draws random values.
        sum += price - (level ? gunprice(&below) : 0);
    }
    EXPECT_EQ(sum, last);
}

TEST(Prices, EachPricedLevelDrawsOneRandomValue) {
    gun g = pricedgun(patternsingle, 3, 0.25f, 10);
    std::srand(5);
    // Gunlevel 3 prices levels 0 to 3, which is four draws. The next value after gunprice must
    // therefore be the fifth of the same seed; one draw more or less would shift every later
    // random choice.
    for (int i = 0; i < 4; ++i) std::rand();
    const int fifth = std::rand();
    std::srand(5);
    gunprice(&g);
    EXPECT_EQ(std::rand(), fifth);
}

ship pricedship(float agility, float speed, int armor, int shield, int slots, float w, float h,
                int player) {
    ship s;
    s.agility = agility;
    s.speed = speed;
    s.maxarmor = armor;
    s.maxshield = shield;
    s.expslots = slots;
    s.w = w;
    s.h = h;
    s.player = player;
    // A default ship carries a gun in its first mount, so both mounts are emptied to leave only
    // the ship's own stats in the price.
    s.gun1 = gun(false);
    s.gun2 = gun(false);
    return s;
}

TEST(Prices, ShipFigures) {
    struct row {
        const char* what;
        float agility, speed;
        int armor, shield, slots;
        float w, h;
        int player;
        int want;
    };
    // At 32 x 32 the terms for 100, 100, 100, 100 and 10 slots are agility 192.5, speed with
    // armour 770, armour 770, shield 770 and slots 3025, together 5527.5, cut to 5527. At 64 x 64
    // the area factor is 4: it multiplies the first two and divides the other three, 770 + 3080 +
    // 192.5 + 192.5 + 756.25 = 4991.25.
    const row rows[] = {
        {"32 x 32", 100, 100, 100, 100, 10, 32, 32, 1, 5527},
        {"64 x 64", 100, 100, 100, 100, 10, 64, 64, 1, 4991},
        {"an enemy under 1200 is priced alike", 100, 100, 100, 100, 10, 32, 32, 0, 5527},
        // P1 = 1500 * 250 = 375000, weighted by 100 / 100; the rest as above.
        {"enemy agility above 1200 is linear", 1500, 100, 100, 100, 10, 32, 32, 0,
         4565 + 770 + 375000},
        // P3 = 1300 * 1000; P2 = 385 * 1300 / 50 = 10010.
        {"enemy armour above 1200 is linear", 100, 100, 1300, 100, 10, 32, 32, 0,
         1300000 + 770 + 3025 + 192 + 10010},
        {"no stats", 0, 0, 0, 0, 0, 32, 32, 1, 0},
        // Terms beyond the int range count whole before the area divides
        // them: P3 = 5000 * 5001 * 10001 / 3 = 83358335000, Z = 1024.
        {"armour above the int range, large ship", 0, 0, 50000, 0, 0, 1024, 1024, 1, 81404624},
        {"shield alike", 0, 0, 0, 50000, 0, 1024, 1024, 1, 81404624},
        // P5 = 1000^2 * 1001^2 / 4 = 250500250000, single precision, / 1024.
        {"slots above the int range, large ship", 0, 0, 0, 0, 1000, 1024, 1024, 1, 244629152},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ship s = pricedship(r.agility, r.speed, r.armor, r.shield, r.slots, r.w, r.h, r.player);
        // The last row shows the precision of the slot term: after the division, neighbouring
        // single values are 16 apart at this size, so 244629150.4 becomes 244629152.
        EXPECT_EQ(shipprice(&s), r.want);
    }
    // A player ship with the same agility is priced by the cubic form:
    // P1 = 75 * 151 * 301 / 6 = 568137.5.
    ship p = pricedship(1500, 100, 100, 100, 10, 32, 32, 1);
    EXPECT_EQ(shipprice(&p), 4565 + 770 + 568137);
}

TEST(Prices, ShipPriceAddsItsGunsAndChangesNothing) {
    ship s = pricedship(100, 100, 100, 100, 10, 32, 32, 1);
    s.gun1 = pricedgun(patternsingle, 0, 0.25f, 10); // 80
    s.gun2 = pricedgun(patternrepair, 3, 0.25f, 5);  // 160
    s.gun1.gunlevel = 0;
    EXPECT_EQ(shipprice(&s), 5527 + 240);
    EXPECT_EQ(s.gun2.gunlevel, 3);
    EXPECT_EQ(s.agility, 100);
    // Guns weigh against the area: at 64 x 64 they count a quarter.
    s.w = s.h = 64;
    // The guns' 240 is divided by the area factor 4, which gives the 60.
    EXPECT_EQ(shipprice(&s), 4991 + 60);
}

TEST(Prices, ZeroAreaAndZeroDelayAddNothing) {
    // The area divides some of the terms, so a width of 0 has to be caught before the division;
    // the whole price is then 0, not just those terms.
    ship flat = pricedship(100, 100, 100, 100, 10, 0, 32, 1);
    EXPECT_EQ(shipprice(&flat), 0);
    gun g = pricedgun(patternsingle, 2, 0.25f, 10);
    g.firedelay[1] = 0;
    // Three levels are priced and the one that reads entry 1 adds nothing, which leaves 2 x 80.
    EXPECT_EQ(gunprice(&g), 160);
}

TEST(Prices, HugeInputsStayWithinTheIntRange) {
    struct row {
        const char* what;
        float agility, speed;
        int armor, shield, slots;
        int player;
        int want;
    };
    // Results are held to the int range at both ends. Negative armour keeps its sign through the
    // cubic form and ends at INT_MIN, while negative slots are squared and end at INT_MAX.
    const row rows[] = {
        {"player armour", 0, 0, INT_MAX, 0, 0, 1, INT_MAX},
        {"enemy armour", 0, 0, INT_MAX, 0, 0, 0, INT_MAX},
        {"slots", 0, 0, 0, 0, INT_MAX, 1, INT_MAX},
        {"negative slots", 0, 0, 0, 0, INT_MIN, 1, INT_MAX},
        {"negative player armour", 0, 0, INT_MIN, 0, 0, 1, INT_MIN},
        {"agility", 1e30f, 0, 0, 100, 0, 1, INT_MAX},
        {"negative speed on armour", -1e30f, -1e30f, 0, 0, 0, 1, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ship s = pricedship(r.agility, r.speed, r.armor, r.shield, r.slots, 32, 32, r.player);
        EXPECT_EQ(shipprice(&s), r.want);
    }
    gun fast = pricedgun(patternsingle, 9, 1e-30f, 1000000);
    EXPECT_EQ(gunprice(&fast), INT_MAX);
    // A NaN passes no ordinary range comparison, and converting it to int is undefined, so it
    // needs its own way to 0.
    gun odd = pricedgun(patternsingle, 0, NAN, 10);
    EXPECT_EQ(gunprice(&odd), 0);
}

} // namespace
