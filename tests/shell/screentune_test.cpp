// The screen music rule against a real OpenAL source (null output): a stopped
// source brings the screen's own tune, a playing or initial one keeps the
// current tune.

#include "audio/chiptune.h"
#include "audio/musicstream.h"
#include "shell/core/screentune.h"
#include "tests/audio/aldevice.h"
#include "tests/audio/scorefixture.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(ScreenTune, StoppedSourceTakesTheScreensTuneAndIsLeftInitial) {
    OpenALDevice device;
    ASSERT_TRUE(device.ok());
    TempDir dir;
    const std::string menu = writescore(dir, "menu", {0}, {"w(100) c1"});
    const std::string shop = writescore(dir, "shop", {1}, {"w(100) e1"});

    ALuint source = initialsource();
    chiptune* music = new chiptune(menu.c_str(), true);
    chiptune* const first = music;

    // Initial: the tune just created stays, and the stream starts it.
    screentune(music, source, shop.c_str());
    EXPECT_EQ(music, first);
    domusic(source, music, 8.0f);
    ASSERT_EQ(sourcestate(source), AL_PLAYING);

    // Playing: a screen sharing the tune leaves it alone.
    screentune(music, source, shop.c_str());
    EXPECT_EQ(music, first);
    EXPECT_EQ(sourcestate(source), AL_PLAYING);

    // A hand-over to a screen with another tune stops the source; the next
    // screen's first frame replaces the tune and leaves the source initial.
    stopmusic(source);
    EXPECT_EQ(sourcestate(source), AL_STOPPED);
    screentune(music, source, shop.c_str());
    EXPECT_STREQ(music->path, shop.c_str());
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(sourcestate(source), AL_INITIAL);

    domusic(source, music, 8.0f);
    EXPECT_EQ(sourcestate(source), AL_PLAYING);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    delete music;
    alDeleteSources(1, &source);
}

// A screen may hand over in the very frame in which it chose its tune, while
// the source still waits initial for the stream to start it: the stop holds
// all the same, so the next screen starts its own tune and the one chosen
// is never heard.
TEST(ScreenTune, AStopInTheFrameThatChoseTheTuneStillStopsTheSource) {
    OpenALDevice device;
    ASSERT_TRUE(device.ok());
    TempDir dir;
    const std::string menu = writescore(dir, "menu", {0}, {"w(100) c1"});
    const std::string shop = writescore(dir, "shop", {1}, {"w(100) e1"});
    ALuint source = initialsource();
    chiptune* music = new chiptune(menu.c_str(), true);
    domusic(source, music, 8.0f);
    stopmusic(source);

    screentune(music, source, shop.c_str());
    ASSERT_EQ(sourcestate(source), AL_INITIAL);
    stopmusic(source);
    EXPECT_EQ(sourcestate(source), AL_STOPPED);
    domusic(source, music, 8.0f);
    EXPECT_EQ(sourcestate(source), AL_STOPPED) << "the stream started the tune of the screen left";

    screentune(music, source, menu.c_str());
    EXPECT_STREQ(music->path, menu.c_str());
    domusic(source, music, 8.0f);
    EXPECT_EQ(sourcestate(source), AL_PLAYING);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    delete music;
    alDeleteSources(1, &source);
}

// Music that renders slower than it plays runs dry again and again.  Each
// frame, as the frame loop does, the screen's rule and then the stream run:
// every call returns, and after each dry spell the screen's tune starts again
// from its top on a playing source.
TEST(ScreenTune, MusicThatRunsDryRestartsFromTheScreensTune) {
    OpenALDevice device;
    ASSERT_TRUE(device.ok());
    TempDir dir;
    const std::string slow = writeslowscore(dir, "slow");
    ALuint source = initialsource();
    chiptune* music = new chiptune(slow.c_str(), true);

    Watchdog dog("a frame of music that renders slower than it plays", 300);
    int restarts = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (restarts < 2 && std::chrono::steady_clock::now() < until) {
        // A new tune may take the old one's address: its note time tells.
        const std::uint32_t before = music->specs[0].notetime;
        screentune(music, source, slow.c_str());
        domusic(source, music, 8.0f);
        if (music->specs[0].notetime < before) {
            restarts++;
            EXPECT_STREQ(music->path, slow.c_str());
            EXPECT_EQ(sourcestate(source), AL_PLAYING);
            EXPECT_EQ(sourceint(source, AL_BUFFERS_QUEUED), musicqueuedblocks);
            // Two blocks of the new tune from its first frame.
            EXPECT_EQ(music->specs[0].notetime,
                      std::uint32_t(musicqueuedblocks * musicblocksamples / 2));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(restarts, 2) << "the music never ran dry, or never came back";
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    delete music;
    alDeleteSources(1, &source);
}

TEST(ScreenTune, AMissingTuneDirectoryGivesAnEmptyTuneAndTheScreenGoesOn) {
    OpenALDevice device;
    ASSERT_TRUE(device.ok());
    TempDir dir;
    ALuint source = initialsource();
    chiptune* music = nullptr;
    alSourcePlay(source);
    stopmusic(source);
    testing::internal::CaptureStderr();
    screentune(music, source, dir.file("nothing/").c_str());
    testing::internal::GetCapturedStderr();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->hasData());
    domusic(source, music, 8.0f); // streams silence
    EXPECT_EQ(sourcestate(source), AL_PLAYING);
    delete music;
    alDeleteSources(1, &source);
}

} // namespace
