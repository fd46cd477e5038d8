// Fuzzing the gun file reader: any bytes at all are read as gun type 3's
// record, then as the content loader does, the description after it.  The
// gun that comes out must keep what the rest of the game relies on: a
// terminated name, fire delays that are positive numbers, shot stages that
// name a kind that exists or end.  Then it is mounted on a player ship and
// on an enemy, at its highest and its lowest level, and their volleys fly a
// second against the other side as a mission flies them.

#include "fuzzfiles.h"
#include "shell/loop/loaders_files.h"
#include "world/gun.h"
#include "world/patterns.h"
#include "world/shipgrid.h"
#include "world/shot.h"

#include <cmath>
#include <cstring>
#include <list>
#include <memory>

namespace {

// Volleys of g fired by a ship of `side` at `level` for a second, flown
// against three ships of the other side; the shots are removed as a mission
// removes them.
void fly(const gun& g, int side, int level) {
    std::list<ship> others(3);
    float x = 200;
    for (ship& o : others) {
        o.x = x;
        o.y = side ? 300 : 40;
        o.player = side ? 0 : 1;
        x += 100;
    }
    ship shooter;
    shooter.x = 300;
    shooter.y = side ? 40 : 400;
    shooter.player = side;
    shooter.gun1 = g;
    shooter.gun1.gunlevel = level;
    std::list<shot> shots;
    shipgrid grid;
    for (int frame = 0; frame < 60; ++frame) {
        if (shooter.gun1.fire()) doshots(&shooter.gun1, &shots, &shooter);
        shooter.gun1.update(1.0 / 60, true);
        grid.build(others);
        for (shot& s : shots) {
            s.update(1.0 / 60, &others);
            if (side) {
                if (ship* hit = grid.firstoverlap(s.x, s.y, s.w, s.h)) s.hitship(hit);
            } else {
                for (ship& o : others) {
                    if (s.hit) break;
                    s.hitship(&o);
                }
            }
        }
        shots.remove_if(shotgone);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = openbytes(data, size);
    require(f != nullptr, "the input could not be opened");
    gun g;
    g.readrecord(f, 3);
    std::unique_ptr<char[]> description(readdescription(f));
    std::fclose(f);

    require(g.id == 3, "the gun lost its type");
    require(strnlen(g.name, sizeof g.name) < sizeof g.name, "an unterminated name");
    require(g.gunlevel == 0 && g.cooldown == 0, "not a fresh gun");
    for (float d : g.firedelay) require(std::isfinite(d) && d > 0, "a fire delay not above 0");
    const shottables& t = g.tables();
    for (int k = 0; k < numshotkinds; ++k)
        require(t.nextkind[k] >= -1 && t.nextkind[k] < numshotkinds, "a stage names no kind");
    if (description)
        require(strnlen(description.get(), descriptionsize) < std::size_t(descriptionsize),
                "an unterminated description");

    fly(g, 1, numgunlevels - 1);
    fly(g, 0, 0);
    return 0;
}
