// The shipped scores, rendered through the game's own synthesiser: every tune
// the screens, the missions and the end of a mission ask for is there and
// parses without a message, the looping tunes sound, the jingles and effects
// end, nothing reaches the limits of the 16-bit range, and exactly eight
// effects stand in a row.  Then what a listener would notice: a looping tune
// whose channels drift apart, a gap of silence in a loop or at its seam, a
// mission tune much louder than the next or too short for a mission, a lead
// drowned by its own accompaniment, two tunes beating the same drum track,
// and effects of very different loudness.

#include "audio/chiptune.h"
#include "base/textf.h"
#include "tests/support/tempdir.h"
#include "world/level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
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

// A stereo frame below this on both sides (about -40 dBFS) is silence.
constexpr int quietsample = 328;
// The longest silence a looping tune may hold, its loop seam included.
constexpr long longestgap = samplerate / 20;
// The widest spread of loudness among the mission tunes, and among the effects.
constexpr double missionspread = 2.0;
constexpr double effectspread = 6.0;
// How far the lead stands above an accompaniment that shares its octaves.
constexpr double leadmargin = 4.0;
// A mission lasts 70 to 120 seconds; a loop this long is heard at most about
// twice and a half.
constexpr double shortestmissionloop = 45.0;

struct Rendered {
    bool hasdata = false;
    std::vector<short> pcm; // every sample the tune produced, up to the limit
    bool ended = false;     // a call returned fewer samples than asked
    std::string printed;    // standard output and error while it was built and rendered
};

// Builds the tune of `dir` (relative to the repository, or absolute) the way
// the game does and renders up to `frames` stereo frames of it in
// quarter-second blocks (a little more when the last block runs over).
Rendered renderframes(const std::string& dir, bool loop, long frames) {
    ScopedChdir here(QV_SOURCE_DIR);
    Rendered out;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        chiptune tune(dir.c_str(), loop);
        out.hasdata = tune.hasData();
        const int block = 22050;
        const long limit = frames * 2;
        std::vector<short> buf(block);
        if (out.hasdata) out.pcm.reserve(size_t(limit + block));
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

Rendered render(const std::string& dir, bool loop, double seconds) {
    return renderframes(dir, loop, long(seconds * samplerate));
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

std::vector<std::string> loopingtunes() {
    std::vector<std::string> names(std::begin(screentunes), std::end(screentunes));
    names.insert(names.end(), std::begin(missiontunes), std::end(missiontunes));
    return names;
}

// The score of a tune as its files hold it: one wave code and one channel
// file text per channel.
struct Score {
    std::vector<int> waves;
    std::vector<std::string> files;
};

Score readscore(const std::string& dir) {
    const std::string root = std::string(QV_SOURCE_DIR) + "/" + dir;
    Score s;
    std::istringstream list(readfile(root + "channels.txt"));
    int count = 0;
    list >> count;
    for (int i = 0; i < count; i++) {
        int wave = 0;
        list >> wave;
        s.waves.push_back(wave);
        s.files.push_back(readfile(root + textf("channel%d.ctc", i)));
    }
    return s;
}

// Writes `s` as a score directory under `dir` with the wave codes `waves`
// (a negative code keeps a channel in time but silent) and returns its path.
std::string writescore(const TempDir& dir, const std::string& name, const Score& s,
                       const std::vector<int>& waves) {
    std::string list = std::to_string(waves.size());
    for (int w : waves) list += " " + std::to_string(w);
    dir.write(name + "/channels.txt", list + "\n");
    for (size_t i = 0; i < waves.size(); i++)
        dir.write(name + textf("/channel%zu.ctc", i), s.files[i]);
    return dir.file(name) + "/";
}

// Frames that each channel lasts when its file plays once on its own (up to
// an hour), counted without keeping the sound: a silent wave code keeps time.
std::vector<long> channellengths(const Score& s) {
    TempDir dir;
    std::vector<long> out;
    std::vector<short> buf(2 * samplerate);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const std::string& file : s.files) {
        Score one{{-1}, {file}};
        const std::string solo = writescore(dir, textf("len%zu", out.size()), one, {-1});
        chiptune tune(solo.c_str(), false);
        long samples = 0;
        int got = 0;
        do {
            got = tune.parse16(buf.data(), int(buf.size()), gamelevel);
            samples += got;
        } while (got == int(buf.size()) && samples < 3600L * 2 * samplerate);
        out.push_back(samples / 2);
    }
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return out;
}

// One pass of a looping tune in frames: its longest channel.
long passlength(const Score& s) {
    std::vector<long> lengths = channellengths(s);
    return lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end());
}

double decibels(double rms) {
    return 20 * std::log10(std::max(rms, 1e-9) / 32768.0);
}

double rmsof(const std::vector<short>& pcm, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; i++) sum += double(pcm[i]) * pcm[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// Loudness in dBFS (RMS over both sides) of the first `frames` frames.
double loudness(const std::vector<short>& pcm, long frames) {
    return decibels(rmsof(pcm, 0, std::min(pcm.size(), size_t(2 * frames))));
}

// The longest run of frames that are silent on both sides.
long longestsilence(const std::vector<short>& pcm) {
    long best = 0, run = 0;
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
        bool quiet = std::abs(pcm[i]) < quietsample && std::abs(pcm[i + 1]) < quietsample;
        run = quiet ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// The run of silent frames at the very end.
long trailingsilence(const std::vector<short>& pcm) {
    long run = 0;
    for (size_t i = pcm.size();
         i >= 2 && std::abs(pcm[i - 2]) < quietsample && std::abs(pcm[i - 1]) < quietsample; i -= 2)
        run++;
    return run;
}

// How one channel sounds on its own, judged over 50 ms windows: its loudness
// while it sounds, and the span of its pitch (10th to 90th percentile, in
// semitones above A440) estimated from sign changes.
struct Part {
    double level = -200;
    double low = 0, high = 0;
};

Part partof(const std::vector<short>& pcm) {
    const size_t window = 2 * (samplerate / 20);
    std::vector<double> pitches;
    double power = 0;
    size_t sounding = 0;
    for (size_t start = 0; start + window <= pcm.size(); start += window) {
        const double r = rmsof(pcm, start, start + window);
        if (decibels(r) < -45) continue;
        power += r * r;
        sounding++;
        int changes = 0;
        for (size_t i = start + 2; i < start + window; i += 2)
            if ((pcm[i] >= 0) != (pcm[i - 2] >= 0)) changes++;
        if (changes > 0) pitches.push_back(12 * std::log2(changes * 10.0 / 440.0));
    }
    Part p;
    if (sounding == 0 || pitches.empty()) return p;
    std::sort(pitches.begin(), pitches.end());
    p.level = decibels(std::sqrt(power / double(sounding)));
    p.low = pitches[pitches.size() / 10];
    p.high = pitches[pitches.size() * 9 / 10];
    return p;
}

// The channel file text of a drum track as a listener hears it: without its
// comments, its spacing and its tempo, so one pattern played at two tempos
// is recognised as the same.
std::string drumpattern(const std::string& file) {
    std::string out;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find(';'));
        for (char c : line)
            if (c != ' ') out += c;
    }
    if (!out.empty() && (out[0] == 'l' || out[0] == 'L')) {
        size_t end = 1;
        while (end < out.size() && std::isdigit(static_cast<unsigned char>(out[end]))) end++;
        out.erase(0, end);
    }
    return out;
}

} // namespace

TEST(ShippedMusic, LoopingTunesPlayCleanlyThroughTheirSeam) {
    // A whole pass and ten seconds of the next: every note is read once and
    // the tune goes on past the end of its files.
    for (const std::string& name : loopingtunes()) {
        const long frames = passlength(readscore(tunedir(name))) + 10L * samplerate;
        Rendered r = renderframes(tunedir(name), true, frames);
        expectclean(r, tunedir(name));
        EXPECT_FALSE(r.ended) << name << " stopped instead of looping";
        EXPECT_GE(r.pcm.size(), size_t(2 * frames)) << name;
    }
}

TEST(ShippedMusic, JinglesEndWithinTenSeconds) {
    for (const char* name : jingles) {
        Rendered r = render(tunedir(name), false, 10);
        expectclean(r, tunedir(name));
        EXPECT_TRUE(r.ended) << name << " does not end";
        // A jingle is a few seconds, long enough to be heard as a tune.
        EXPECT_GT(r.pcm.size(), size_t(samplerate * 2)) << name << " is under a second";
        // It ends as its last notes fade, not after a stretch of nothing.
        EXPECT_LE(trailingsilence(r.pcm), longestgap) << name << " ends in silence";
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

TEST(ShippedMusic, LoopingTunesKeepTheirChannelsInStep) {
    // A channel that is a note short drifts against the others on every pass.
    for (const std::string& name : loopingtunes()) {
        std::vector<long> lengths = channellengths(readscore(tunedir(name)));
        ASSERT_FALSE(lengths.empty()) << name;
        for (size_t i = 1; i < lengths.size(); i++)
            EXPECT_EQ(lengths[i], lengths[0]) << name << " channel " << i;
    }
}

TEST(ShippedMusic, LoopingTunesNeverFallSilent) {
    // One pass and a second beyond it, so a gap at the loop seam shows too.
    for (const std::string& name : loopingtunes()) {
        const long pass = passlength(readscore(tunedir(name)));
        Rendered r = renderframes(tunedir(name), true, pass + samplerate);
        ASSERT_GT(r.pcm.size(), size_t(2 * pass)) << name;
        const long gap = longestsilence(r.pcm);
        EXPECT_LE(gap, longestgap)
            << name << " falls silent for " << double(gap) / samplerate << " s";
    }
}

TEST(ShippedMusic, MissionTunesLoopLongEnoughForAMission) {
    std::vector<std::string> names(std::begin(missiontunes), std::end(missiontunes));
    names.push_back("title");
    for (const std::string& name : names) {
        const double seconds = double(passlength(readscore(tunedir(name)))) / samplerate;
        EXPECT_GE(seconds, shortestmissionloop) << name << " loops after " << seconds << " s";
    }
}

TEST(ShippedMusic, MissionTunesShareOneLoudness) {
    // A mission follows the last; none may jump out or sink away.
    std::map<double, std::string> byloudness;
    for (const char* name : missiontunes) {
        const long pass = passlength(readscore(tunedir(name)));
        byloudness[loudness(renderframes(tunedir(name), true, pass).pcm, pass)] = name;
    }
    ASSERT_FALSE(byloudness.empty());
    const auto quietest = byloudness.begin();
    const auto loudest = std::prev(byloudness.end());
    EXPECT_LE(loudest->first - quietest->first, missionspread)
        << loudest->second << " at " << loudest->first << " dBFS, " << quietest->second << " at "
        << quietest->first << " dBFS";
}

TEST(ShippedMusic, EffectsShareOneLoudness) {
    // Every effect is heard over the music of its screen; none may vanish.
    std::map<double, int> byloudness;
    for (int i = 0; i < numeffects; i++) {
        Rendered r = render("data/sfx/" + std::to_string(i) + "/", false, 1);
        byloudness[loudness(r.pcm, long(r.pcm.size() / 2))] = i;
    }
    const auto quietest = byloudness.begin();
    const auto loudest = std::prev(byloudness.end());
    EXPECT_LE(loudest->first - quietest->first, effectspread)
        << "effect " << loudest->second << " at " << loudest->first << " dBFS, effect "
        << quietest->second << " at " << quietest->first << " dBFS";
}

TEST(ShippedMusic, LeadStandsAboveItsAccompaniment) {
    // Channel 0 of a mission tune carries the lead.  Any other tuned channel
    // that reaches into the lead's octaves must stay well under it.
    for (const char* name : missiontunes) {
        SCOPED_TRACE(name);
        const Score score = readscore(tunedir(name));
        ASSERT_GT(score.waves.size(), 1u);
        const long pass = passlength(score);
        TempDir dir;
        std::vector<Part> parts;
        for (size_t keep = 0; keep < score.waves.size(); keep++) {
            if (score.waves[keep] == wavenoise) {
                parts.emplace_back();
                continue;
            }
            std::vector<int> waves(score.waves.size(), -1);
            waves[keep] = score.waves[keep];
            const std::string solo = writescore(dir, "solo" + std::to_string(keep), score, waves);
            parts.push_back(partof(renderframes(solo, true, pass).pcm));
        }
        const Part& lead = parts[0];
        ASSERT_GT(lead.level, -60) << "the lead is silent";
        for (size_t c = 1; c < parts.size(); c++) {
            if (score.waves[c] == wavenoise) continue;
            const bool shared = parts[c].high >= lead.low && parts[c].low <= lead.high;
            if (shared) {
                EXPECT_LE(parts[c].level, lead.level - leadmargin)
                    << "channel " << c << " shares the lead's octaves";
            }
        }
    }
}

TEST(ShippedMusic, EveryLoopingTuneHasADrumTrackOfItsOwn) {
    std::map<std::string, std::string> owner;
    for (const std::string& name : loopingtunes()) {
        const Score score = readscore(tunedir(name));
        auto drums = std::find(score.waves.begin(), score.waves.end(), int(wavenoise));
        ASSERT_NE(drums, score.waves.end()) << name << " has no drum track";
        const std::string pattern = drumpattern(score.files[size_t(drums - score.waves.begin())]);
        auto [at, fresh] = owner.emplace(pattern, name);
        EXPECT_TRUE(fresh) << name << " beats the drum track of " << at->second;
    }
}
