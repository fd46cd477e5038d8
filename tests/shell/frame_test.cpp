// One frame of the real idle callback: pacing, the pause, the clock and what
// every frame starts from.

#include "shell/core/globals.h"
#include "shell/loop/frame.h"
#include "tests/support/glcontext.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

class Frame : public testing::Test {
  protected:
    void SetUp() override {
        ensureglcontext();
        gamephase = 999; // a phase without logic: only the clock runs
        paused = false;
        gametime = 0;
        g_fullscreen = false;
        g_windowSize[0] = 640;
        g_windowSize[1] = 480;
    }
    void TearDown() override { paused = false; }
};

TEST_F(Frame, AFrameLastsAtLeastNineMillisecondsAndAdvancesTheClock) {
    oldtime = glutGet(GLUT_ELAPSED_TIME);
    idle();
    EXPECT_GE(dt, 0.009);
    EXPECT_LE(dt, 1.0 / 30);
    EXPECT_DOUBLE_EQ(gametime, dt);
    EXPECT_DOUBLE_EQ(framerate, 1 / dt);
}

TEST_F(Frame, APausedFrameKeepsTheClockAndTheFirstFrameAfterAPauseIsClamped) {
    paused = true;
    const int before = glutGet(GLUT_ELAPSED_TIME);
    oldtime = before - 10000; // as if the pause had lasted ten seconds
    idle();
    EXPECT_EQ(gametime, 0);
    EXPECT_EQ(framerate, -1);
    EXPECT_EQ(oldtime, before - 10000) << "a paused frame does no timing";

    paused = false;
    idle();
    EXPECT_DOUBLE_EQ(dt, 1.0 / 30);
    EXPECT_DOUBLE_EQ(gametime, 1.0 / 30);
    EXPECT_GE(oldtime, before);
}

TEST_F(Frame, EveryFrameStartsAtFullMusicLevelWithNoPlayerInFlight) {
    for (bool pause : {false, true}) {
        paused = pause;
        musicvolume = 0;
        p1inplay = p2inplay = true;
        idle();
        EXPECT_EQ(musicvolume, 8) << pause;
        EXPECT_FALSE(p1inplay) << pause;
        EXPECT_FALSE(p2inplay) << pause;
    }
}

} // namespace
