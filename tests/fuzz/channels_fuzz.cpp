// Fuzzing the score reader: channels.txt and the channel files in the
// channel language.  The input is split at its zero bytes: the first part is
// channels.txt, the next ones channel0.ctc, channel1.ctc and so on (a file
// the input does not reach is missing).  The score is written to a private
// directory and played as the music plays it (looping, at the music's level)
// and as a sound effect is rendered (once through, at the effects' level),
// each for a few blocks.  A block must hold what was rendered and silence
// after it.

#include "fuzzfiles.h"
#include "audio/chiptune.h"
#include "audio/soundeffects.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int blocksamples = 2048;

void play(bool loop, float level) {
    chiptune tune("score/", loop);
    std::vector<short> block(blocksamples);
    int previous = blocksamples;
    for (int b = 0; b < 3; ++b) {
        const int got = tune.parse16(block.data(), blocksamples, level);
        require(got >= 0 && got <= blocksamples && got % 2 == 0, "a count outside the block");
        require(previous == blocksamples || got == 0, "sound after the tune ended");
        for (int i = got; i < blocksamples; ++i)
            require(block[std::size_t(i)] == 0, "noise after the end");
        require(got == blocksamples || tune.done(), "a short block from a tune that plays on");
        previous = got;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enterworkdir();
    std::filesystem::remove_all("score");
    std::filesystem::create_directory("score");
    std::size_t start = 0;
    for (int part = 0; part <= maxchannels && start <= size; ++part) {
        std::size_t end = start;
        while (end < size && data[end] != 0) ++end;
        const std::string name =
            part == 0 ? "channels.txt" : "channel" + std::to_string(part - 1) + ".ctc";
        writefile("score/" + name, data + start, end - start);
        start = end + 1;
    }
    play(true, 8.0f);
    play(false, sfxlevel);
    play(false, 3.5f);
    return 0;
}
