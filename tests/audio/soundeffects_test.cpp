// Sound effects: rendering the effect store and playing requests on OpenAL
// Soft's null output.

#include "audio/soundeffects.h"
#include "audio/chiptune.h"
#include "tests/audio/aldevice.h"
#include "tests/audio/scorefixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace std::chrono_literals;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

// The effect store as the shell holds it, freed at the end of the test.
struct Store {
    std::vector<short*> data;
    std::vector<unsigned> size;
    ~Store() {
        for (short* p : data) delete[] p;
    }
    std::vector<short> pcm(int id) const { return {data[id], data[id] + size[id]}; }
};

// Writes effect directories data/sfx/<id>/ with one pulse channel each.
void writeeffects(const TempDir& dir, const std::vector<std::string>& channels) {
    for (size_t i = 0; i < channels.size(); i++)
        writescore(dir, "data/sfx/" + std::to_string(i), {0}, {channels[i]});
}

size_t countof(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

} // namespace

TEST(SoundEffects, LoadsUntilTheFirstMissingDirectory) {
    TempDir dir;
    std::vector<std::string> effects;
    for (int i = 0; i < 8; i++) effects.push_back("l1000 o" + std::to_string(i % 7) + "c1");
    writeeffects(dir, effects);
    ScopedChdir here(dir.path());
    Store store;
    store.size.push_back(5); // emptied first
    CaptureStderr();
    loadsfx(store.data, store.size);
    std::string err = GetCapturedStderr();
    EXPECT_EQ(countof(err, "ERROR- Failed to find file "), 1u);
    EXPECT_EQ(err, "ERROR- Failed to find file data/sfx/8//channels.txt\n");
    ASSERT_EQ(store.data.size(), 8u);
    ASSERT_EQ(store.size.size(), 8u);
    for (int i = 0; i < 8; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.size[i], 2000u);
        chiptune again(("data/sfx/" + std::to_string(i) + "/").c_str(), false);
        std::vector<short> expected = render(again, 2000, 8.0f);
        EXPECT_EQ(store.pcm(i), expected);
    }
}

TEST(SoundEffects, GapEndsTheList) {
    TempDir dir;
    writeeffects(dir, {"a1", "a1", "a1", "a1", "a1"});
    std::filesystem::remove_all(dir.file("data/sfx/3"));
    ScopedChdir here(dir.path());
    Store store;
    CaptureStderr();
    loadsfx(store.data, store.size);
    GetCapturedStderr();
    EXPECT_EQ(store.data.size(), 3u);
}

TEST(SoundEffects, EffectLengthIncludesTheFrameThatFindsTheFileEnd) {
    const struct {
        const char* text;
        unsigned samples;
    } cases[] = {{"r1", 88200}, {"r1\n", 88202}, {"l22050 a1", 44100}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        writeeffects(dir, {c.text});
        ScopedChdir here(dir.path());
        Store store;
        CaptureStderr();
        loadsfx(store.data, store.size);
        GetCapturedStderr();
        ASSERT_EQ(store.size.size(), 1u);
        EXPECT_EQ(store.size[0], c.samples);
        ASSERT_NE(store.data[0], nullptr);
    }
}

namespace {

struct Effects : testing::Test {
    OpenALDevice device;
    TempDir dir;
    Store store;
    std::list<unsigned> sources;
    std::list<int> reqs;
    // Effect 0 lasts 0.4 s, effect 1 0.05 s, effect 2 5 s: longer than any
    // test that uses it, however loaded the machine.
    void SetUp() override {
        ASSERT_TRUE(device.ok());
        writeeffects(dir, {"l17640 o4a1", "l2205 o5a1", "l44100 o4a5"});
        ScopedChdir here(dir.path());
        CaptureStderr();
        loadsfx(store.data, store.size);
        GetCapturedStderr();
        ASSERT_EQ(store.data.size(), 3u);
    }
    bool stopped(ALuint source) { return sourcestate(source) == AL_STOPPED; }
};

} // namespace

// The long effect, so that both still play when they are looked at,
// however loaded the machine.
TEST_F(Effects, SameEffectTwiceInOneFramePlaysTwice) {
    reqs = {2, 2};
    CaptureStdout();
    dosfx(sources, store.data, store.size, reqs);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_TRUE(reqs.empty());
    ASSERT_EQ(sources.size(), 2u);
    for (ALuint s : sources) {
        EXPECT_EQ(sourcestate(s), AL_PLAYING);
        ALint buffer = sourceint(s, AL_BUFFER);
        ALint size = 0;
        alGetBufferi(ALuint(buffer), AL_SIZE, &size);
        EXPECT_EQ(size, int(store.size[2] * sizeof(short)));
    }
    EXPECT_NE(sources.front(), sources.back());
}

// The long effect outlasts the test however loaded the machine; the test
// stops it, as if it had played out.
TEST_F(Effects, ReleasedOldestFirst) {
    reqs = {2, 1};
    dosfx(sources, store.data, store.size, reqs);
    ASSERT_EQ(sources.size(), 2u);
    ALuint longone = sources.front(), shortone = sources.back();
    ALint longbuffer = sourceint(longone, AL_BUFFER), shortbuffer = sourceint(shortone, AL_BUFFER);
    ASSERT_TRUE(waitfor([&] { return stopped(shortone); }, 2s));
    ASSERT_FALSE(stopped(longone));
    // The short effect has finished but waits behind the long one.
    dosfx(sources, store.data, store.size, reqs);
    EXPECT_EQ(sources.size(), 2u);
    EXPECT_TRUE(alIsSource(shortone));

    alSourceStop(longone);
    CaptureStdout();
    dosfx(sources, store.data, store.size, reqs);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_TRUE(sources.empty());
    EXPECT_FALSE(alIsSource(longone));
    EXPECT_FALSE(alIsSource(shortone));
    EXPECT_FALSE(alIsBuffer(ALuint(longbuffer)));
    EXPECT_FALSE(alIsBuffer(ALuint(shortbuffer)));
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(Effects, UnknownIdsAreDropped) {
    reqs = {99, -1, int(store.data.size()), 0};
    CaptureStdout();
    dosfx(sources, store.data, store.size, reqs);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_TRUE(reqs.empty());
    EXPECT_EQ(sources.size(), 1u);
}

// The effects are long, so none ends by itself during the test; they are
// stopped by the test, as if they had played out.
TEST_F(Effects, EffectsInFlightAreCapped) {
    for (int i = 0; i < 70; i++) reqs.push_back(2);
    CaptureStdout();
    dosfx(sources, store.data, store.size, reqs);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_TRUE(reqs.empty());
    EXPECT_EQ(sources.size(), size_t(maxsfxinflight));
    reqs = {1};
    dosfx(sources, store.data, store.size, reqs);
    EXPECT_EQ(sources.size(), size_t(maxsfxinflight));
    for (ALuint s : sources) alSourceStop(s);
    dosfx(sources, store.data, store.size, reqs);
    EXPECT_TRUE(sources.empty());
    reqs = {1};
    dosfx(sources, store.data, store.size, reqs);
    EXPECT_EQ(sources.size(), 1u);
}
