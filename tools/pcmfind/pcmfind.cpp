// pcmfind: finds where a clip of rendered audio occurs in a recording, so a
// test can tell which tune the game played and when.
//
//   pcmfind RECORDING.raw CLIP.raw [PERCENT]
//
// Both files are raw 16-bit stereo (sox converts a WAV file: sox in.wav -t
// raw -e signed -b 16 out.raw).  The clip occurs where at least PERCENT of
// its samples (default 100) equal the recording's exactly: the noise voices
// of a tune draw from the game's one random stream, so a recording matches a
// separate rendering everywhere but where they sound.  Prints the frame (a
// pair of samples) of the recording at which the first occurrence begins and
// exits 0; exits 1 when the clip does not occur, 2 on an unreadable file or an
// empty clip.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool readsamples(const char* path, std::vector<std::int16_t>& samples) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    samples.resize(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return true;
}

// The positions of the clip's samples other than 0, looking only at every
// `stride`th one.
std::vector<size_t> sounding(const std::vector<std::int16_t>& clip, size_t stride) {
    std::vector<size_t> at;
    for (size_t i = 0; i < clip.size(); i += stride)
        if (clip[i] != 0) at.push_back(i);
    return at;
}

// Whether at most `misses` of the listed clip samples differ from the
// recording's from `at` on.  It stops at the first miss too many: where the
// clip is not, nearly every sample misses, and the search costs little there.
bool matches(const std::vector<std::int16_t>& rec, const std::vector<std::int16_t>& clip, size_t at,
             const std::vector<size_t>& listed, size_t misses) {
    size_t missed = 0;
    for (size_t i : listed)
        if (rec[at + i] != clip[i] && ++missed > misses) return false;
    return true;
}

// How many of `n` samples may miss when `percent` of them must match.
size_t allowedmisses(size_t n, double percent) {
    const double match = percent * double(n) / 100;
    if (match <= 0) return n;
    // The least whole number of matches that reaches the share.
    const size_t needed = size_t(match) + (double(size_t(match)) < match ? 1 : 0);
    return needed >= n ? 0 : n - needed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: pcmfind RECORDING.raw CLIP.raw [PERCENT]\n");
        return 2;
    }
    const double percent = argc == 4 ? std::atof(argv[3]) : 100.0;
    std::vector<std::int16_t> rec, clip;
    if (!readsamples(argv[1], rec) || !readsamples(argv[2], clip)) {
        std::fprintf(stderr, "pcmfind: cannot read both files\n");
        return 2;
    }
    // A sparse probe first, so the many places where the clip is not cost
    // little; then every sample where the probe agrees.
    const size_t stride = 97;
    const std::vector<size_t> probes = sounding(clip, stride), all = sounding(clip, 1);
    if (probes.empty()) {
        std::fprintf(stderr, "pcmfind: the clip is silent\n");
        return 2;
    }
    const size_t probemisses = allowedmisses(probes.size(), percent);
    const size_t allmisses = allowedmisses(all.size(), percent);
    for (size_t at = 0; at + clip.size() <= rec.size(); at += 2) {
        if (!matches(rec, clip, at, probes, probemisses)) continue;
        if (!matches(rec, clip, at, all, allmisses)) continue;
        std::printf("%zu\n", at / 2);
        return 0;
    }
    return 1;
}
