// scorestats: measures score directories the way a composer listens to them,
// in numbers: length, loudness, peak, the longest silence and, channel by
// channel, how loud and how high each part sits.
//
//   scorestats [-j] [-b FRAMES] SCOREDIR...
//
// Looping tunes (the default) are measured over one pass of their longest
// channel, and their silences across two passes, so a gap at the loop point
// shows.  With -j the scores are jingles or effects: rendered once to their
// end, with the silence at their tail reported.  FRAMES is the length of one
// bar in synthesis frames; with it the length is also given in bars.

#include "audio/chiptune.h"
#include "base/textf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Below this a stereo frame counts as silence (about -40 dBFS).
constexpr int quiet = 328;
// Loudness and pitch are judged over windows of 50 ms.
constexpr long window = samplerate / 20;

std::vector<short> render(const std::string& dir, bool loop, long frames) {
    chiptune tune(dir.c_str(), loop);
    std::vector<short> pcm;
    if (!tune.hasData()) return pcm;
    std::vector<short> buf(22050);
    while (long(pcm.size()) < 2 * frames) {
        int got = tune.parse16(buf.data(), int(buf.size()), 8.0f);
        pcm.insert(pcm.end(), buf.begin(), buf.begin() + got);
        if (got < int(buf.size())) break;
    }
    if (long(pcm.size()) > 2 * frames) pcm.resize(size_t(2 * frames));
    return pcm;
}

double db(double rms) {
    return rms > 0 ? 20 * std::log10(rms / 32768.0) : -999;
}

double rmsof(const std::vector<short>& pcm, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; i++) sum += double(pcm[i]) * pcm[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

bool silent(const std::vector<short>& pcm, size_t frame) {
    return std::abs(pcm[2 * frame]) < quiet && std::abs(pcm[2 * frame + 1]) < quiet;
}

// Longest run of silent frames, and the frame it starts at.
std::pair<long, long> longestsilence(const std::vector<short>& pcm) {
    long best = 0, at = 0, run = 0;
    for (size_t f = 0; f < pcm.size() / 2; f++) {
        run = silent(pcm, f) ? run + 1 : 0;
        if (run > best) best = run, at = long(f) - run + 1;
    }
    return {best, at};
}

struct Score {
    std::vector<int> waves;
    std::vector<std::string> files;
};

Score readscore(const std::string& dir) {
    Score s;
    std::ifstream in(dir + "/channels.txt");
    int n = 0;
    in >> n;
    for (int i = 0; i < n && i < maxchannels; i++) {
        int w = 0;
        in >> w;
        s.waves.push_back(w);
        std::ifstream f(dir + textf("/channel%d.ctc", i));
        std::stringstream text;
        text << f.rdbuf();
        s.files.push_back(text.str());
    }
    return s;
}

// A copy of the score in `tmp` in which only channel `keep` sounds; every
// other channel keeps its timing through a silent wave code.
std::string solo(const Score& s, int keep, const fs::path& tmp) {
    fs::path dir = tmp / textf("solo%d", keep);
    fs::create_directories(dir);
    std::ofstream ch(dir / "channels.txt");
    ch << s.waves.size();
    for (size_t i = 0; i < s.waves.size(); i++) ch << ' ' << (int(i) == keep ? s.waves[i] : -1);
    ch << '\n';
    for (size_t i = 0; i < s.files.size(); i++)
        std::ofstream(dir / textf("channel%zu.ctc", i)) << s.files[i];
    return dir.string() + "/";
}

// Frames that channel `ch` alone lasts when it plays once.
long channellength(const Score& s, int ch, const fs::path& tmp) {
    fs::path dir = tmp / textf("len%d", ch);
    fs::create_directories(dir);
    std::ofstream(dir / "channels.txt") << "1 -1\n";
    std::ofstream(dir / "channel0.ctc") << s.files[size_t(ch)];
    return long(render(dir.string() + "/", false, 3600L * samplerate).size() / 2);
}

const char* const names[] = {"c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"};

std::string notename(double hz) {
    if (hz <= 0) return "-";
    int index = int(std::lround(57 + 12 * std::log2(hz / 440.0)));
    if (index < 0) return "low";
    return textf("o%d%s", index / 12, names[index % 12]);
}

// Loudness over the windows in which a solo channel sounds, and the 10th and
// 90th percentiles of its pitch estimated from sign changes.
void channelreport(const std::vector<short>& pcm, int wave) {
    std::vector<double> hz;
    double sum = 0;
    long frames = 0;
    for (size_t start = 0; start + 2 * window <= pcm.size(); start += 2 * window) {
        double r = rmsof(pcm, start, start + 2 * window);
        if (db(r) < -45) continue;
        sum += r * r * 2 * window;
        frames += window;
        int changes = 0;
        for (size_t i = start + 2; i < start + 2 * window; i += 2)
            if ((pcm[i] >= 0) != (pcm[i - 2] >= 0)) changes++;
        hz.push_back(changes * 20 / 2.0);
    }
    std::sort(hz.begin(), hz.end());
    double level = frames ? db(std::sqrt(sum / double(2 * frames))) : -999;
    std::printf("  sounding %4.0f%%  level %6.1f dBFS",
                100.0 * double(frames) / double(pcm.size() / 2), level);
    if (wave != wavenoise && !hz.empty())
        std::printf("  range %s..%s", notename(hz[hz.size() / 10]).c_str(),
                    notename(hz[hz.size() * 9 / 10]).c_str());
    std::printf("\n");
}

void report(const std::string& dir, bool jingle, long bar, const fs::path& tmp) {
    Score s = readscore(dir);
    if (s.waves.empty()) {
        std::printf("%s: no score\n", dir.c_str());
        return;
    }
    std::vector<long> lengths;
    for (size_t i = 0; i < s.waves.size(); i++) lengths.push_back(channellength(s, int(i), tmp));
    long length = *std::max_element(lengths.begin(), lengths.end());
    std::vector<short> pcm = render(dir, !jingle, jingle ? length + samplerate : 2 * length);
    long frames = long(pcm.size() / 2);
    long measured = jingle ? frames : length;
    double rms = rmsof(pcm, 0, size_t(2 * std::min(measured, frames)));
    int peak = 0;
    for (short v : pcm) peak = std::max(peak, std::abs(int(v)));
    auto [gap, at] = longestsilence(pcm);
    long tail = 0;
    while (tail < frames && silent(pcm, size_t(frames - 1 - tail))) tail++;

    std::printf("%s: %.3f s", dir.c_str(), double(measured) / samplerate);
    if (bar > 0) std::printf(" (%.2f bars)", double(measured) / double(bar));
    std::printf("  rms %.1f dBFS  peak %.1f dBFS (%d)  longest silence %.3f s at %.3f s", db(rms),
                db(peak), peak, double(gap) / samplerate, double(at) / samplerate);
    if (jingle) std::printf("  tail %.3f s", double(tail) / samplerate);
    std::printf("\n");
    for (size_t i = 0; i < s.waves.size(); i++) {
        std::printf(" ch%zu wave %d length %ld%s", i, s.waves[i], lengths[i],
                    lengths[i] != length ? " (SHORT)" : "");
        channelreport(render(solo(s, int(i), tmp), !jingle, measured), s.waves[i]);
    }
}

} // namespace

int main(int argc, char** argv) {
    bool jingle = false;
    long bar = 0;
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "-j") == 0) {
            jingle = true;
        } else if (std::strcmp(argv[i], "-b") == 0 && i + 1 < argc) {
            bar = std::atol(argv[++i]);
        } else {
            dirs.push_back(argv[i]);
        }
    }
    if (dirs.empty()) {
        std::fprintf(stderr, "usage: scorestats [-j] [-b FRAMES] SCOREDIR...\n");
        return 1;
    }
    char pattern[] = "/tmp/scorestatsXXXXXX";
    if (!mkdtemp(pattern)) return 2;
    const fs::path tmp(pattern);
    for (const std::string& d : dirs) {
        std::string dir = d;
        if (dir.back() != '/') dir += '/';
        report(dir, jingle, bar, tmp);
        fs::remove_all(tmp);
        fs::create_directories(tmp);
    }
    fs::remove_all(tmp);
    return 0;
}
