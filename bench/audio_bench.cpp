// Synthesis speed: an 8-channel score with all five waveforms, envelopes,
// tremolo, sweep, vibrato and ring modulation, rendered as the music stream
// renders it, a quarter-second block at a time.

#include "audio/chiptune.h"
#include "audio/musicstream.h"
#include "base/textf.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Channel files of the benchmark score; channels.txt gives them the waves
// pulse, triangle, noise, sine, stepped triangle, pulse, sine, triangle.
const char* const benchchannels[8] = {
    // Lead: pulse with a falling envelope.
    "l5512 o4 v120 i.25 n-3/400 c1 e1 g1 o5c1 o4 b1 g1 e1 d1 c2 d2 e2 r2\n",
    // Bass: triangle with vibrato.
    "l11025 o2 v160 s4~600 c1 c1 g1 g1 a1 a1 e1 f1\n",
    // Percussion: noise with a fast decay.
    "l2756 o6 v100 n-12/150 p.4 c1 r1 c1 c1 r1 c1 r1 r1\n",
    // Pad: sine with tremolo.
    "l22050 o4 v90 N30~3000 p.6 e1 d1 c1 d1\n",
    // Arpeggio: stepped triangle with a rising sweep.
    "l2756 o5 v100 s-1/300 i.3 c1 e1 g1 e1 c1 e1 g1 e1\n",
    // Carrier ringed with channel 6.
    "l11025 o3 v140 *6 p.3 a1 f1 c1 g1\n",
    // Ring partner.
    "l11025 o4 v150 p.7 e1 c1 g1 d1\n",
    // Counter-melody: triangle with a sweep down and an envelope up.
    "l5512 o4 v60 n2/500 s2/700 i.7 p.8 g1 a1 b1 o5 c1 o4 a1 f1 d1 r1\n",
};

class ScoreDir {
  public:
    ScoreDir() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/qvbench-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) root_ = buf.data();
        std::ofstream(root_ + "/channels.txt") << "8 0 1 2 3 4 0 3 1\n";
        for (int i = 0; i < 8; i++)
            std::ofstream(textf("%s/channel%d.ctc", root_.c_str(), i)) << benchchannels[i];
    }
    ~ScoreDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string dir() const { return root_ + "/"; }

  private:
    std::string root_;
};

// 60 seconds of music; the counter is seconds of audio per second of CPU
// time, the real-time factor.
void BM_RenderMinute(benchmark::State& state) {
    ScoreDir score;
    std::vector<short> block(musicblocksamples);
    const int blocks = 60 * samplerate * 2 / musicblocksamples;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<chiptune> tune(new chiptune(score.dir().c_str(), true));
        state.ResumeTiming();
        for (int b = 0; b < blocks; b++) {
            tune->parse16(block.data(), musicblocksamples, 8.0f);
            benchmark::DoNotOptimize(block.data());
        }
    }
    state.counters["realtime"] =
        benchmark::Counter(60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderMinute)->Unit(benchmark::kMillisecond);

// One quarter-second block, the music stream's work in one game frame.
void BM_RenderBlock(benchmark::State& state) {
    ScoreDir score;
    std::vector<short> block(musicblocksamples);
    chiptune tune(score.dir().c_str(), true);
    for (auto _ : state) {
        tune.parse16(block.data(), musicblocksamples, 8.0f);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_RenderBlock)->Unit(benchmark::kMicrosecond);

} // namespace
