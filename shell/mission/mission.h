#pragma once
// What a mission works on, gathered as references: the mission frame, the end
// of a mission and their helpers take this instead of reaching for the
// globals, so a test can fly a mission made of its own lists and catalogues.
// `currentmission()` gathers the game's own globals.

#include "world/level.h"
#include "world/particles.h"
#include "world/ship.h"
#include "world/shot.h"

#include <list>
#include <vector>

class chiptune;

// One player's part of the campaign as a mission reads and changes it.
struct missionplayer {
    int number;                   // 1 or 2
    int& cash;                    // money
    std::vector<bool>& shopships; // per ship type: on sale
    std::vector<bool>& shopguns;  // per gun type: may be mounted
    std::vector<ship>& hangar;    // owned ships; entry 0 is the flagship
    int& nextship;                // hangar index flown next
    int& outship;                 // type of the ship last put into play
    ship*& ptr;                   // the player's ship in flight, or null
    std::vector<float>& rates;    // best destruction rate per mission
    std::vector<bool>& missions;  // per mission: open
    bool& inplay;                 // has a ship in flight this frame (set by the presence step)
};

struct mission {
    int& gamephase;
    int& selindex;
    bool* keys;      // the twelve key slots
    double dt;       // this frame's length
    double gametime; // the game clock, advanced after the frame

    std::list<ship>& playership;
    std::list<ship>& enemship;
    std::list<shot>& playershot;
    std::list<shot>& enemshot;
    Level*& level; // the mission flown; deleted at its end
    ParticleSystem& particles;
    const std::vector<ship>& shipvec; // the ship catalogue, by type id

    missionplayer p1, p2;
    int& numlevelkills;             // enemies destroyed by player shots
    int& numlevelships;             // enemies scheduled, at least 1
    double& transtime;              // seconds since the mission was decided
    std::vector<bool>& newmissions; // per mission: opened and not cleared yet
    int numlevels;                  // missions found at start-up

    int mouseplayer; // the player the mouse steers, 0 none
    int* mouse;      // pointer position, window pixels
    int* window;     // window size

    chiptune*& music;   // the tune streamed
    unsigned& source;   // the music source
    float& musicvolume; // the level the music stream gets after the frame
};

// The player with number k (1 or 2), or null.
missionplayer* missionplayerof(mission& m, int k);

// The mission as the game's globals hold it.
mission currentmission();
