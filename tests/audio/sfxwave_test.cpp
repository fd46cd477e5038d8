// Sound effects against OpenAL Soft's wave-file writer: effects overlap, each
// is heard exactly as rendered, and finished ones are released oldest first.

#include "audio/soundeffects.h"
#include "tests/audio/scorefixture.h"
#include "tests/audio/wavewriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

ALint stateof(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

} // namespace

TEST(SfxWave, EffectsOverlapAndAreReleasedOldestFirst) {
    TempDir dir;
    // Effect 0, half a second, on the left only; effect 1, a tenth of a
    // second, on the right only, so each side shows one effect.
    writescore(dir, "data/sfx/0", {0}, {"p. l22050 o4a1"});
    writescore(dir, "data/sfx/1", {1}, {"p.99999 l4410 o5a1"});
    const std::string wav = dir.file("out.wav");
    ScopedChdir here(dir.path());

    // Child's result: 0, or the number of the check that failed.
    int result = withwavedevice(dir.path(), wav, [] {
        std::vector<short*> data;
        std::vector<unsigned> size;
        loadsfx(data, size);
        if (data.size() != 2) return 1;
        std::list<unsigned> sources;
        std::list<int> reqs = {0, 1};
        dosfx(sources, data, size, reqs);
        if (sources.size() != 2 || !reqs.empty()) return 2;
        const ALuint longone = sources.front(), shortone = sources.back();
        bool heldback = false, secondstarted = false;
        auto begin = std::chrono::steady_clock::now();
        while (!sources.empty()) {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - begin)
                          .count();
            if (ms > 3000) return 3;
            // The short effect again, while the long one still plays.
            if (!secondstarted && ms > 250) {
                reqs.push_back(1);
                secondstarted = true;
            }
            dosfx(sources, data, size, reqs);
            if (stateof(shortone) == AL_STOPPED && stateof(longone) == AL_PLAYING) {
                // Finished, but behind an older effect that still plays.
                if (!alIsSource(shortone) || sources.size() < 2) return 4;
                heldback = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        if (!heldback) return 5;
        for (short* p : data) delete[] p;
        return 0;
    });
    ASSERT_EQ(result, 0);

    std::vector<short> rec = readwavsamples(wav);
    chiptune e0("data/sfx/0/", false), e1("data/sfx/1/", false);
    std::vector<short> pcm0(2 * 22050), pcm1(2 * 4410);
    ASSERT_EQ(e0.parse16(pcm0.data(), int(pcm0.size()), 8.0f), int(pcm0.size()));
    ASSERT_EQ(e1.parse16(pcm1.data(), int(pcm1.size()), 8.0f), int(pcm1.size()));
    std::vector<int> left = side(rec, 0), right = side(rec, 1);
    std::vector<int> left0 = side(pcm0, 0), right1 = side(pcm1, 1);
    for (int v : side(pcm0, 1)) ASSERT_EQ(v, 0);
    for (int v : side(pcm1, 0)) ASSERT_EQ(v, 0);

    // Effect 0 once on the left.
    std::vector<short> leftsamples(left.begin(), left.end());
    long start0 = firstsound(leftsamples, 0, 1);
    ASSERT_GE(start0, 0);
    ASSERT_GE(left.size(), start0 + left0.size());
    for (size_t i = 0; i < left0.size(); i++) ASSERT_EQ(left[start0 + i], left0[i]) << i;
    EXPECT_EQ(firstsound(leftsamples, start0 + left0.size(), 1), -1);

    // Effect 1 twice on the right, both times while effect 0 plays.
    std::vector<short> rightsamples(right.begin(), right.end());
    long from = 0;
    for (int copy = 0; copy < 2; copy++) {
        SCOPED_TRACE(copy);
        long start1 = firstsound(rightsamples, from, 1);
        ASSERT_GE(start1, 0);
        ASSERT_GE(right.size(), start1 + right1.size());
        for (size_t i = 0; i < right1.size(); i++) ASSERT_EQ(right[start1 + i], right1[i]) << i;
        EXPECT_GE(start1, start0 - 441);
        EXPECT_LT(start1 + long(right1.size()), start0 + long(left0.size()));
        from = start1 + long(right1.size());
    }
    EXPECT_EQ(firstsound(rightsamples, from, 1), -1);
}
