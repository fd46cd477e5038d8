// Golden PCM of tiny scores: the generators, envelopes, sweeps, ring
// modulation, the mix and the frame in which a tune ends.

#include "audio/chiptune.h"
#include "tests/audio/scorefixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

using Runs = std::vector<std::pair<int, int>>;

// Renders `frames` frames of a one-channel tune of wave `wave`.
std::vector<short> renderone(int wave, const std::string& text, int frames, float vol = 1.0f,
                             int* count = nullptr, bool loop = false) {
    TempDir dir;
    std::string path = writescore(dir, "t", {wave}, {text});
    chiptune t(path.c_str(), loop);
    // The helper counts samples, two a frame, so 1000 frames ask for 2000. `count` is in samples
    // as well.
    return render(t, 2 * frames, vol, count);
}

// A tune to call the generators on directly.
struct GeneratorBench {
    // Declared before the tune, so it is destroyed after it: members go in reverse order.
    TempDir dir;
    std::unique_ptr<chiptune> tune;
    GeneratorBench() {
        std::string path = writescore(dir, "t", {0}, {"r1"});
        // The tune is made in the constructor body because its score has to be written first.
        tune.reset(new chiptune(path.c_str(), false));
    }
    // One frame of generator `g` on `s`, as the synthesiser runs it.
    int step(std::uint8_t (chiptune::*g)(chiptune::notespec&), chiptune::notespec& s) {
        // `unique_ptr` has no `->*`, so the member pointer is applied through the raw pointer.
        int v = (tune.get()->*g)(s);
        // The generator reads notetime but leaves advancing it to its caller. Without this step
        // envelopes and sweeps would stand still.
        s.notetime++;
        return v;
    }
};

// Generator samples per frame of a one-channel tune panned fully left at level
// 1: the left output is 32 times (sample - amplitude / 2).
std::vector<int> leftsamples(int wave, const std::string& text, int frames, int amplitude) {
    // `p.` puts the whole signal on the left. The loop undoes the mix: a high pulse of amplitude
    // 128 gives 32 * (128 - 64) = 2048, and 2048 / 32 + 64 is 128 again. `amplitude` must be the
    // note's real amplitude, so the score may not change its volume.
    std::vector<int> left = side(renderone(wave, "p. " + text, frames), 0);
    for (int& v : left) v = v / 32 + amplitude / 2;
    return left;
}

} // namespace

TEST(Synth, PulseOfWavelength40AfterTheFirstHundredFrameCycle) {
    int count = 0;
    std::vector<short> pcm = renderone(wavesquare, "l1000 w(40)1", 1000, 1.0f, &count);
    EXPECT_EQ(count, 2000);
    // A tune starts with a cycle of 100 frames, and the note's own wavelength takes over when that
    // cycle ends. The position is advanced before the sample is made, so frames 0 to 49 have
    // positions 1 to 50 and are high, and frames 50 to 98 are low. Frame 99 is already position 0
    // of the next cycle.
    Runs expected = {{1024, 50}, {-1024, 49}};
    // Positions 0 to 20 of 40 are high, 21 frames, and 21 to 39 are low, 19 frames. With the 99
    // frames before them, 22 cycles reach frame 979, which leaves 21 high frames of the last
    // cycle.
    for (int i = 0; i < 22; i++) {
        expected.push_back({1024, 21});
        expected.push_back({-1024, 19});
    }
    expected.push_back({1024, 21});
    EXPECT_EQ(runs(side(pcm, 0)), expected);
    EXPECT_EQ(side(pcm, 0), side(pcm, 1));
}

// The pan value is the share of the right side. A default pulse swings 64 either way, so `p.25` at
// level 1 gives 64 * 32 * 0.75 = 1536 on the left and 64 * 32 * 0.25 = 512 on the right. The level
// scales both.
TEST(Synth, PulseLevelsFollowPanAndLevel) {
    const struct {
        const char* pan;
        float vol;
        int lefthigh, righthigh;
    } cases[] = {
        {"p.5", 1.0f, 1024, 1024}, {"p.5", 8.0f, 8192, 8192}, {"p.", 1.0f, 2048, 0},
        {"p.25", 1.0f, 1536, 512}, {"p.5", 0.5f, 512, 512},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pan) + " vol " + std::to_string(c.vol));
        std::vector<short> pcm = renderone(wavesquare, std::string(c.pan) + " o4a1", 300, c.vol);
        std::vector<int> left = side(pcm, 0), right = side(pcm, 1);
        // 51 high and 49 low frames a cycle once the note's own cycle runs.
        Runs l = runs(left);
        ASSERT_GE(l.size(), 5u);
        // The first high part is a frame shorter than the later ones, as the first cycle starts at
        // position 1 and not at 0.
        EXPECT_EQ(l[0], std::make_pair(c.lefthigh, 50));
        EXPECT_EQ(l[1], std::make_pair(-c.lefthigh, 49));
        EXPECT_EQ(l[2], std::make_pair(c.lefthigh, 51));
        EXPECT_EQ(l[3], std::make_pair(-c.lefthigh, 49));
        EXPECT_EQ(right[0], c.righthigh);
        // Frame 60 lies in the low part of the first cycle, frames 50 to 98.
        EXPECT_EQ(right[60], -c.righthigh);
    }
}

TEST(Synth, TriangleSineAndSteppedTriangleHitTheirValues) {
    // Wavelength 100, amplitude 128, inflection 0.5: frame j has phase
    // (j + 1) / 100, and frame 99 starts the next cycle at phase 0.
    const struct {
        int wave;
        // The triangle truncates differently on its two slopes: frames 0 and 98 both work out at
        // 128 * 0.02 = 2.56, yet give 2 and 3. The sine starts at its middle, 64; at frame 11,
        // phase 0.12, it is 128 * (1 + sin(0.24 pi)) / 2 = 107.8, cut to 107. The stepped
        // triangle's values here are multiples of 8, so 125 becomes 120.
        std::vector<std::pair<int, int>> frameandsample;
    } cases[] = {
        {wavetri, {{0, 2}, {24, 64}, {48, 125}, {49, 128}, {74, 64}, {98, 3}, {99, 0}}},
        {wavesine, {{99, 64}, {24, 128}, {49, 64}, {74, 0}, {11, 107}}},
        {waveptri, {{0, 0}, {24, 64}, {48, 120}, {49, 128}, {50, 128}, {98, 8}, {99, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wave);
        std::vector<int> samples = leftsamples(c.wave, "o4a1", 200, 128);
        for (auto [frame, sample] : c.frameandsample) EXPECT_EQ(samples[frame], sample) << frame;
        // The second cycle repeats the first.
        for (int j = 0; j < 100; j++) EXPECT_EQ(samples[j], samples[j + 100]) << j;
    }
}

TEST(Synth, LinearEnvelopeStepsEveryRun) {
    // Inflection 0.99 keeps the pulse high, so every frame shows the amplitude.
    std::vector<short> up = renderone(wavesquare, "p. v0 n20/10 i.99 l1000 w(1000)1", 200);
    std::vector<int> left = side(up, 0);
    for (int t = 0; t < 200; t++) {
        // `n20/10` adds 20 after each 10 frames, in one step. At frame 130 the sum would be 260
        // and is held at 255.
        int amp = std::min(20 * (t / 10), 255);
        // A high pulse lies amp - amp / 2 above the middle. The integer halving matters for odd
        // values: 255 gives 255 - 127 = 128, so 4096.
        ASSERT_EQ(left[t], 32 * (amp - amp / 2)) << t;
    }
    std::vector<short> down = renderone(wavesquare, "p. v255 n-20/10 i.99 l1000 w(1000)1", 200);
    left = side(down, 0);
    for (int t = 0; t < 200; t++) {
        // Falling, the amplitude stops at 0: frame 120 still has 255 - 240 = 15, and frame 130
        // would be at -5.
        int amp = std::max(255 - 20 * (t / 10), 0);
        ASSERT_EQ(left[t], 32 * (amp - amp / 2)) << t;
    }
}

TEST(Synth, TremoloSwingsOverTwiceItsWidth) {
    std::vector<int> left = side(renderone(wavesquare, "p. v100 N20~5 i.99 l1000 w(1000)1", 40), 0);
    // `N20~5` climbs 20 in 5 frames, 4 a frame, and takes 5 more to come back, so the swing
    // repeats after 10 frames. It is added to the volume of 100 and does not go below it.
    const int swing[10] = {0, 4, 8, 12, 16, 20, 16, 12, 8, 4};
    for (int t = 0; t < 40; t++) {
        int amp = 100 + swing[t % 10];
        ASSERT_EQ(left[t], 32 * (amp - amp / 2)) << t;
    }
}

TEST(Synth, SweepIsAStaircase) {
    GeneratorBench bench;
    chiptune::notespec s;
    s.wavelength = 10;
    s.cyclelen = 10;
    s.freqrise = 2;
    s.freqrun = 30;
    std::vector<std::pair<int, int>> ends; // frame of each cycle end, next length
    for (int t = 0; t < 110; t++) {
        bench.step(&chiptune::square, s);
        // A position of 0 after a step means the cycle has just ended, and cyclelen already holds
        // the length of the next one.
        if (s.cyclepos == 0) ends.push_back({t, int(s.cyclelen)});
    }
    // The length is worked out only at a cycle end, as 10 + 2 * (t / 30) in whole numbers. At
    // frame 29 the quotient is still 0; at 39 it is 1, so the next cycle has 12 frames and ends at
    // 51. At 63 it is 2, which gives 14.
    std::vector<std::pair<int, int>> expected = {{9, 10},  {19, 10}, {29, 10}, {39, 12}, {51, 12},
                                                 {63, 14}, {77, 14}, {91, 16}, {107, 16}};
    EXPECT_EQ(ends, expected);
}

TEST(Synth, VibratoSwingsTheCycleLength) {
    GeneratorBench bench;
    chiptune::notespec s;
    s.wavelength = 15;
    s.cyclelen = 15;
    s.freqrise = 4;
    s.freqrun = 10;
    s.vibrato = true;
    std::vector<std::pair<int, int>> ends;
    for (int t = 0; t < 101; t++) {
        bench.step(&chiptune::tri, s);
        if (s.cyclepos == 0) ends.push_back({t, int(s.cyclelen)});
    }
    // The offset rises to 4 over 10 frames and falls back over the next 10, sampled at each cycle
    // end. At frame 14 there are 6 frames of the fall left, 4 * 6 / 10 = 2, so 17. At 31 there are
    // 9 left, which gives 3 and 18. At 100 the swing is back at its start, so 15.
    std::vector<std::pair<int, int>> expected = {{14, 17}, {31, 18}, {49, 18},
                                                 {67, 17}, {84, 16}, {100, 15}};
    EXPECT_EQ(ends, expected);
}

TEST(Synth, CycleLengthGuardsAndTheSteppedTriangleSwapsThem) {
    GeneratorBench bench;
    auto cycleafter = [&](std::uint8_t (chiptune::*g)(chiptune::notespec&), bool vibrato,
                          int wavelength, int rise) {
        chiptune::notespec s;
        // A cycle of one frame ends in the very first step, which then has to choose the next
        // length.
        s.cyclelen = 1;
        // At time 0 sweep and vibrato would both add nothing. At time 1, with a run of 1, both add
        // the full rise.
        s.notetime = 1;
        s.wavelength = wavelength;
        s.freqrise = rise;
        s.freqrun = 1;
        s.vibrato = vibrato;
        bench.step(g, s);
        return s.cyclelen;
    };
    // Sweep: d = rise; vibrato at an odd time: d = rise as well.
    EXPECT_EQ(cycleafter(&chiptune::square, false, 3, -5), 1u);
    EXPECT_EQ(cycleafter(&chiptune::square, false, 3, -3), 1u);
    EXPECT_EQ(cycleafter(&chiptune::square, false, 3, -2), 1u); // 3 - 2
    // Vibrato in the square turns a length of exactly 0 into 65535, while a negative one wraps as
    // unsigned: 2 - 5 = -3 is 0xfffffffd. Its sweep instead holds both cases at 1.
    EXPECT_EQ(cycleafter(&chiptune::square, true, 2, -2), 65535u);
    EXPECT_EQ(cycleafter(&chiptune::square, true, 2, -5), 0xfffffffdu);
    // In the stepped triangle the sweep has the 65535 guard and the vibrato has the floor of 1.
    // Here 3 - 3 = 0 becomes 65535, and 3 - 5 = -2 wraps to 0xfffffffe.
    EXPECT_EQ(cycleafter(&chiptune::ptri, false, 3, -3), 65535u);
    EXPECT_EQ(cycleafter(&chiptune::ptri, false, 3, -5), 0xfffffffeu);
    EXPECT_EQ(cycleafter(&chiptune::ptri, true, 2, -2), 1u);
    EXPECT_EQ(cycleafter(&chiptune::ptri, true, 2, -5), 1u);
    EXPECT_EQ(cycleafter(&chiptune::ptri, true, 5, 3), 8u);
}

TEST(Synth, RestsFreezeTheCycle) {
    // 30 frames of the first cycle, a rest, then the same cycle goes on at
    // position 31: 20 more high frames before the low part.
    std::vector<int> left = side(renderone(wavesquare, "l30 o4a1 r1 a2 r1", 120), 0);
    // `a2` lasts 60 frames: positions 31 to 50 are high and 51 to 90 low, so the low run is cut at
    // 40 frames by the rest.
    Runs expected = {{1024, 30}, {0, 30}, {1024, 20}, {-1024, 40}};
    EXPECT_EQ(runs(left), expected);
}

TEST(Synth, NoteLengthsInFrames) {
    std::vector<int> left = side(renderone(wavesquare, "l3 o4a1 r1 a r9", 10), 0);
    // A letter without a number lasts one frame, not one unit of `l`: `a1` gives 3 frames here and
    // the bare `a` gives 1. The final rest is cut by the 10 frames rendered.
    Runs expected = {{1024, 3}, {0, 3}, {1024, 1}, {0, 3}};
    EXPECT_EQ(runs(left), expected);
}

TEST(Synth, NoiseRedrawsEightTimesACycle) {
    std::srand(1234);
    std::vector<int> left = side(renderone(wavenoise, "p. l1000 o4a1", 200), 0);
    // The same seed again, so the loop below draws the same bits as the tune did. The output is
    // high until the first draw, at frame 11.
    std::srand(1234);
    int bit = 1;
    for (int j = 0; j < 200; j++) {
        // Noise looks at the position before it wraps, so frame 99 counts as 100 and frame 100 as
        // 1. The spacing is 100 / 8 = 12, which puts the eight draws at positions 12 to 96.
        int pos = j < 99 ? j + 1 : (j == 99 ? 100 : j - 99);
        if (pos % 12 == 0) bit = std::rand() & 1;
        ASSERT_EQ(left[j], bit ? 2048 : -2048) << j;
    }
}

TEST(Synth, ShortNoiseCyclesRedrawEveryFrame) {
    GeneratorBench bench;
    chiptune::notespec s;
    // A length below 8 makes the spacing between draws 4 / 8 = 0, which may not be used as a
    // divisor.
    s.cyclelen = 4;
    s.wavelength = 4;
    std::srand(99);
    std::vector<int> got;
    for (int i = 0; i < 64; i++) got.push_back(bench.step(&chiptune::noise, s));
    std::srand(99);
    for (int i = 0; i < 64; i++) EXPECT_EQ(got[i], (std::rand() & 1) ? 128 : 0) << i;
}

TEST(Synth, RingModulationSilencesItsPartner) {
    TempDir dir;
    std::string path = writescore(dir, "t", {0, 0}, {"p. *1 l1000 o4a1", "p.5 l1000 o4a1"});
    chiptune t(path.c_str(), false);
    std::vector<short> pcm = render(t, 400);
    std::vector<int> left = side(pcm, 0), right = side(pcm, 1);
    for (int j = 0; j < 200; j++) {
        ASSERT_EQ(right[j], 0) << j;
        // Frames 0 to 49 are the high part of the first cycle. The second starts at frame 99 and
        // is high for 51 frames, and frame 199 starts the third.
        bool high = j < 50 || (j >= 99 && j < 150) || j == 199;
        // Product amplitude 128 * 128 / 255 = 64, sample 32 + 64 * 64 / 128.
        ASSERT_EQ(left[j], high ? 1024 : 0) << j;
    }
    // The partner is silenced by setting its amplitude to 0, which is why nothing of it reaches
    // the right side although it is panned to the middle.
    EXPECT_EQ(t.specs[1].amplitude, 0);
}

TEST(Synth, LowerPartnerIsHeardBeforeItIsSilenced) {
    TempDir dir;
    std::string path = writescore(dir, "t", {0, 0}, {"p. l1000 o4a1", "p.99999 *0 l1000 o4a1"});
    chiptune t(path.c_str(), false);
    std::vector<short> pcm = render(t, 400);
    std::vector<int> left = side(pcm, 0), right = side(pcm, 1);
    // The pan is cut to whole steps of 32: 0.99999 * 32 gives 31, so a high product is 32 * 31 =
    // 992 on the right.
    const int product = 32 * int(t.pan[1] * 32.0f);
    for (int j = 0; j < 200; j++) {
        bool high = j < 50 || (j >= 99 && j < 150) || j == 199;
        // Channel 0's own pulse, whose amplitude the ring zeroes for its low part.
        ASSERT_EQ(left[j], high ? 2048 : 0) << j;
        ASSERT_EQ(right[j], high ? product : 0) << j;
    }
}

TEST(Synth, RingPartnerOutsideTheTuneIsIgnored) {
    // The tune has channels 0 and 1, so `*2` is the first number outside it. The two large numbers
    // turn negative when held as a signed int, where a check against the upper bound alone would
    // let them through.
    for (const char* ring : {"*5 ", "*2 ", "*4294967295 ", "*2147483648 "}) {
        SCOPED_TRACE(ring);
        TempDir dir;
        std::string plain = writescore(dir, "plain", {0, 1}, {"l500 o4a1", "p.2 o5a1"});
        std::string ringed =
            writescore(dir, "ringed", {0, 1}, {std::string(ring) + "l500 o4a1", "p.2 o5a1"});
        chiptune a(plain.c_str(), false), b(ringed.c_str(), false);
        EXPECT_EQ(render(a, 1000), render(b, 1000));
    }
}

TEST(Synth, TuneEndsInTheFrameItsLastRestIsOver) {
    for (bool lineend : {false, true}) {
        SCOPED_TRACE(lineend);
        TempDir dir;
        std::string path = writescore(dir, "t", {0}, {lineend ? "l100 o4a1\n" : "l100 o4a1"});
        chiptune t(path.c_str(), false);
        int count = 0;
        std::vector<short> pcm = render(t, 1000, 1.0f, &count);
        // With a line end the file's end is found one reading pass later.
        const int expected = lineend ? 202 : 200;
        EXPECT_EQ(count, expected);
        // The last counted frame still sounds, also the extra one that a line end brings.
        EXPECT_NE(pcm[expected - 2], 0);
        for (int i = expected; i < 1000; i++) ASSERT_EQ(pcm[i], 0) << i;
        EXPECT_FALSE(t.playing);
        // An ended tune stays ended: another call reports no samples and leaves silence.
        std::vector<short> after = render(t, 100, 1.0f, &count);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(after, std::vector<short>(100, 0));
    }
}

TEST(Synth, EndedChannelHoldsItsNoteUntilTheTuneEnds) {
    TempDir dir;
    std::string path = writescore(dir, "t", {0, 0}, {"l10 o4a1", "l100 r1 r1"});
    chiptune t(path.c_str(), false);
    int count = 0;
    std::vector<short> pcm = render(t, 1000, 1.0f, &count);
    // Channel 1's file ends when it reads its second rest after frame 99; the
    // tune ends in the frame after.
    EXPECT_EQ(count, 202);
    std::vector<int> left = side(pcm, 0);
    // Channel 0's file is used up after 10 frames, but its pulse runs on: low at frame 60, and
    // high again from frame 99, where its cycle restarts.
    EXPECT_EQ(left[10], 1024);
    EXPECT_EQ(left[60], -1024);
    EXPECT_EQ(left[99], 1024);
    EXPECT_EQ(left[100], 1024);
    EXPECT_EQ(left[101], 0);
}

TEST(Synth, LoopingTuneRestartsItsFile) {
    int count = 0;
    std::vector<short> pcm = renderone(wavesquare, "l100 o4a1 r1", 2000, 1.0f, &count, true);
    EXPECT_EQ(count, 4000);
    // One pass is 100 frames of note and 100 of rest, 400 samples. The passes match exactly
    // because the note fills one whole cycle of 100 frames and the rest does not move the phase.
    for (int pass = 1; pass < 10; pass++)
        for (int i = 0; i < 400; i++) ASSERT_EQ(pcm[pass * 400 + i], pcm[i]) << pass << " " << i;
    EXPECT_NE(pcm[0], 0);
    EXPECT_EQ(pcm[200], 0);
    std::vector<short> once = renderone(wavesquare, "l100 o4a1 r1", 2000, 1.0f, &count, false);
    EXPECT_EQ(count, 400);
}

TEST(Synth, NegativeWaveCodeIsSilentButKeepsTime) {
    TempDir dir;
    std::string path = writescore(dir, "t", {-1, 0}, {"l50 o4a2", "l50 r1 o4a1"});
    chiptune t(path.c_str(), false);
    int count = 0;
    std::vector<int> left = side(render(t, 400, 1.0f, &count), 0);
    // The silent channel's `a2` takes 100 frames, as long as the other channel's rest and note
    // together.
    EXPECT_EQ(count, 200);
    for (int j = 0; j < 50; j++) ASSERT_EQ(left[j], 0) << j;
    EXPECT_EQ(left[50], 1024);
    EXPECT_EQ(t.specs[0].amplitude, 0);
}

TEST(Synth, EightBitOutputIsOffsetBinary) {
    TempDir dir;
    std::string path = writescore(dir, "t", {0}, {"o4a1"});
    chiptune t(path.c_str(), false);
    std::uint8_t buf[200];
    EXPECT_EQ(t.parse(buf, 200, 8.0f, false), 200);
    // The 16-bit value at this level would be 8192, and 8192 / 256 = 32 above the middle of 128.
    EXPECT_EQ(buf[0], 128 + 32);
    EXPECT_EQ(buf[150], 128 - 32);
}

// A w(0) note: once its first cycle is over the cycle has length 0 and the
// generators stay at phase 0 instead of dividing by zero.
TEST(Synth, ZeroWavelengthHoldsPhaseZero) {
    std::vector<int> square = side(renderone(wavesquare, "l300 w(0)1", 300), 0);
    std::vector<int> triangle = side(renderone(wavetri, "l300 w(0)1", 300), 0);
    // The first cycle still has its 100 frames, so the zero length shows after it. Phase 0 is high
    // for the pulse and the lowest point for the triangle, 32 * (0 - 64) / 2 = -1024.
    for (int j = 100; j < 300; j++) {
        ASSERT_EQ(square[j], 1024) << j;
        ASSERT_EQ(triangle[j], -1024) << j;
    }
    GeneratorBench bench;
    const struct {
        std::uint8_t (chiptune::*g)(chiptune::notespec&);
        int value;
    } cases[] = {
        {&chiptune::square, 128}, {&chiptune::tri, 0}, {&chiptune::ptri, 0}, {&chiptune::sine, 64}};
    for (const auto& c : cases) {
        chiptune::notespec s;
        s.cyclelen = 0;
        s.wavelength = 0;
        for (int i = 0; i < 10; i++) EXPECT_EQ(bench.step(c.g, s), c.value);
    }
}

TEST(Synth, RunsOfZeroCountAsOne) {
    std::vector<int> left = side(renderone(wavesquare, "p. v0 n10/0 i.99 l1000 w(1000)1", 40), 0);
    for (int t = 0; t < 40; t++) {
        int amp = std::min(10 * t, 255);
        ASSERT_EQ(left[t], 32 * (amp - amp / 2)) << t;
    }
    TempDir dir;
    std::string path = writescore(dir, "t", {0}, {"s1/0 N5~0 l1000 w(50)1"});
    chiptune t(path.c_str(), false);
    // The first cycle ends at frame 99 and makes the next one 50 + 99 = 149 long. That one ends at
    // 248, the last frame rendered, which gives 50 + 248 = 298.
    render(t, 2 * 249);
    // A sweep of 1 frame per frame: the cycle after the one ending at t = 248.
    EXPECT_EQ(t.specs[0].cyclelen, 298u);
    // notetime has already moved past the frame that set the amplitude, so an even value here
    // means an odd frame, the one in which a tremolo with a run of 1 is up.
    EXPECT_EQ(t.specs[0].amplitude, 128 + 5 * int(t.specs[0].notetime % 2 == 0));
}

TEST(Synth, GeneratorsStayWithinTheirAmplitude) {
    GeneratorBench bench;
    std::uint8_t (chiptune::*gens[])(chiptune::notespec&) = {
        &chiptune::square, &chiptune::tri, &chiptune::noise, &chiptune::sine, &chiptune::ptri};
    // At 0 and 1 one of the two parts of a cycle has no width, and the values next to them make it
    // tiny, where a slope could overshoot or divide by zero.
    const float inflections[] = {0.0f, 1e-7f, 0.3f, 0.5f, 0.9999999f, 1.0f};
    // -1 becomes the largest length once it is unsigned. With the falling sweep the small lengths
    // also pass through 0 and below.
    const int wavelengths[] = {0, 1, 2, 3, 7, 100, -1};
    for (auto g : gens)
        for (float k : inflections)
            for (int w : wavelengths)
                for (bool vibrato : {false, true}) {
                    chiptune::notespec s;
                    s.inflection = k;
                    s.wavelength = w;
                    s.cyclelen = 3;
                    s.freqrise = -3;
                    s.freqrun = 2;
                    s.vibrato = vibrato;
                    s.volume = 255;
                    // Volume 255 and a positive rise push the amplitude against its upper limit
                    // from the start.
                    s.volrise = 100;
                    for (int i = 0; i < 300; i++) {
                        int v = bench.step(g, s);
                        ASSERT_LE(v, s.amplitude) << k << " " << w;
                        ASSERT_GE(v, 0);
                    }
                }
}

TEST(Synth, LoudSumsSaturateInsteadOfWrapping) {
    TempDir dir;
    std::string path = writescore(dir, "t", {0, 0, 0}, {"v255 o4a1", "v255 o4a1", "v255 o4a1"});
    chiptune t(path.c_str(), false);
    std::vector<short> pcm = render(t, 200, 8.0f);
    // Each channel gives 128 * 32 * 8 / 2 = 16384, so three make 49152, which would wrap to -16384
    // in a short. In the low part the sum is 3 * -16256 = -48768.
    EXPECT_EQ(pcm[0], 32767);
    EXPECT_EQ(pcm[1], 32767);
    EXPECT_EQ(pcm[120], -32768);
    // Within range the sums stay exact: one channel high, one low (a pulse
    // that starts low keeps its initial amplitude of 128).
    TempDir dir2;
    std::string mixed = writescore(dir2, "t", {0, 0}, {"v255 o4a1", "v255 i.0 o4a1"});
    chiptune m(mixed.c_str(), false);
    std::vector<short> two = render(m, 200, 8.0f);
    EXPECT_EQ(two[2], 16384 - 8192);
}

TEST(Synth, OddAndEmptyRequests) {
    TempDir dir;
    std::string path = writescore(dir, "t", {0}, {"o4a1"});
    chiptune t(path.c_str(), false);
    // Filled with a value other than 0, so that the last sample shows whether it was written.
    short buf[5] = {7, 7, 7, 7, 7};
    // Five samples hold two whole frames: 4 are reported, and the odd one is cleared.
    EXPECT_EQ(t.parse16(buf, 5, 1.0f), 4);
    EXPECT_EQ(buf[4], 0);
    EXPECT_EQ(t.parse16(buf, 0, 1.0f), 0);
    EXPECT_EQ(t.parse16(buf, -4, 1.0f), 0);
}

// Long calls render channel by channel between reading passes; calls of one
// frame go frame by frame.  Both must give the same samples, for every kind of
// channel and coupling between channels.
TEST(Synth, ChannelByChannelRenderingMatchesFrameByFrame) {
    const struct {
        std::vector<int> waves;
        std::vector<std::string> channels;
    } scores[] = {
        {{0, 1, 2, 3, 4, 0, 3, 2},
         {"l3000 v200 n-3/100 i.3 c1 e2 r1 g1 o5 c1", "l2000 s3~400 o2 c1 g1 r1 e1",
          "l1000 n-9/120 p.2 o6 c1 r1 c1 c1", "l6000 N40~700 p.7 e1 d1",
          "l1500 s-2/300 i.8 o5 c1 e1 g1 e1", "l4000 *6 p.3 a1 f1", "l3500 *5 p.9 v255 e1 r1 c1",
          "l900 *1 p.6 o5 c1 d1 e1 w(0)1 w(7)2"}},
        {{2, 0, -1, 1},
         {"l700 v90 N30~50 o5 c1 d1", "l1200 p. *0 s4/90 o4 a1 b1 r1", "l800 *3 a1",
          "l1100 *2 i.05 o3 c1 e1"}},
        // Sines with and without sweep and vibrato, a channel that ends early
        // and one that ends at an error.
        {{3, 3, 3, 0, 4},
         {"l2500 s5~300 o4 c1 e1", "l1700 s-1/40 i.2 o5 c1 d1", "l900 i. o3 g1 r1 w(5000)2 w(0)1",
          "", "l600 o4 a1 b1 x"}},
        // One ring pair, the partner after its carrier, then one before it.
        {{0, 3, 1}, {"l800 p.2 *1 o4 a1 r1 c1", "l1300 N9~40 o5 e1 r1", "l700 o3 c1 d1"}},
        {{3, 0, 4}, {"l800 v200 o4 a1 r1 c1", "l1300 *0 p.8 o5 e1 r1", "l700 n-1/9 o3 c1 d1"}},
    };
    CaptureStdout();
    for (const auto& sc : scores) {
        for (float vol : {1.0f, 8.0f}) {
            TempDir dir;
            std::string path = writescore(dir, "t", sc.waves, sc.channels);
            // Looping at level 1, once through at level 8.
            chiptune whole(path.c_str(), vol == 1.0f), single(path.c_str(), vol == 1.0f);
            std::srand(77);
            std::vector<short> a = render(whole, 2 * 30000, vol);
            // Noise draws from the shared `rand` sequence, so both renderings start from the same
            // seed. Where a score has several noise channels, their draws must also come in the
            // same order in both.
            std::srand(77);
            std::vector<short> b;
            for (int f = 0; f < 30000; f++) {
                std::vector<short> one = render(single, 2, vol);
                b.insert(b.end(), one.begin(), one.end());
            }
            ASSERT_EQ(a.size(), b.size());
            // Counts the equal samples at the front, so it ends as the index of the first
            // difference, or as the full size if there is none.
            size_t differ = 0;
            while (differ < a.size() && a[differ] == b[differ]) differ++;
            EXPECT_EQ(differ, a.size())
                << "first difference at sample " << differ << ", vol " << vol;
            for (int c = 0; c < whole.numchannels; c++)
                EXPECT_EQ(whole.specs[c].amplitude, single.specs[c].amplitude) << c;
        }
    }
    GetCapturedStdout();
}

// The fast sine agrees with the library's sine to the last sample.
TEST(Synth, SineMatchesTheLibrarySine) {
    const double pi = 3.14159265358979323846;
    GeneratorBench bench;
    for (float k : {0.5f, 0.1f, 0.37f, 0.9f}) {
        for (int len : {7, 100, 337, 1604}) {
            chiptune::notespec s;
            s.inflection = k;
            s.wavelength = len;
            s.cyclelen = std::uint32_t(len);
            s.volume = 200;
            s.volrise = 1;
            s.volrun = 97;
            for (int t = 0; t < 5 * len; t++) {
                // Both values are taken before the step, which moves the position and, at a cycle
                // end, replaces the length.
                std::uint32_t pos = s.cyclepos + 1, oldlen = s.cyclelen;
                float q = pos == oldlen ? 0.0f : float(pos) / float(oldlen);
                int got = bench.step(&chiptune::sine, s);
                // Read after the step, which sets it for this frame. The volume rises by 1 each 97
                // frames, so the longer lengths are checked at many amplitudes.
                double a = s.amplitude;
                // The part before `k` covers the angles from 0 to pi and the rest those from pi to
                // twice pi, so `k` moves the middle crossing.
                double x =
                    q < k ? pi * double(q) / double(k) : pi + pi * double(q - k) / double(1.0f - k);
                ASSERT_EQ(got, int(a * (1.0 + std::sin(x)) / 2.0)) << k << " " << len << " " << t;
            }
        }
    }
}
