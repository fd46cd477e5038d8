#pragma once
// Data directories for the loader tests, written into a TempDir: gun and ship
// files in the games's record formats, each optionally followed by more text
// (a description after a '*').

#include "tests/support/tempdir.h"

#include <string>
#include <vector>

// A gun record: a name word, slot flags 3, pattern 0, then the ten-number
// tables (widths, heights, x and y velocities, damage, fire delays, motions,
// lives, next kinds, effects).
inline std::string gunrecord(const std::string& name) {
    std::string s = name + "\n3 0\n";
    const char* rows[] = {"8", "16", "0", "300", "10", "0.2", "1", "0", "-1", "0"};
    for (const char* value : rows) {
        for (int k = 0; k < 10; ++k) s += std::string(value) + (k < 9 ? " " : "\n");
    }
    return s;
}

// A ship record: name, size 32 x 24, agility 200, speed 150, armour 100,
// shield 50, mods 5, expansion slots 4, guns 1 and 0, behaviour `ai`,
// unlock 0.
inline std::string shiprecord(const std::string& name, int ai = 0) {
    return name + "\n32 24\n200 150\n100 50\n5\n4\n1 0\n" + std::to_string(ai) + "\n0";
}

inline void writegun(const TempDir& dir, int n, const std::string& after = "\n") {
    dir.write("data/guns/" + std::to_string(n) + "/config.txt",
              gunrecord("gun" + std::to_string(n)) + after);
}

inline void writeship(const TempDir& dir, int n, const std::string& after = "\n") {
    dir.write("data/ships/" + std::to_string(n) + "/config.txt",
              shiprecord("ship" + std::to_string(n)) + after);
}

// The numbered directories a content loader reads: which are present, and how
// many it takes.  Numbers run from 0 to the first gap, 20 at the most unless
// the loader is unlimited.
struct capcase {
    std::vector<int> present;
    bool unlimited;
    int count;
};

inline std::vector<capcase> capcases() {
    std::vector<int> upto24;
    for (int n = 0; n <= 24; ++n) upto24.push_back(n);
    return {
        {upto24, false, 20},
        {upto24, true, 25},
        {{0, 1, 3}, false, 2},
        {{0}, false, 1},
    };
}
