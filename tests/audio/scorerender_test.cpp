// The scorerender tool writes what the synthesiser renders.

#include "audio/chiptune.h"
#include "tests/audio/scorefixture.h"
#include "tests/audio/wavewriter.h"
#include "tests/support/runprogram.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the tool with `args`; -1 when it is not built.
int runtool(std::vector<std::string> args) {
    const std::string tool = std::string(QV_BINARY_DIR) + "/scorerender";
    if (!std::filesystem::exists(tool)) return -1;
    args.insert(args.begin(), tool);
    return runprogram(args);
}

} // namespace

// The paths hold blanks and a quote, as a developer's directories may: each
// reaches the tool as one argument.
TEST(ScoreRender, WritesTheTuneUntilItEnds) {
    TempDir dir;
    std::string score =
        writescore(dir, "a tune's score", {0, 3}, {"l4410 o4a1 c1 r1", "p.3 l8820 o3e1"});
    std::string wav = dir.file("the tune.wav");
    int status = runtool({dir.file("a tune's score"), wav});
    if (status == -1) GTEST_SKIP() << "scorerender is not built";
    ASSERT_EQ(status, 0);
    std::vector<short> rec = readwavsamples(wav);
    chiptune tune(score.c_str(), false);
    std::vector<short> expected(2 * 44100);
    int count = tune.parse16(expected.data(), int(expected.size()), 8.0f);
    expected.resize(count);
    // Channel 0's file has ended by frame 8820, where channel 1's note is over.
    EXPECT_EQ(count, 2 * 8821);
    EXPECT_EQ(rec, expected);
}

TEST(ScoreRender, LoopingTuneIsCutAtTheLimit) {
    TempDir dir;
    std::string score = writescore(dir, "t", {1}, {"l4410 o4a1 c1"});
    std::string wav = dir.file("t.wav");
    int status = runtool({"-l", "-s", "0.5", "-v", "1", score, wav});
    if (status == -1) GTEST_SKIP() << "scorerender is not built";
    ASSERT_EQ(status, 0);
    std::vector<short> rec = readwavsamples(wav);
    chiptune tune(score.c_str(), true);
    std::vector<short> expected(44100);
    EXPECT_EQ(tune.parse16(expected.data(), int(expected.size()), 1.0f), 44100);
    EXPECT_EQ(rec, expected);
}

TEST(ScoreRender, RefusesBadArguments) {
    TempDir dir;
    if (runtool({}) == -1) GTEST_SKIP() << "scorerender is not built";
    EXPECT_NE(runtool({}), 0);
    EXPECT_NE(runtool({"-s", "x", "a", "b"}), 0);
    EXPECT_NE(runtool({dir.file("missing"), dir.file("o.wav")}), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.wav")));
}
