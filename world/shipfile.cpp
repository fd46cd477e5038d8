// The ship file: one word and 12 numbers, read as a stream of tokens:
//   name  w h ("%f")  agility speed ("%f")  maxarmor maxshield  mods  expslots
//   gun1 gun2 (indices in the gun catalogue)  ai  unlock       (all "%i")
// What follows the last number (a description after '*') is the content
// loader's.  Then the images "data/ships/<id>/<i>.png", i = 0..11.

#include "base/textf.h"
#include "world/configreader.h"
#include "world/imageset.h"
#include "world/ship.h"

#include <cmath>
#include <string>

namespace {

// An index outside the catalogue mounts its first entry, the empty gun.
gun fromcatalogue(const std::vector<gun>& guns, int index) {
    if (guns.empty()) return gun(false);
    if (index < 0 || size_t(index) >= guns.size()) return guns[0];
    return guns[size_t(index)];
}

} // namespace

ship::ship(FILE* f, int sid, const std::vector<gun>& guns) : ship() {
    readrecord(f, sid, guns);
    bumpmapped = loadimageset(textf("data/ships/%i/", sid), tex, numshiptextures,
                              numshiptextures / 2, [this](int, int w, int h) {
                                  texw = w;
                                  texh = h;
                              });
}

void ship::readrecord(FILE* f, int sid, const std::vector<gun>& guns) {
    id = sid;
    const std::string config = textf("data/ships/%i/config.txt", sid);

    configreader r(f);
    int g1 = 0, g2 = 0;
    bool have1 = false, have2 = false;
    // Each read stops at the first token that fails; the rest keep the
    // defaults of a default ship.
    (void)(r.word(name, shipnamelength) && r.real(w) && r.real(h) && r.real(agility) &&
           r.real(speed) && r.integer(maxarmor) && r.integer(maxshield) && r.integer(mods) &&
           r.integer(expslots) && (have1 = r.integer(g1)) && (have2 = r.integer(g2)) &&
           r.integer(ai) && r.integer(unlock));
    if (!r.complete())
        std::printf(
            "Ship file %s ends early or holds a word that is not a number; the values from there "
            "on keep their defaults\n",
            config.c_str());
    if (sanesize(w) != w || sanesize(h) != h) {
        std::printf("Ship file %s has a size that is not above 0; using 16\n", config.c_str());
        w = sanesize(w);
        h = sanesize(h);
    }
    // A speed or agility that is not a number would fly the ship to an
    // infinite or undefined place, where it never leaves the field.
    if (!std::isfinite(speed) || !std::isfinite(agility)) {
        std::printf("Ship file %s has a speed or agility that is not a number; using 1\n",
                    config.c_str());
        if (!std::isfinite(speed)) speed = 1;
        if (!std::isfinite(agility)) agility = 1;
    }
    computederived();
    armor = float(maxarmor);
    shield = float(maxshield);
    player = 0;
    if (have1) gun1 = fromcatalogue(guns, g1);
    if (have2) gun2 = fromcatalogue(guns, g2);
}
