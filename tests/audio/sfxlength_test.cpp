// How long a sound effect may last: a score whose notes run for hours (found
// by fuzzing the score reader) is cut, not rendered into all the memory there
// is at start-up.

#include "audio/soundeffects.h"
#include "tests/audio/scorefixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SoundEffectLength, AnEffectBeyondTheLongestIsCutThereWithAMessage) {
    constexpr unsigned longest = unsigned(maxsfxseconds) * samplerate * 2;
    const struct {
        const char* channel;
        unsigned samples;
        bool cut;
    } cases[] = {
        {"r99999", longest, true},
        {"l4294967295 c4294967295", longest, true},
        {"w(100)4294967295", longest, true},
        {"l44100 r9 c1", longest, false},
        {"l44100 r9", longest - 2 * samplerate, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        TempDir dir;
        writescore(dir, "data/sfx/0", {0}, {c.channel});
        ScopedChdir here(dir.path());
        std::vector<short*> data;
        std::vector<unsigned> size;
        testing::internal::CaptureStdout();
        loadsfx(data, size);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(size.size(), 1u);
        EXPECT_EQ(size[0], c.samples);
        EXPECT_EQ(out.find("Sound effect data/sfx/0/ plays longer than 10 s; cut there") !=
                      std::string::npos,
                  c.cut)
            << out;
        for (short* p : data) delete[] p;
    }
}

} // namespace
