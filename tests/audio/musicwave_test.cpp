// The music stream against OpenAL Soft's wave-file writer: what is heard is
// the rendered tune, and a change of tune starts the new one from its top.

#include "audio/musicstream.h"
#include "tests/audio/scorefixture.h"
#include "tests/audio/wavewriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Calls domusic every few milliseconds for `ms`, as the frame loop does.
void stream(unsigned int& source, chiptune* tune, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        domusic(source, tune, 8.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
}

// Offset at which `want` (its first `len` samples) occurs in `pcm` at or after
// `from`, or -1.
long find(const std::vector<short>& pcm, const std::vector<short>& want, size_t from, size_t len) {
    for (size_t at = from; at + len <= pcm.size(); at += 2) {
        size_t i = 0;
        while (i < len && pcm[at + i] == want[i]) i++;
        if (i == len) return long(at);
    }
    return -1;
}

} // namespace

TEST(MusicWave, RecordedStreamIsTheRenderedTuneAndRestartsOnAChange) {
    TempDir dir;
    const std::string first =
        writescore(dir, "first", {0, 3}, {"l2000 o4a5 c5 e5 g5", "p.2 o3g100"});
    const std::string second = writescore(dir, "second", {1}, {"p.7 o5c100"});
    const std::string wav = dir.file("out.wav");

    int result = withwavedevice(dir.path(), wav, [&] {
        unsigned int source = 0;
        alGenSources(1, &source);
        alSourceRewind(source);
        chiptune* music = new chiptune(first.c_str(), true);
        stream(source, music, 1300);
        // The shell's hand-over to another screen's tune.
        alSourceStop(source);
        delete music;
        music = new chiptune(second.c_str(), true);
        alSourcePlay(source);
        alSourceRewind(source);
        stream(source, music, 900);
        alSourceStop(source);
        delete music;
        return 0;
    });
    ASSERT_EQ(result, 0);
    std::vector<short> rec = readwavsamples(wav);
    ASSERT_GT(rec.size(), 2u * 44100u);

    std::vector<short> firstpcm(2 * 44100 * 2), secondpcm(2 * 44100);
    chiptune a(first.c_str(), true), b(second.c_str(), true);
    a.parse16(firstpcm.data(), int(firstpcm.size()), 8.0f);
    b.parse16(secondpcm.data(), int(secondpcm.size()), 8.0f);

    // The writer records silence until the source starts.
    long start = firstsound(rec, 0, 1);
    ASSERT_GE(start, 0);
    start -= start % 2;
    // At least a second of the first tune, sample for sample.
    const size_t second1 = 2 * 44100;
    ASSERT_GE(rec.size(), size_t(start) + second1);
    for (size_t i = 0; i < second1; i++)
        ASSERT_EQ(rec[start + i], firstpcm[i]) << "sample " << i << " of the first tune";

    // The second tune from its very first frame, for at least half a second.
    long restart = find(rec, secondpcm, start + second1, 4000);
    ASSERT_GE(restart, 0) << "the second tune never started from its top";
    const size_t half = 44100;
    ASSERT_GE(rec.size(), size_t(restart) + half);
    for (size_t i = 0; i < half; i++)
        ASSERT_EQ(rec[restart + i], secondpcm[i]) << "sample " << i << " of the second tune";
}
