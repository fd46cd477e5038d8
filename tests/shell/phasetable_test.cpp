// The phase table: every phase has its logic, drawing and tune in one row,
// and the frame runs each phase's tune rule and, after the logic, the music
// rule of a hand-over.

#include "audio/chiptune.h"
#include "shell/core/globals.h"
#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/loop/phasetable.h"
#include "tests/shell/screenfixture.h"
#include "tests/shell/textfixture.h"
#include "tests/support/tempdir.h"
#include "world/keyslots.h"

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

// Each screen plays a tune of its own, a score the game ships: the first
// frame after a hand-over that stopped the music loads it, looping, and the
// music stream then starts it; while it plays, later frames keep it.  The
// phases of a mission have none of their own: they choose their music.
TEST(PhaseTable, EveryScreenFindingTheMusicStoppedLoadsAShippedTuneOfItsOwn) {
    ScopedChdir root(QV_SOURCE_DIR); // where the game's data/ is
    source = testmusicsource();
    for (int phase : allphases) {
        const char* tune = phasetune(phase);
        if (!tune) {
            EXPECT_TRUE(phase == phasegameplay || phase == phasemissionclear ||
                        phase == phasemissionfailed)
                << "phase " << phase << " plays no tune";
            continue;
        }
        gamephase = phase;
        alSourcePlay(source);
        alSourceStop(source);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        runphaselogic();
        const std::string complaints =
            testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
        ASSERT_NE(music, nullptr) << "phase " << phase;
        EXPECT_EQ(std::string(music->path), tune) << "phase " << phase;
        EXPECT_TRUE(music->hasData()) << "phase " << phase << ": no score at " << tune;
        EXPECT_EQ(complaints, "") << "phase " << phase;
        EXPECT_TRUE(music->loop) << "phase " << phase;
        EXPECT_EQ(sourcestate(source), AL_INITIAL) << "phase " << phase;

        chiptune* const kept = music;
        alSourcePlay(source);
        runphaselogic();
        EXPECT_EQ(music, kept) << "phase " << phase;
        EXPECT_EQ(gamephase, phase) << "no key, no hand-over";
        delete music;
        music = nullptr;
    }
    gamephase = phasetitle;
}

// The phase a test screen's logic moves to.
int nextphase = phasetitle;

// A screen of phase `from` whose one frame of logic does what `logic` does,
// run as the frame runs the current phase.  The row plays its phase's tune.
void runscreen(int from, void (*logic)()) {
    const phaserow screen{from, phasetune(from), logic, [] {}};
    gamephase = from;
    runphaserow(screen);
}

// The music goes on exactly while the next screen plays the same tune,
// whatever screen hands over.
TEST(PhaseTable, AHandOverStopsTheMusicOnlyForAPhaseWithAnotherTune) {
    struct Case {
        const char* what;
        int from, to;
        bool stops;
    };
    const Case cases[] = {
        {"mission list to briefing", phasemissionmenu, phasemconfirm, false},
        {"briefing back to the list", phasemconfirm, phasemissionmenu, false},
        {"hangar to upgrade", phasehangar, phaseupgrade, false},
        {"upgrade to gun choice", phaseupgrade, phasegunup, false},
        {"gun choice back to upgrade", phasegunup, phaseupgrade, false},
        {"shop to checkout", phaseshop, phasecheckout, false},
        {"checkout back to the shop", phasecheckout, phaseshop, false},
        {"save list of player 1 to itself", phasesavep1, phasesavep1, false},
        {"title to the first shop", phasetitle, phaseshop, true},
        {"main menu to the mission list", phasemainmenu, phasemissionmenu, true},
        {"main menu to the shop", phasemainmenu, phaseshop, true},
        {"mission list to the main menu", phasemissionmenu, phasemainmenu, true},
        {"shop to the main menu", phaseshop, phasemainmenu, true},
        {"checkout to the main menu", phasecheckout, phasemainmenu, true},
        {"load list to the corrupt-save screen", phaseloadp1, phasecorruptsave, true},
        {"briefing to the mission in flight", phasemconfirm, phasegameplay, true},
        {"end of a mission to the main menu", phasemissionclear, phasemainmenu, true},
    };
    source = testmusicsource();
    for (const Case& c : cases) {
        alSourcePlay(source);
        nextphase = c.to;
        runscreen(c.from, [] { handover(gamephase, nextphase, keys, selindex); });
        EXPECT_EQ(gamephase, c.to) << c.what;
        EXPECT_EQ(sourcestate(source) == AL_STOPPED, c.stops) << c.what;
        EXPECT_EQ(sourcestate(source) == AL_PLAYING, !c.stops) << c.what;
        EXPECT_EQ(music, nullptr) << c.what << ": the tune was playing, so it was kept";
    }
    gamephase = phasetitle;
}

// A screen may set the phase itself, without the screen kit: the music is
// stopped all the same, so the next screen plays its own tune and not the
// one of the screen it came from.
TEST(PhaseTable, AScreenThatSetsThePhaseItselfHasTheMusicStoppedByTheFrame) {
    source = testmusicsource();
    alSourcePlay(source);
    runscreen(phasemainmenu, [] { gamephase = phaseshop; });
    ASSERT_EQ(gamephase, phaseshop);
    EXPECT_EQ(sourcestate(source), AL_STOPPED) << "the main menu's tune plays on in the shop";

    testing::internal::CaptureStderr(); // no tune files where the tests run
    runphaselogic();
    testing::internal::GetCapturedStderr();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(std::string(music->path), "data/chiptunes/shop/");
    EXPECT_EQ(sourcestate(source), AL_INITIAL) << "the music stream starts the shop's tune";
    delete music;
    music = nullptr;

    // Between screens of one tune the music goes on, set as the phase may be.
    alSourcePlay(source);
    runscreen(phaseshop, [] { gamephase = phasecheckout; });
    EXPECT_EQ(sourcestate(source), AL_PLAYING);
    EXPECT_EQ(music, nullptr);
    gamephase = phasetitle;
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
