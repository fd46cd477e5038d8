// Mission detection at start-up: counting the level directories, the cap of
// 20, gaps, the missions open from the start, and the failure without
// mission 0.

#include "shell/loop/loaders.h"
#include "tests/shell/loadersfixture.h"
#include "tests/support/levelfiles.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Missions {
    std::vector<bool> p1, p2, fresh;
    std::vector<float> p1rates, p2rates;

    int detect(bool unlimited) { return detectlevels(p1, p2, fresh, p1rates, p2rates, unlimited); }
};

// A mission file that holds its header only, which is all detection reads.
void writemission(const TempDir& dir, int n, int alwaysopen = 0) {
    testlevel l;
    l.name = "Mission " + std::to_string(n);
    l.alwaysopen = alwaysopen;
    l.unlocks = {n + 1};
    l.headeronly = true;
    writelevel(dir, n, l);
}

TEST(DetectLevels, CountsUpToTheFirstGapOrTwenty) {
    for (const capcase& c : capcases()) {
        TempDir dir;
        for (int n : c.present) writemission(dir, n);
        ScopedChdir cd(dir.path());
        Missions m;
        // Lists left from before are replaced, not extended.
        m.p1.assign(30, true);
        m.p1rates.assign(30, 0.5f);
        EXPECT_EQ(m.detect(c.unlimited), c.count);
        const size_t n = size_t(c.count);
        EXPECT_EQ(m.p1, std::vector<bool>(n, false));
        EXPECT_EQ(m.p2, std::vector<bool>(n, false));
        EXPECT_EQ(m.fresh, std::vector<bool>(n, true));
        EXPECT_EQ(m.p1rates, std::vector<float>(n, 0.0f));
        EXPECT_EQ(m.p2rates, std::vector<float>(n, 0.0f));
    }
}

TEST(DetectLevels, AlwaysOpenMissionsAreOpenToBothPlayersAndNew) {
    TempDir dir;
    writemission(dir, 0, 1);
    writemission(dir, 1, 0);
    writemission(dir, 2, 7);
    ScopedChdir cd(dir.path());
    Missions m;
    ASSERT_EQ(m.detect(false), 3);
    EXPECT_EQ(m.p1, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(m.p2, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(m.fresh, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(m.p1rates, (std::vector<float>{0, 0, 0}));
}

TEST(DetectLevelsDeath, MissingFirstMissionEndsTheGame) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    writemission(dir, 1, 1); // mission 1 alone does not help
    ScopedChdir cd(dir.path());
    Missions m;
    // The message goes to the standard output; send it where the check looks.
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            m.detect(false);
        },
        ::testing::ExitedWithCode(255), "^No level files found\\.  Game cannot proceed\\.\n$");
}

} // namespace
