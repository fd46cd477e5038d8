#pragma once
// Tiny score directories written by the tests, and helpers to render them.

#include "audio/chiptune.h"
#include "tests/support/tempdir.h"

#include <string>
#include <vector>

// Writes score directory `name` inside `dir`: channels.txt with the channel
// count and `waves`, and one channel file per entry of `channels`.  Returns the
// directory string as the game passes it (with a trailing '/').
inline std::string writescore(const TempDir& dir, const std::string& name,
                              const std::vector<int>& waves,
                              const std::vector<std::string>& channels) {
    std::string list = std::to_string(waves.size());
    for (int w : waves) list += " " + std::to_string(w);
    dir.write(name + "/channels.txt", list + "\n");
    for (size_t i = 0; i < channels.size(); i++)
        dir.write(name + "/channel" + std::to_string(i) + ".ctc", channels[i]);
    return dir.file(name) + "/";
}

// A looping tune that renders slower than it plays on any machine: channels 1
// to 7 each hold one note of a single frame and then end, so every channel
// file is opened again for every frame.  Channel 0 holds one long note,
// whose note time counts the frames rendered.
inline std::string writeslowscore(const TempDir& dir, const std::string& name) {
    std::vector<std::string> channels(maxchannels, "c");
    channels[0] = "o4a100";
    return writescore(dir, name, std::vector<int>(maxchannels, wavesquare), channels);
}

// Renders `samples` samples in one call; the returned count goes to *count.
inline std::vector<short> render(chiptune& tune, int samples, float vol = 1.0f,
                                 int* count = nullptr) {
    std::vector<short> pcm(samples, short(0x5555));
    int got = tune.parse16(pcm.data(), samples, vol);
    if (count) *count = got;
    return pcm;
}

// Every other sample from `first`: the left (0) or right (1) channel.
inline std::vector<int> side(const std::vector<short>& pcm, int first) {
    std::vector<int> out;
    for (size_t i = first; i < pcm.size(); i += 2) out.push_back(pcm[i]);
    return out;
}

// Lengths of the runs of equal values, each with its value: {value, length}.
inline std::vector<std::pair<int, int>> runs(const std::vector<int>& v) {
    std::vector<std::pair<int, int>> out;
    for (int x : v) {
        if (!out.empty() && out.back().first == x)
            out.back().second++;
        else
            out.push_back({x, 1});
    }
    return out;
}
