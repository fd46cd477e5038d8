#pragma once
// Level files for the screen tests, written into a test directory: one row
// per tile layer, no tile images, and a schedule of the given lines.

#include "tests/support/tempdir.h"

#include <string>

struct testlevel {
    std::string name = "Training Run";
    std::string description = "Fly\\and shoot.";
    int alwaysopen = 0;
    int light[3] = {100, 200, 300};
    std::string schedule = "e 1.0 100 0\ne 2.0 200 0\nf 3.0 320 0 0 3\n";
};

inline void writelevel(const TempDir& dir, int n, const testlevel& l) {
    std::string text = l.name + "\n" + l.description + "\n";
    text += std::to_string(l.alwaysopen) + " 0 0 level 60 1 1 1 10 20 30 1 ";
    text += std::to_string(l.light[0]) + " " + std::to_string(l.light[1]) + " " +
            std::to_string(l.light[2]) + " 1 0.5 0.25\n";
    for (int layer = 1; layer <= 3; ++layer)
        text += "layer" + std::to_string(layer) + "\n0 0 0 0 0 0 0 0 0 0\n";
    text += "enemies\n" + l.schedule;
    dir.write("data/levels/" + std::to_string(n) + "/config.txt", text);
}
