// Reading a ship's record without its images, as the content loader does
// before it loads them: speeds and agilities that are not numbers (found by
// fuzzing the reader) and what a ship read from them does in flight.

#include "world/ai.h"
#include "world/ship.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <list>
#include <string>
#include <vector>

namespace {

struct badnumbers {
    const char* file;
    float agility, speed; // as read
};

// Name, w, h, agility, speed, maxarmor, maxshield, mods, expslots, gun1,
// gun2, ai, unlock.  The first is the fuzzer's own input, cut short.
const badnumbers cases[] = {
    {"net\n28 27\n420 22000000000000000000000000000000000000000000000000\n60 40\n12\n6\n3 11\n14\n",
     420, 1},
    {"net 28 27 1e99 50 60 40 12 6 0 0 1 0\n", 1, 50},
    {"net 28 27 -inf nan 60 40 12 6 0 0 7 0\n", 1, 1},
    {"net 28 27 30 -1e39 60 40 12 6 0 0 15 0\n", 30, 1},
};

ship readfrom(const std::string& text) {
    std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    EXPECT_NE(f, nullptr);
    ship s;
    s.readrecord(f, 4, {gun(false), gun(true)});
    std::fclose(f);
    return s;
}

TEST(ShipRecord, ASpeedOrAgilityThatIsNotANumberBecomesOneWithAMessage) {
    for (const badnumbers& c : cases) {
        SCOPED_TRACE(c.file);
        testing::internal::CaptureStdout();
        const ship s = readfrom(c.file);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(s.agility, c.agility);
        EXPECT_EQ(s.speed, c.speed);
        EXPECT_NE(out.find("Ship file data/ships/4/config.txt has a speed or agility that is not "
                           "a number; using 1"),
                  std::string::npos)
            << out;
    }
}

TEST(ShipRecord, AShipReadFromBadNumbersFliesAtFinitePlacesUntilItLeaves) {
    std::vector<std::string> files;
    for (const badnumbers& c : cases) files.push_back(c.file);
    // A huge finite speed flings an invader far above the field, where its
    // row is still worked out.  (Its conversion to an integer row, which must
    // not overflow, is checked by the fuzz test, which replays this input
    // from tests/fuzz/seeds/shipfile/ under clang's sanitizer of float
    // conversions.)
    files.push_back("hoA\n25 5  7220-88888888888888888888888888846\n12\n0 0\n2\n6\n0\n078 2u");
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        testing::internal::CaptureStdout();
        ship enemy = readfrom(file);
        testing::internal::GetCapturedStdout();
        enemy.x = 300;
        enemy.y = 470;
        std::list<ship> players(1);
        players.front().player = 1;
        for (int frame = 0; frame < 600 && !shipgone(enemy); ++frame) {
            enemy.update(1.0 / 60, nullptr, &players);
            ASSERT_TRUE(std::isfinite(enemy.x) && std::isfinite(enemy.y)) << "frame " << frame;
        }
    }
}

TEST(ShipRecord, FiniteSpeedsAndAgilitiesAreKeptWithoutAMessage) {
    testing::internal::CaptureStdout();
    const ship s = readfrom("Hornet 32 24 -150 3e38 120 80 6 4 1 0 3 -2\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(s.agility, -150);
    EXPECT_EQ(s.speed, 3e38f);
    EXPECT_EQ(s.maxarmor, 120);
    EXPECT_EQ(s.unlock, -2);
}

} // namespace
