#pragma once
// Level files and ship catalogues for the level tests: files are written into
// a TempDir's data directory, ships are built directly.

#include "world/level.h"
#include "world/ship.h"

#include "tests/support/tempdir.h"

#include <string>
#include <vector>

// Writes the file of level n.
inline void writelevel(const TempDir& dir, int n, const std::string& text) {
    dir.write("data/levels/" + std::to_string(n) + "/config.txt", text);
}

// A valid header: always open, unlocks 2 and 3, reward -4, tune "battle",
// scrolling for 30 s, layers of 2, 1 and 0 rows at 96, 48 and 24 units a
// second, two layers beneath the ships, light at (320, 240, 100) in
// (0.5, 0.25, 1).
inline const std::string headerlines = "Two Words\n"
                                       "Briefing text.\n"
                                       "1 2 2 3 -4 battle 30\n"
                                       "2 1 0 96 48 24 2\n"
                                       "320 240 100 0.5 0.25 1\n";

// Maps for that header: layer 0 holds 0..19, layer 1 holds 20..29.
inline const std::string maplines = "layer1\n"
                                    "0 1 2 3 4 5 6 7 8 9\n"
                                    "10 11 12 13 14 15 16 17 18 19\n"
                                    "layer2\n"
                                    "20 21 22 23 24 25 26 27 28 29\n"
                                    "layer3\n";

// A catalogue model: type id with behaviour code ai.
inline ship model(int id, int ai) {
    ship s;
    s.id = id;
    s.ai = ai;
    s.gun1 = gun(false);
    s.gun2 = gun(false);
    return s;
}

// Three models with behaviour codes 5, 7 and 14.
inline std::vector<ship> threemodels() {
    return {model(0, 5), model(1, 7), model(2, 14)};
}
