// Fuzzing the level file reader: any bytes at all are written as
// "data/levels/0/config.txt" in a private directory and read as the mission
// list reads a level (its header) and as a mission reads it (everything; the
// directory holds no tile image, so no GL call is made).  The level must keep
// what the game relies on: a terminated name and briefing, counts within
// what the game holds, a sorted schedule.  Then it runs a few minutes of its
// clock, as a mission does, releasing its enemies.

#include "fuzzfiles.h"
#include "world/level.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <vector>

namespace {

void checklevel(const Level& l) {
    require(strnlen(l.name, sizeof l.name) < sizeof l.name, "an unterminated name");
    require(strnlen(l.description, sizeof l.description) < sizeof l.description,
            "an unterminated briefing");
    require(strnlen(l.tune, sizeof l.tune) < sizeof l.tune, "an unterminated tune");
    require(l.numunlocks >= 0 && (l.numunlocks == 0 || l.unlocks), "an unlock count without list");
    require(l.underlayers >= 0 && l.underlayers <= numlayers, "underlayers out of range");
    for (int rows : l.layerrows) require(rows >= 0 && rows <= maxlayerrows, "rows out of range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<ship> catalogue = [] {
        std::vector<ship> all(3);
        for (int id = 0; id < 3; ++id) {
            all[std::size_t(id)].id = id;
            all[std::size_t(id)].ai = 2 * id + 1;
        }
        return all;
    }();
    enterworkdir();
    writefile("data/levels/0/config.txt", data, size);

    const Level header(0);
    checklevel(header);
    require(header.schedule.empty() && header.tilemap == nullptr, "a header read more");

    Level level(0, &catalogue);
    checklevel(level);
    require(std::is_sorted(level.schedule.begin(), level.schedule.end()), "an unsorted schedule");
    for (int layer = 0; layer < numlayers; ++layer) {
        require(level.numtiles[layer] == 0, "a tile image from nowhere");
        for (int row = -1; row <= level.layerrows[layer]; ++row)
            require(level.tileat(layer, row, 0) == -1, "a tile without an image");
    }
    std::list<ship> enemies;
    const std::size_t scheduled = level.schedule.size();
    for (int frame = 0; frame < 60; ++frame) {
        level.update(5.0, &enemies);
        for (int layer = 0; layer < numlayers; ++layer)
            require(level.layerrows[layer] == 0 ||
                        (level.scrollrow[layer] >= 0 &&
                         level.scrollrow[layer] < level.layerrows[layer]),
                    "a layer scrolled off its map");
    }
    require(enemies.size() + level.schedule.size() == scheduled, "an enemy went missing");
    return 0;
}
