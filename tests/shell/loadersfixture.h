#pragma once
// Data directories for the loader tests, written into a TempDir: gun and ship
// files in the games's record formats, each optionally followed by more text
// (a description after a '*').

#include "tests/support/tempdir.h"

#include <string>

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

// A level file that holds the header only (enough for detection), with
// `alwaysopen` as given and one unlock.
inline void writelevel(const TempDir& dir, int n, int alwaysopen = 0) {
    dir.write("data/levels/" + std::to_string(n) + "/config.txt",
              "Mission " + std::to_string(n) + "\nBriefing text.\n" + std::to_string(alwaysopen) +
                  " 1 " + std::to_string(n + 1) +
                  " 0 level\n-1\n4 4 4 10 20 30 1\n320 240 500 1 1 1\n");
}
