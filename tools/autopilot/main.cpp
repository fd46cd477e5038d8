// autopilot: flies every mission of data/ headless with the steering rule of
// autopilot.h and prints how often it is cleared, over N seeds, with the ship
// a player could sensibly have at that point of the campaign.
//
//   autopilot [-n SEEDS] [-m MISSION] [-s SETUP] [-l] [ROOT]
//
// ROOT is the directory that holds data/ (default: the working directory).
// By default each mission is flown with its campaign stage's setup and with
// the starting ship as bought; -s flies every mission with setup number
// SETUP instead, and -l lists the setups.

#include "tools/autopilot/autopilot.h"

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

// The setups measured, the campaign's stages first.
const setup setups[] = {
    {"Kestrel as bought", 0, 0, 0, 0, 0, 0, -1, 0, -1, 0},
    {"Kestrel +6 mods, guns 1/1", 0, 3, 3, 0, 0, 0, -1, 1, -1, 1},
    {"Kestrel 14 mods, guns 3/3", 0, 5, 5, 2, 2, 0, -1, 3, -1, 3},
    {"Raptor 12 mods, guns 3/3", 13, 5, 5, 1, 1, 0, -1, 3, -1, 3},
    {"Raptor 12 mods, guns 5/5", 13, 3, 3, 1, 1, 4, -1, 5, -1, 5},
    {"Warden 10 mods, guns 3/3", 15, 3, 3, 2, 2, 0, -1, 3, -1, 3},
    {"Marauder 10 mods, guns 3/2", 16, 4, 4, 1, 1, 0, -1, 3, -1, 2},
    {"Kestrel 14 mods, guns 5/5", 0, 4, 4, 1, 1, 4, -1, 5, -1, 5},
    {"Anchor 8 mods, guns 5/3", 11, 2, 2, 0, 0, 4, -1, 5, -1, 3},
};
constexpr int numsetups = int(sizeof setups / sizeof setups[0]);

// The campaign as a player climbs it: which setup flies which missions.  The
// starting ship first, as bought; then the same ship upgraded within its
// allowance; then ships and guns the earlier missions reward.
struct stage {
    int first, last; // missions flown with this setup
    int fit;         // index in setups
};
const stage campaign[] = {
    {0, 0, 0},
    {1, 2, 1},
    {3, 6, 2},
    {7, 19, 4},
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

// Whether the setup keeps to what the upgrade screen allows: no more stat
// steps than the type's allowance, and gun levels within the expansion slots
// (a gun takes its level plus one).
bool allowed(const catalogue& c, const setup& s) {
    const ship& stock = c.ships[size_t(s.type)];
    const ship fitted = fitout(c, s);
    const int steps = s.armor + s.shield + s.speed + s.agility + s.slots;
    const int used =
        fitted.gun1.gunlevel + 1 + (fitted.gun2.id != 0 ? fitted.gun2.gunlevel + 1 : 0);
    return steps <= stock.mods && used <= fitted.expslots;
}

const setup* setupfor(int mission) {
    for (const stage& s : campaign)
        if (s.first <= mission && mission <= s.last) return &setups[s.fit];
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
    std::printf("%2d  %-14s %6d  %-28s %2d/%-2d  kills %3.0f%%  %5.1f s%s\n", n, h.name(n).c_str(),
                h.bounty(n), fit.label, clears, seeds, 100 * killshare / seeds, seconds / seeds,
                undecided ? "  (some undecided)" : "");
}

} // namespace

int main(int argc, char** argv) {
    int seeds = 20, only = -1, chosen = -1;
    std::string root = ".";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-n") && i + 1 < argc) {
            seeds = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "-s") && i + 1 < argc) {
            chosen = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "-l")) {
            for (int k = 0; k < numsetups; ++k) std::printf("%d  %s\n", k, setups[k].label);
            return 0;
        } else if (!std::strcmp(argv[i], "-m") && i + 1 < argc) {
            only = std::atoi(argv[++i]);
        } else {
            root = argv[i];
        }
    }
    if (seeds < 1) {
        std::fprintf(stderr, "autopilot: -n wants at least one seed\n");
        return 1;
    }
    if (chosen >= numsetups) {
        std::fprintf(stderr, "autopilot: no setup %d (-l lists them)\n", chosen);
        return 1;
    }
    headlessmissions h(root);
    if (h.missions() == 0) {
        std::fprintf(stderr, "autopilot: no missions under %s/data/levels\n", root.c_str());
        return 1;
    }
    const int total = int(h.shipsandguns().ships.size());
    for (const setup& s : setups) {
        if (s.type >= total) {
            std::fprintf(stderr, "autopilot: setup \"%s\" names no ship type\n", s.label);
            return 1;
        }
        if (!allowed(h.shipsandguns(), s)) {
            std::fprintf(stderr, "autopilot: setup \"%s\" goes beyond its upgrade allowance\n",
                         s.label);
            return 1;
        }
    }
    std::printf("mission            bounty  ship setup                   clears  mean    time\n");
    for (int n = 0; n < h.missions(); ++n) {
        if (only >= 0 && n != only) continue;
        if (chosen >= 0) {
            measure(h, n, setups[chosen], seeds);
            continue;
        }
        if (const setup* fit = setupfor(n)) measure(h, n, *fit, seeds);
        if (n > 0) measure(h, n, setups[0], seeds);
    }
    return 0;
}
