// The shipped scores, rendered through the game's own synthesiser: every tune
// the screens, the missions and the end of a mission ask for is there and
// parses without a message, the looping tunes sound, the jingles and effects
// end, nothing reaches the limits of the 16-bit range, and exactly eight
// effects stand in a row.

#include "audio/chiptune.h"
#include "tests/support/tempdir.h"
#include "world/level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// The level at which the game plays its music and its effects.
constexpr float gamelevel = 8.0f;
// A rendered tune whose loudest sample stays below this sounds like nothing.
constexpr int silentpeak = 500;

const char* const screentunes[] = {"title", "main_menu", "missions", "hangar",
                                   "shop",  "saveload",  "save_game"};
const char* const missiontunes[] = {"ashes",  "canopy", "citadel", "debris", "dunes",   "ember",
                                    "finale", "flats",  "foundry", "frost",  "glacier", "harbor",
                                    "magma",  "mesa",   "nebula",  "orbit",  "patrol",  "reef",
                                    "ridge",  "storm",  "boss"};
const char* const jingles[] = {"mission_clear", "mission_clear_100", "mission_failed"};
constexpr int numeffects = 8;

struct Rendered {
    bool hasdata = false;
    std::vector<short> pcm; // every sample the tune produced, up to the limit
    bool ended = false;     // a call returned fewer samples than asked
    std::string printed;    // standard output and error while it was built and rendered
};

// Builds the tune of `dir` (relative to the repository) the way the game
// does and renders up to `seconds` of it in quarter-second blocks.
Rendered render(const std::string& dir, bool loop, double seconds) {
    ScopedChdir here(QV_SOURCE_DIR);
    Rendered out;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        chiptune tune(dir.c_str(), loop);
        out.hasdata = tune.hasData();
        const int block = 22050;
        const long limit = long(seconds * samplerate) * 2;
        std::vector<short> buf(block);
        while (out.hasdata && long(out.pcm.size()) < limit) {
            int got = tune.parse16(buf.data(), block, gamelevel);
            out.pcm.insert(out.pcm.end(), buf.begin(), buf.begin() + got);
            if (got < block) {
                out.ended = true;
                break;
            }
        }
    }
    out.printed = testing::internal::GetCapturedStdout();
    out.printed += testing::internal::GetCapturedStderr();
    return out;
}

int peak(const std::vector<short>& pcm) {
    int p = 0;
    for (short s : pcm) p = std::max(p, std::abs(int(s)));
    return p;
}

bool saturated(const std::vector<short>& pcm) {
    return std::any_of(pcm.begin(), pcm.end(), [](short s) { return s >= 32767 || s <= -32767; });
}

void expectclean(const Rendered& r, const std::string& dir) {
    ASSERT_TRUE(r.hasdata) << dir << " has no score";
    EXPECT_EQ(r.printed.find("ERROR"), std::string::npos) << dir << ": " << r.printed;
    EXPECT_EQ(r.printed.find("WARNING"), std::string::npos) << dir << ": " << r.printed;
    EXPECT_GT(peak(r.pcm), silentpeak) << dir << " is silent";
    EXPECT_FALSE(saturated(r.pcm)) << dir << " reaches the 16-bit limits";
}

std::string tunedir(const std::string& name) {
    return "data/chiptunes/" + name + "/";
}

} // namespace

TEST(ShippedMusic, LoopingTunesPlayCleanlyForTenSeconds) {
    std::vector<std::string> names(std::begin(screentunes), std::end(screentunes));
    names.insert(names.end(), std::begin(missiontunes), std::end(missiontunes));
    for (const std::string& name : names) {
        Rendered r = render(tunedir(name), true, 10);
        expectclean(r, tunedir(name));
        EXPECT_FALSE(r.ended) << name << " stopped instead of looping";
        EXPECT_EQ(r.pcm.size(), size_t(10 * samplerate * 2)) << name;
    }
}

TEST(ShippedMusic, JinglesEndWithinTenSeconds) {
    for (const char* name : jingles) {
        Rendered r = render(tunedir(name), false, 10);
        expectclean(r, tunedir(name));
        EXPECT_TRUE(r.ended) << name << " does not end";
        // A jingle is a few seconds, long enough to be heard as a tune.
        EXPECT_GT(r.pcm.size(), size_t(samplerate * 2)) << name << " is under a second";
    }
}

TEST(ShippedMusic, EffectsAreShortAndEnd) {
    for (int i = 0; i < numeffects; i++) {
        const std::string dir = "data/sfx/" + std::to_string(i) + "/";
        Rendered r = render(dir, false, 1);
        expectclean(r, dir);
        EXPECT_TRUE(r.ended) << dir << " does not end within a second";
        EXPECT_LE(r.pcm.size(), size_t(samplerate)) << dir << " is longer than half a second";
        EXPECT_GE(r.pcm.size(), size_t(samplerate / 10)) << dir << " is under 0.05 s";
    }
}

TEST(ShippedMusic, ExactlyEightEffects) {
    const std::string sfx = std::string(QV_SOURCE_DIR) + "/data/sfx/";
    for (int i = 0; i < numeffects; i++)
        EXPECT_TRUE(std::filesystem::is_directory(sfx + std::to_string(i))) << i;
    // The game stops its scan at the first missing directory.
    EXPECT_FALSE(std::filesystem::exists(sfx + std::to_string(numeffects)));
}

TEST(ShippedMusic, EveryMissionTuneExists) {
    ScopedChdir here(QV_SOURCE_DIR);
    std::set<std::string> used;
    int n = 0;
    for (; std::filesystem::is_directory("data/levels/" + std::to_string(n)); n++) {
        testing::internal::CaptureStdout();
        std::string tune;
        {
            Level level(n);
            tune = level.tune;
        }
        testing::internal::GetCapturedStdout();
        ASSERT_FALSE(tune.empty()) << "level " << n << " names no tune";
        EXPECT_TRUE(std::filesystem::is_regular_file(tunedir(tune) + "channels.txt"))
            << "level " << n << " asks for the missing tune " << tune;
        used.insert(tune);
    }
    EXPECT_GT(n, 0) << "no levels found";
    // Every mission tune written is one a level plays.
    for (const char* name : missiontunes) {
        if (std::string(name) == "boss") continue;
        EXPECT_TRUE(used.count(name)) << name << " is unused";
    }
}
