// A level scheduled from a catalogue read from ship files, as the game reads
// it at start-up: the schedule carries the files' stats and behaviour codes,
// and the bounty prices them.

#include "tests/support/levelfiles.h"
#include "world/level.h"

#include "tests/support/glcontext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

std::vector<ship> readcatalogue(const TempDir& dir, const std::vector<std::string>& files) {
    std::vector<gun> guns{gun(false)};
    std::vector<ship> catalogue;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = "data/ships/" + std::to_string(i) + "/config.txt";
        dir.write(path, files[i]);
        std::FILE* f = std::fopen(path.c_str(), "r");
        EXPECT_NE(f, nullptr);
        if (!f) break;
        testing::internal::CaptureStdout(); // the ships have no images
        catalogue.emplace_back(f, int(i), guns);
        testing::internal::GetCapturedStdout();
        std::fclose(f);
    }
    return catalogue;
}

TEST(LevelFromShipFiles, ScheduleAndBountyComeFromTheFiles) {
    ensureglcontext();
    TempDir dir;
    ScopedChdir cwd(dir.path());
    // Both models have agility, speed, armour and shield 100, 10 slots and
    // no guns: 5527 at 32 by 32, 4991 at 64 by 64.
    const std::vector<ship> catalogue =
        readcatalogue(dir, {"Scout 32 32 100 100 100 100 0 10 0 0 3 0\n",
                            "Brute 64 64 100 100 100 100 0 10 0 0 9 0\n"});
    ASSERT_EQ(catalogue.size(), 2u);
    writelevel(dir, 0,
               "Files\nB\n0 0 0 t 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nlayer1 layer2 layer3\nenemies\n"
               "e 1 100 1\n"
               "f 1 320 1 0 2\n");
    Level level(0, &catalogue);
    ASSERT_EQ(level.schedule.size(), 3u);
    const ship& brute = level.schedule.front();
    EXPECT_STREQ(brute.name, "Brute");
    EXPECT_EQ(brute.w, 64.0f);
    EXPECT_EQ(brute.ai, 9);
    EXPECT_EQ(brute.id, 1);
    EXPECT_EQ(brute.x, 100.0f);
    for (const ship& s : level.schedule) {
        if (&s == &brute) continue;
        EXPECT_STREQ(s.name, "Scout");
        EXPECT_EQ(s.ai, 3);
        EXPECT_EQ(s.maxarmor, 100);
        EXPECT_EQ(s.armor, 100.0f);
        EXPECT_EQ(s.y, 470.0f);
    }
    EXPECT_EQ(level.bounty, (4991 + 2 * 5527) / 10);
}

} // namespace
