// The phase table: every phase has its logic, drawing and tune in one row,
// and the frame runs each phase's tune rule.

#include "audio/chiptune.h"
#include "shell/globals.h"
#include "shell/phases.h"
#include "shell/phasetable.h"
#include "tests/shell/screenfixture.h"
#include "tests/shell/textfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

TEST(PhaseTable, EveryPhaseHasLogicAndDrawing) {
    for (int phase : allphases) {
        const phaserow* row = findphase(phase);
        ASSERT_NE(row, nullptr) << "phase " << phase << " has no row";
        EXPECT_NE(row->logic, nullptr) << "phase " << phase;
        EXPECT_NE(row->drawing, nullptr) << "phase " << phase;
    }
}

TEST(PhaseTable, RowsNameEachPhaseOnce) {
    const std::set<int> phases(std::begin(allphases), std::end(allphases));
    std::set<int> seen;
    for (const phaserow& row : phasetable) {
        EXPECT_TRUE(phases.count(row.phase)) << row.phase << " is no phase";
        EXPECT_TRUE(seen.insert(row.phase).second) << "phase " << row.phase << " twice";
    }
}

// Each screen's first frame after a hand-over that stopped the music loads
// that screen's tune, looping; the music stream then starts it.
TEST(PhaseTable, AScreenFindingTheMusicStoppedLoadsItsOwnTune) {
    struct Case {
        int phase;
        const char* tune;
    };
    const Case cases[] = {
        {phasetitle, "data/chiptunes/title/"},
        {phasemainmenu, "data/chiptunes/main_menu/"},
        {phasemissionmenu, "data/chiptunes/missions/"},
        {phasemconfirm, "data/chiptunes/missions/"},
        {phasehangar, "data/chiptunes/hangar/"},
        {phaseupgrade, "data/chiptunes/hangar/"},
        {phasegunup, "data/chiptunes/hangar/"},
        {phaseshop, "data/chiptunes/shop/"},
        {phasecheckout, "data/chiptunes/shop/"},
        {phasesavep1, "data/chiptunes/saveload/"},
        {phaseloadp1, "data/chiptunes/saveload/"},
        {phasecorruptsave, "data/chiptunes/save_game/"},
        {phasesavep2, "data/chiptunes/saveload/"},
        {phaseloadp2, "data/chiptunes/saveload/"},
    };
    source = testmusicsource();
    for (const Case& c : cases) {
        gamephase = c.phase;
        alSourcePlay(source);
        alSourceStop(source);
        testing::internal::CaptureStderr(); // no tune files where the tests run
        runphaselogic();
        testing::internal::GetCapturedStderr();
        ASSERT_NE(music, nullptr) << c.phase;
        EXPECT_EQ(std::string(music->path), c.tune) << "phase " << c.phase;
        EXPECT_TRUE(music->loop) << c.phase;
        EXPECT_EQ(sourcestate(source), AL_INITIAL) << c.phase;

        // While the tune plays, later frames keep it.
        chiptune* const kept = music;
        alSourcePlay(source);
        runphaselogic();
        EXPECT_EQ(music, kept) << c.phase;
        EXPECT_EQ(gamephase, c.phase) << "no key, no hand-over";
        delete music;
        music = nullptr;
    }
}

TEST(PhaseTable, AValueOutsideTheTableRunsAndDrawsNothing) {
    const std::array<unsigned, 257>& testfont = preparedrawing();
    (void)testfont;
    source = testmusicsource();
    for (int phase : {5, 999, -1}) {
        gamephase = phase;
        alSourcePlay(source);
        alSourceStop(source);
        runphaselogic();
        EXPECT_EQ(music, nullptr) << phase;
        EXPECT_EQ(sourcestate(source), AL_STOPPED) << phase;
        glClear(GL_COLOR_BUFFER_BIT);
        drawphase();
        for (float x : {100.0f, 320.0f, 600.0f})
            for (float y : {20.0f, 240.0f, 460.0f}) {
                const auto px = readplane(x, y);
                EXPECT_EQ(px[0] + px[1] + px[2], 0) << phase << " at " << x << ", " << y;
            }
        EXPECT_EQ(phasetune(phase), nullptr);
    }
}

} // namespace
