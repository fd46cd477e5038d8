// autopilot: flies every mission of data/ headless with the steering rule of
// autopilot.h and prints how often it is cleared, over N seeds, with the ship
// a player could sensibly have at that point of the campaign.
//
//   autopilot [-n SEEDS] [-m MISSION] [ROOT]
//
// ROOT is the directory that holds data/ (default: the working directory).

#include "tools/autopilot/autopilot.h"

#include "world/level.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A ship as a player fits it out: a catalogue type, the stat steps bought
// with its upgrade allowance (ten points of armour, shield, speed or agility,
// or one expansion slot each), and its two guns with their levels (gun -1
// keeps the type's own gun).
struct setup {
    const char* label;
    int type;
    int armor, shield, speed, agility, slots;
    int gun1, level1, gun2, level2;
};

// The campaign as a player climbs it: which ship flies which missions.  The
// starting ship first, as bought; then the same ship upgraded within its
// allowance; then ships and guns the earlier missions reward.
struct stage {
    int first, last; // missions flown with this setup
    setup fit;
};
const stage campaign[] = {
    {0, 0, {"Kestrel as bought", 0, 0, 0, 0, 0, 0, -1, 0, -1, 0}},
    {1, 2, {"Kestrel +6 mods, guns 1/1", 0, 3, 3, 0, 0, 0, -1, 1, -1, 1}},
    {3, 6, {"Kestrel 14 mods, guns 3/3", 0, 5, 5, 2, 2, 0, -1, 3, -1, 3}},
    {7, 12, {"Raptor 12 mods, guns 3/3", 13, 5, 5, 1, 1, 0, -1, 3, -1, 3}},
    {13, 19, {"Marauder 10 mods, guns 3/2", 16, 4, 4, 1, 1, 0, -1, 3, -1, 2}},
};

ship fitout(const catalogue& c, const setup& s) {
    ship out(c.ships[size_t(s.type)]);
    out.player = 1;
    out.maxarmor += 10 * s.armor;
    out.maxshield += 10 * s.shield;
    out.speed += 10.0f * float(s.speed);
    out.agility += 10.0f * float(s.agility);
    out.expslots += s.slots;
    if (s.gun1 >= 0) out.gun1 = c.guns[size_t(s.gun1)];
    if (s.gun2 >= 0) out.gun2 = c.guns[size_t(s.gun2)];
    out.gun1.gunlevel = s.level1;
    out.gun2.gunlevel = s.level2;
    return out;
}

const setup* setupfor(int mission) {
    for (const stage& s : campaign)
        if (s.first <= mission && mission <= s.last) return &s.fit;
    return nullptr;
}

// Clears out of `seeds` flights, and the mean share of the schedule shot down.
void measure(const headlessmissions& h, int n, const setup& fit, int seeds) {
    const ship flown = fitout(h.shipsandguns(), fit);
    int clears = 0, undecided = 0;
    double killshare = 0, seconds = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        const flightoutcome o = h.fly(n, flown, unsigned(seed));
        clears += o.cleared;
        undecided += !o.decided;
        killshare += double(o.kills) / o.scheduled;
        seconds += o.seconds;
    }
    Level level(n);
    std::printf("%2d  %-14s %-28s %2d/%-2d  kills %3.0f%%  %5.1f s%s\n", n, level.name, fit.label,
                clears, seeds, 100 * killshare / seeds, seconds / seeds,
                undecided ? "  (some undecided)" : "");
}

} // namespace

int main(int argc, char** argv) {
    int seeds = 20, only = -1;
    std::string root = ".";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-n") && i + 1 < argc) {
            seeds = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "-m") && i + 1 < argc) {
            only = std::atoi(argv[++i]);
        } else {
            root = argv[i];
        }
    }
    headlessmissions h(root);
    if (h.missions() == 0) {
        std::fprintf(stderr, "autopilot: no missions under %s/data/levels\n", root.c_str());
        return 1;
    }
    const int total = int(h.shipsandguns().ships.size());
    for (const stage& s : campaign)
        if (s.fit.type >= total) {
            std::fprintf(stderr, "autopilot: setup \"%s\" names no ship type\n", s.fit.label);
            return 1;
        }
    std::printf("mission             ship setup                   clears  mean    time\n");
    for (int n = 0; n < h.missions(); ++n) {
        if (only >= 0 && n != only) continue;
        if (const setup* fit = setupfor(n)) measure(h, n, *fit, seeds);
        if (n > 0) measure(h, n, campaign[0].fit, seeds);
    }
    return 0;
}
