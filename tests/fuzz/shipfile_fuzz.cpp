// Fuzzing the ship file reader: any bytes at all are read as ship type 2's
// record against a small gun catalogue, then as the content loader does, the
// description after it.  The ship that comes out must keep what the rest of
// the game relies on: a terminated name, a size that is a positive number,
// guns from the catalogue, full armour and shield.  Then a copy of it flies
// a few frames with its behaviour against a player ship, as a level's enemy
// would.

#include "fuzzfiles.h"
#include "shell/loop/loaders_files.h"
#include "world/keyslots.h"
#include "world/ship.h"

#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<gun> guns = [] {
        std::vector<gun> all{gun(false), gun(true)};
        all.push_back(gun(true));
        all.back().id = 2;
        return all;
    }();
    std::FILE* f = openbytes(data, size);
    require(f != nullptr, "the input could not be opened");
    ship s;
    s.readrecord(f, 2, guns);
    std::unique_ptr<char[]> description(readdescription(f));
    std::fclose(f);

    require(s.id == 2, "the ship lost its type");
    require(strnlen(s.name, sizeof s.name) < sizeof s.name, "an unterminated name");
    require(std::isfinite(s.w) && s.w > 0 && std::isfinite(s.h) && s.h > 0,
            "a size that is not above 0");
    for (const gun* g : {&s.gun1, &s.gun2})
        require(g->id >= 0 && g->id < int(guns.size()), "a gun from outside the catalogue");
    require(s.armor == float(s.maxarmor) && s.shield == float(s.maxshield) && s.player == 0,
            "not a fresh ship");
    if (description)
        require(strnlen(description.get(), descriptionsize) < std::size_t(descriptionsize),
                "an unterminated description");

    ship enemy(s);
    enemy.x = 300;
    enemy.y = 470;
    std::list<ship> players(1);
    players.front().player = 1;
    const bool keys[numkeyslots] = {};
    // The mission removes a ship that has left or burnt out after its frame.
    for (int frame = 0; frame < 120 && !shipgone(enemy); ++frame)
        enemy.update(1.0 / 60, keys, &players);
    return 0;
}
