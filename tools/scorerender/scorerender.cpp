// scorerender: renders a score directory to a WAV file, to listen to a score
// outside the game.
//
//   scorerender [-l] [-s SECONDS] [-v LEVEL] SCOREDIR OUT.wav
//
// Without -l the channel files play once and the tune is rendered until it
// ends; with -l they loop as the game's music does.  Either way rendering
// stops after SECONDS (default 600 without -l, 60 with it).  LEVEL is the
// output level handed to the renderer (default 8, as in the game).

#include "audio/chiptune.h"
#include "tools/scorerender/wavwrite.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: scorerender [-l] [-s SECONDS] [-v LEVEL] SCOREDIR OUT.wav\n");
    return 1;
}

bool tonumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char** argv) {
    bool loop = false;
    double seconds = -1, level = 8.0;
    std::vector<std::string> args;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "-l") == 0) {
            loop = true;
        } else if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc) {
            if (!tonumber(argv[++i], seconds) || seconds < 0 || seconds > 86400) return usage();
        } else if (std::strcmp(argv[i], "-v") == 0 && i + 1 < argc) {
            if (!tonumber(argv[++i], level)) return usage();
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return usage();
        } else {
            args.push_back(argv[i]);
        }
    }
    if (args.size() != 2) return usage();
    if (seconds < 0) seconds = loop ? 60 : 600;

    std::string dir = args[0];
    if (dir.empty() || dir.back() != '/') dir += '/';
    chiptune tune(dir.c_str(), loop);
    if (!tune.hasData()) {
        std::fprintf(stderr, "scorerender: no score in %s\n", dir.c_str());
        return 2;
    }

    const long limit = 2 * long(seconds * samplerate);
    const int block = 22050;
    std::vector<short> pcm;
    std::vector<short> buf(block);
    while (long(pcm.size()) < limit) {
        int want = int(std::min<long>(block, limit - long(pcm.size())));
        int got = tune.parse16(buf.data(), want, float(level));
        pcm.insert(pcm.end(), buf.begin(), buf.begin() + got);
        if (got < want) break;
    }
    if (!writewav(args[1], pcm, 2, samplerate)) {
        std::fprintf(stderr, "scorerender: cannot write %s\n", args[1].c_str());
        return 3;
    }
    std::printf("%s: %ld frames (%.3f s)%s\n", args[1].c_str(), long(pcm.size() / 2),
                double(pcm.size() / 2) / samplerate, tune.done() ? "" : ", cut at the limit");
    return 0;
}
