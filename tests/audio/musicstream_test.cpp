// The music stream on OpenAL Soft's null output: starting, topping up,
// stopping, and the replaced source's leftovers.

#include "audio/musicstream.h"
#include "tests/audio/aldevice.h"
#include "tests/audio/scorefixture.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

constexpr std::uint32_t blockframes = musicblocksamples / 2;
// How long a test waits for the null output to play a block: a block lasts a
// fraction of a second, but a loaded machine may leave the mixer's thread
// waiting for a processor far longer.
constexpr auto blockplayed = 5s;

struct MusicStream : testing::Test {
    OpenALDevice device;
    TempDir dir;
    std::unique_ptr<chiptune> tune;
    // One long note, so the note time counts the frames rendered.
    void SetUp() override {
        ASSERT_TRUE(device.ok());
        std::string path = writescore(dir, "title", {0}, {"o4a100"});
        tune.reset(new chiptune(path.c_str(), true));
    }
    std::uint32_t rendered() const { return tune->specs[0].notetime; }
};

} // namespace

TEST_F(MusicStream, InitialSourceIsReplacedAndStartsWithTwoBlocks) {
    ALuint source = initialsource();
    CaptureStdout();
    domusic(source, tune.get(), 8.0f);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_TRUE(alIsSource(source));
    EXPECT_EQ(sourcestate(source), AL_PLAYING);
    EXPECT_EQ(sourceint(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(rendered(), 2 * blockframes);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(MusicStream, NothingHappensWithoutProcessedBlocksOrAtLevelZero) {
    ALuint source = initialsource();
    ALuint before = source;
    domusic(source, tune.get(), 0.0f);
    EXPECT_EQ(source, before);
    EXPECT_EQ(sourcestate(source), AL_INITIAL);
    EXPECT_EQ(rendered(), 0u);

    domusic(source, tune.get(), 8.0f);
    domusic(source, tune.get(), 8.0f);
    EXPECT_EQ(rendered(), 2 * blockframes);
    // A played block is not replaced at level 0.
    ASSERT_TRUE(waitfor([&] { return sourceint(source, AL_BUFFERS_PROCESSED) > 0; }, blockplayed));
    domusic(source, tune.get(), 0.0f);
    EXPECT_EQ(rendered(), 2 * blockframes);
    EXPECT_EQ(sourceint(source, AL_BUFFERS_QUEUED), 2);
}

TEST_F(MusicStream, PlayedBlocksAreReplacedByTheNextQuarterSecond) {
    ALuint source = initialsource();
    domusic(source, tune.get(), 8.0f);
    ASSERT_TRUE(waitfor([&] { return sourceint(source, AL_BUFFERS_PROCESSED) > 0; }, blockplayed));
    CaptureStdout();
    domusic(source, tune.get(), 8.0f);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_GE(rendered(), 3 * blockframes);
    EXPECT_EQ(sourceint(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(sourceint(source, AL_BUFFERS_PROCESSED), 0);
    EXPECT_EQ(sourcestate(source), AL_PLAYING);
}

// Steady play: a block for every block played, no more and no fewer.  The
// test pauses the source to read the played count without a race (a paused
// source is topped up like a playing one); a round in which the source ran
// dry before the pause (a stall of the test itself) must render nothing, and
// the source is then restarted.
TEST_F(MusicStream, EachPlayedBlockIsReplacedByExactlyOne) {
    ALuint source = initialsource();
    domusic(source, tune.get(), 8.0f);
    int steady = 0;
    for (int round = 0; round < 40 && steady < 6; round++) {
        ASSERT_TRUE(
            waitfor([&] { return sourceint(source, AL_BUFFERS_PROCESSED) > 0; }, blockplayed));
        alSourcePause(source);
        const bool paused = sourcestate(source) == AL_PAUSED;
        const ALint played = sourceint(source, AL_BUFFERS_PROCESSED);
        const std::uint32_t before = rendered();
        domusic(source, tune.get(), 8.0f);
        if (!paused) {
            EXPECT_EQ(rendered(), before) << "a stopped source was topped up";
            alSourceRewind(source);
            domusic(source, tune.get(), 8.0f);
            continue;
        }
        steady++;
        EXPECT_EQ(rendered() - before, std::uint32_t(played) * blockframes) << "round " << round;
        EXPECT_EQ(sourceint(source, AL_BUFFERS_QUEUED), musicqueuedblocks);
        EXPECT_EQ(sourceint(source, AL_BUFFERS_PROCESSED), 0);
        alSourcePlay(source);
    }
    EXPECT_EQ(steady, 6);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// A source that runs out of queued audio while a block is rendered is stopped
// by OpenAL and then counts every queued block as played.  The refill must
// still return, having rendered the one block, and leave the source stopped
// for the shell to restart.  The refill is started when little of the queue
// is left, with a tune that renders slower than it plays.  A round in which
// the test itself stalled until the queue ran out before the refill began is
// played again.
TEST_F(MusicStream, ARefillDuringWhichTheSourceRunsDryReturns) {
    ALuint source = 0;
    std::string output;
    for (int round = 0; round < 10; round++) {
        tune.reset(new chiptune(writeslowscore(dir, "slow").c_str(), true));
        source = initialsource();
        domusic(source, tune.get(), 8.0f);
        ASSERT_EQ(sourcestate(source), AL_PLAYING);
        ASSERT_EQ(rendered(), 2 * blockframes);
        // The offset counts from the start of the queue, played blocks
        // included.
        ASSERT_TRUE(waitfor(
            [&] {
                return sourceint(source, AL_SAMPLE_OFFSET) >= ALint(blockframes * 7 / 4) ||
                       sourcestate(source) != AL_PLAYING;
            },
            5s));
        CaptureStdout();
        {
            Watchdog dog("a refill during which the music source ran dry", 120);
            domusic(source, tune.get(), 8.0f);
        }
        output = GetCapturedStdout();
        if (rendered() > 2 * blockframes) break;
        alDeleteSources(1, &source);
    }
    EXPECT_EQ(output, "");
    EXPECT_EQ(sourcestate(source), AL_STOPPED);
    EXPECT_EQ(rendered(), 3 * blockframes);

    // Stopped: nothing more until the shell rewinds it for a tune.
    domusic(source, tune.get(), 8.0f);
    EXPECT_EQ(rendered(), 3 * blockframes);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(MusicStream, StoppedSourceWaitsForTheShell) {
    ALuint source = initialsource();
    domusic(source, tune.get(), 8.0f);
    alSourceStop(source);
    domusic(source, tune.get(), 8.0f);
    EXPECT_EQ(sourcestate(source), AL_STOPPED);
    EXPECT_EQ(rendered(), 2 * blockframes);

    // The shell's hand-over: a new tune, then play and rewind at once.
    std::string path = writescore(dir, "next", {1}, {"o5a100"});
    tune.reset(new chiptune(path.c_str(), true));
    alSourcePlay(source);
    alSourceRewind(source);
    domusic(source, tune.get(), 8.0f);
    EXPECT_EQ(sourcestate(source), AL_PLAYING);
    EXPECT_EQ(sourceint(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(rendered(), 2 * blockframes);
}

TEST_F(MusicStream, ReplacedSourceTakesItsQueuedBuffersWithIt) {
    ALuint source = initialsource();
    // Blocks of an odd size, to tell them from the new tune's: OpenAL hands
    // the names of deleted buffers out again.
    std::vector<short> silence(1000, 0);
    ALuint old[2];
    alGenBuffers(2, old);
    for (ALuint b : old) alBufferData(b, AL_FORMAT_STEREO16, silence.data(), 2000, 44100);
    alSourceQueueBuffers(source, 2, old);
    alSourcePlay(source);
    alSourceRewind(source);
    ASSERT_EQ(sourcestate(source), AL_INITIAL);
    ASSERT_EQ(alGetError(), AL_NO_ERROR);

    CaptureStdout();
    domusic(source, tune.get(), 8.0f);
    EXPECT_EQ(GetCapturedStdout(), "");
    for (ALuint b : old) {
        ALint size = 0;
        if (alIsBuffer(b)) alGetBufferi(b, AL_SIZE, &size);
        EXPECT_NE(size, 2000) << "buffer " << b << " outlived its source";
    }
    EXPECT_EQ(sourcestate(source), AL_PLAYING);
    EXPECT_EQ(sourceint(source, AL_BUFFERS_QUEUED), 2);
    ALfloat gain = 0;
    alGetSourcef(source, AL_GAIN, &gain);
    EXPECT_EQ(gain, 1.0f);
}

// An error left pending by someone else is reported as an ordinary error; it
// must not pass for a failed buffer creation, which would end the program.
TEST_F(MusicStream, StaleErrorDoesNotEndTheProgram) {
    ALuint source = initialsource();
    alSourcef(source + 1000, AL_GAIN, 1.0f);
    CaptureStdout();
    domusic(source, tune.get(), 8.0f);
    EXPECT_EQ(GetCapturedStdout(), "Error when leaving AL queue init.\n");
    EXPECT_EQ(sourcestate(source), AL_PLAYING);
    EXPECT_EQ(sourceint(source, AL_BUFFERS_QUEUED), 2);

    ASSERT_TRUE(waitfor([&] { return sourceint(source, AL_BUFFERS_PROCESSED) > 0; }, blockplayed));
    alSourcef(source + 1000, AL_GAIN, 1.0f);
    CaptureStdout();
    domusic(source, tune.get(), 8.0f);
    EXPECT_EQ(GetCapturedStdout(), "Error when leaving AL queue update.\n");
    EXPECT_EQ(sourceint(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(MusicStream, EmptyTuneStreamsSilenceQuietly) {
    testing::internal::CaptureStderr();
    chiptune empty((dir.path() + "/missing/").c_str(), true);
    testing::internal::GetCapturedStderr();
    ALuint source = initialsource();
    CaptureStdout();
    domusic(source, &empty, 8.0f);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(sourcestate(source), AL_PLAYING);
    EXPECT_EQ(sourceint(source, AL_BUFFERS_QUEUED), 2);
}
