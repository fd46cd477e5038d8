// The music stream on OpenAL Soft's null output: starting, topping up,
// stopping, and the replaced source's leftovers.

#include "audio/musicstream.h"
#include "tests/audio/aldevice.h"
#include "tests/audio/scorefixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

constexpr std::uint32_t blockframes = musicblocksamples / 2;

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
    ASSERT_TRUE(waitfor([&] { return sourceint(source, AL_BUFFERS_PROCESSED) > 0; }, 2s));
    domusic(source, tune.get(), 0.0f);
    EXPECT_EQ(rendered(), 2 * blockframes);
    EXPECT_EQ(sourceint(source, AL_BUFFERS_QUEUED), 2);
}

TEST_F(MusicStream, PlayedBlocksAreReplacedByTheNextQuarterSecond) {
    ALuint source = initialsource();
    domusic(source, tune.get(), 8.0f);
    ASSERT_TRUE(waitfor([&] { return sourceint(source, AL_BUFFERS_PROCESSED) > 0; }, 2s));
    CaptureStdout();
    domusic(source, tune.get(), 8.0f);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_GE(rendered(), 3 * blockframes);
    EXPECT_EQ(sourceint(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(sourceint(source, AL_BUFFERS_PROCESSED), 0);
    EXPECT_EQ(sourcestate(source), AL_PLAYING);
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

    ASSERT_TRUE(waitfor([&] { return sourceint(source, AL_BUFFERS_PROCESSED) > 0; }, 2s));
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
