#pragma once
// A pilot for headless mission runs: one plain steering rule flies player 1
// through a mission of data/ on the game's own world and mission-frame code,
// with no window, no GL context and no sound, so that how winnable the content
// is can be measured over many seeds of rand().

#include "world/gun.h"
#include "world/ship.h"
#include "world/shot.h"

#include <list>
#include <string>
#include <vector>

// The rule: steer under the nearest enemy, except while the nearest enemy
// shot (or hull) bearing down on the ship is close, when it steps aside; stay
// low on the field; hold both triggers.  Sets player 1's six key slots.
void steerpilot(const ship& me, const std::list<ship>& enemies, const std::list<shot>& enemyshots,
                bool* keys);

// The gun and ship catalogues of a data directory, read by the game's own
// readers.  The images are read too but, with no GL context current, become
// no textures: a headless run draws nothing.
struct catalogue {
    std::vector<gun> guns;
    std::vector<ship> ships;
};
catalogue loadcatalogue(const std::string& root);

// How one flight ended.
struct flightoutcome {
    bool cleared = false; // every scheduled enemy destroyed or gone, a player ship flying
    bool decided = false; // cleared or failed before the time limit
    int kills = 0;        // enemies destroyed by the player's shots
    int scheduled = 0;    // enemies the schedule held
    double seconds = 0;   // mission time flown
};

// Missions of one data directory, flown headless.  The level files are read
// from a scratch directory that holds only their text (linked to the real
// files), so the level constructor finds no tile images to load.
class headlessmissions {
  public:
    // root: the directory that holds data/.
    explicit headlessmissions(const std::string& root);
    ~headlessmissions();
    headlessmissions(const headlessmissions&) = delete;
    headlessmissions& operator=(const headlessmissions&) = delete;

    const catalogue& shipsandguns() const { return cat; }
    // Missions found: data/levels/0 up to the first missing number.
    int missions() const { return nummissions; }

    // The name of mission `n`, from its header.
    std::string name(int n) const;
    // The cash a full clear of mission `n` pays.
    int bounty(int n) const;

    // Flies mission `n` with player 1 alone in a copy of `flown` (his
    // flagship, launched as the briefing launches it) after srand(seed),
    // frames of 1/60 s, until the mission is decided or `limit` seconds pass.
    flightoutcome fly(int n, const ship& flown, unsigned seed, double limit = 400) const;

  private:
    std::string root;
    std::string scratch;
    catalogue cat;
    int nummissions = 0;
};
