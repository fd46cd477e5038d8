#pragma once
// Level files for the tests, "data/levels/<n>/config.txt" in a TempDir: any
// text at all (the level reader's own tests), or a level described by the
// fields the screens show, valid unless a test changes it.  And catalogue
// models for the schedules to name.

#include "base/textf.h"
#include "tests/support/tempdir.h"
#include "world/ship.h"

#include <string>
#include <vector>

struct testlevel {
    std::string name = "Training Run";
    std::string description = "Fly\\and shoot.";
    int alwaysopen = 0;
    std::vector<int> unlocks; // missions that clearing this one opens
    int light[3] = {100, 200, 300};
    // The lines after "enemies".
    std::string schedule = "e 1.0 100 0\ne 2.0 200 0\nf 3.0 320 0 0 3\n";
    // Only the header: enough for the mission detection, which reads no more.
    bool headeronly = false;
};

// The file of `l`: its header (reward 0, tune "level", 60 s of scrolling, one
// row per layer at 10, 20 and 30 units a second, one layer beneath the ships,
// light colour (1, 0.5, 0.25)), three maps of tile 0 and the schedule.
inline std::string leveltext(const testlevel& l) {
    std::string text = l.name + "\n" + l.description + "\n";
    text += textf("%d %d", l.alwaysopen, int(l.unlocks.size()));
    for (int unlock : l.unlocks) text += textf(" %d", unlock);
    text += textf(" 0 level 60 1 1 1 10 20 30 1 %d %d %d 1 0.5 0.25\n", l.light[0], l.light[1],
                  l.light[2]);
    if (l.headeronly) return text;
    for (int layer = 1; layer <= 3; ++layer) text += textf("layer%d\n0 0 0 0 0 0 0 0 0 0\n", layer);
    return text + "enemies\n" + l.schedule;
}

inline void writelevel(const TempDir& dir, int n, const std::string& text) {
    dir.write(textf("data/levels/%d/config.txt", n), text);
}

inline void writelevel(const TempDir& dir, int n, const testlevel& l) {
    writelevel(dir, n, leveltext(l));
}

// A catalogue model: type id with behaviour code ai and no guns.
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
