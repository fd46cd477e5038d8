#pragma once
// Everything a mission works on, held by value, for flights outside the
// game's globals: the autopilot's headless flights, the mission tests and the
// frame benchmark.  `state()` hands it to the mission frame as the references
// it takes.  The particle pool and the level belong to whoever sets the two
// pointers.

#include "shell/core/phases.h"
#include "shell/mission/mission.h"
#include "world/keyslots.h"

#include <list>
#include <vector>

// One player's campaign: the lists run over six ship and gun types and four
// missions unless its user sizes them otherwise.
struct playerstore {
    int cash = 0;
    std::vector<bool> shopships = std::vector<bool>(6, false);
    std::vector<bool> shopguns = std::vector<bool>(6, false);
    std::vector<ship> hangar;
    int nextship = 0;
    int outship = 0;
    ship* ptr = nullptr;
    std::vector<float> rates = std::vector<float>(4, 0.0f);
    std::vector<bool> missions = std::vector<bool>(4, false);
    bool inplay = false;
};

struct missionstore {
    int gamephase = phasegameplay;
    int selindex = 0;
    bool keys[numkeyslots] = {};
    double dt = 0.02;
    double gametime = 1;
    std::list<ship> playership, enemship;
    std::list<shot> playershot, enemshot;
    Level* level = nullptr;
    ParticleSystem* particles = nullptr;
    std::vector<ship> shipvec;
    playerstore p[2];
    int numlevelkills = 0;
    int numlevelships = 1;
    double transtime = 0;
    std::vector<bool> newmissions = std::vector<bool>(4, false);
    int numlevels = 4;
    int mouseplayer = 0;
    int mouse[2] = {0, 0};
    int window[2] = {640, 480};
    chiptune* music = nullptr;
    unsigned source = 0;
    float musicvolume = 8;

    // The store as the mission frame takes it; `particles` must be set.
    mission state();

  private:
    missionplayer player(int i);
};
