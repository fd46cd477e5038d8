// Frame pacing and the window snap with a clock the test controls.

#include "shell/loop/frameclock.h"

#include <gtest/gtest.h>

namespace {

// A millisecond clock that only moves when the game sleeps or the test says.
struct FakeClock {
    int ms = 0;
    int sleeps = 0;
    std::function<int()> now() {
        return [this] { return ms; };
    }
    std::function<void()> sleep() {
        return [this] {
            ++sleeps;
            ++ms;
        };
    }
};

TEST(MeasureFrame, ShortFrameSleepsUntilNineMilliseconds) {
    FakeClock clock;
    clock.ms = 1002; // 2 ms after the previous frame
    int oldtime = 1000;
    const double dt = measureframe(&oldtime, clock.now(), clock.sleep());
    EXPECT_EQ(clock.ms, 1009);
    EXPECT_EQ(clock.sleeps, 7);
    EXPECT_DOUBLE_EQ(dt, 0.009);
    EXPECT_EQ(oldtime, 1009);
}

TEST(MeasureFrame, FrameTimesAreClampedAndTheLostTimeDropped) {
    struct Case {
        int elapsed;
        double dt;
        int sleeps;
    } cases[] = {
        {9, 0.009, 0},        {16, 0.016, 0}, {33, 0.033, 0}, {34, 1.0 / 30, 0},
        {10000, 1.0 / 30, 0}, {0, 0.009, 9},  {8, 0.009, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        FakeClock clock;
        clock.ms = 5000 + c.elapsed;
        int oldtime = 5000;
        EXPECT_DOUBLE_EQ(measureframe(&oldtime, clock.now(), clock.sleep()), c.dt);
        EXPECT_EQ(clock.sleeps, c.sleeps);
        // The unclamped time is kept: what the clamp dropped is not made up later.
        EXPECT_EQ(oldtime, clock.ms);
    }
}

TEST(WindowSnap, FollowsTheHeightAndLeavesMultiplesAlone) {
    struct Case {
        int w, h;
        bool fullscreen;
        bool resize;
        int neww, newh;
    } cases[] = {
        {700, 500, false, true, 640, 480},  {1300, 1000, false, true, 1280, 960},
        {640, 300, false, true, 640, 480},  {640, 0, false, false, 0, 0},
        {700, 500, true, false, 0, 0},      {1280, 480, false, false, 0, 0},
        {640, 480, false, false, 0, 0},     {1920, 1440, false, false, 0, 0},
        {641, 960, false, true, 1280, 960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.fullscreen ? " full" : ""));
        int w = 0, h = 0;
        EXPECT_EQ(windowsnap(c.w, c.h, c.fullscreen, &w, &h), c.resize);
        if (c.resize) {
            EXPECT_EQ(w, c.neww);
            EXPECT_EQ(h, c.newh);
        }
    }
}

} // namespace
