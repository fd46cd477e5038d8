/*
 * Sets which ships and guns each player can get. Ship flags come from the catalogue and gun flags
 * from what the hangars carry, and both are rebuilt from scratch rather than added to.
 */
#include "shell/screens/shopstock.h"

namespace {

void unlockmounted(const std::vector<ship>& hangar, std::vector<bool>& shopguns) {
    const auto unlock = [&shopguns](int id) {
        if (id >= 0 && id < int(shopguns.size())) shopguns[id] = true;
    };
    for (const ship& s : hangar) {
        unlock(s.gun1.id);
        unlock(s.gun2.id);
    }
}

} // namespace

void defaultships(std::vector<ship>& shipvec, std::vector<bool>& p1shopships,
                  std::vector<bool>& p2shopships) {
    p1shopships.clear();
    p2shopships.clear();
    for (const ship& s : shipvec) {
        p1shopships.push_back(s.ai == 0);
        p2shopships.push_back(s.ai == 0);
    }
}

void defaultguns(std::vector<ship>& p1hangar, std::vector<ship>& p2hangar, std::vector<gun>& gunvec,
                 std::vector<bool>& p1shopguns, std::vector<bool>& p2shopguns) {
    // Wiping first means a gun no longer mounted on any of that player's ships loses its entry.
    // Several ships with the same gun just set one flag again.
    p1shopguns.assign(gunvec.size(), false);
    p2shopguns.assign(gunvec.size(), false);
    unlockmounted(p1hangar, p1shopguns);
    unlockmounted(p2hangar, p2shopguns);
}
