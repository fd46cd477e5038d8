/*
 * Binds the shell's globals into a mission, so what the mission steps write through its references
 * lands in the game's own state, while dt, gametime, numlevels and mouseplayer are copies taken at
 * the call.
 */
#include "shell/mission/mission.h"

#include "shell/core/globals.h"

missionplayer* missionplayerof(mission& m, int k) {
    return k == 1 ? &m.p1 : k == 2 ? &m.p2 : nullptr;
}

// particles is dereferenced here, so the pool must exist before the first call.
mission currentmission() {
    return mission{
        gamephase,
        selindex,
        keys,
        dt,
        gametime,
        playership,
        enemship,
        playershot,
        enemshot,
        level,
        *particles,
        shipvec,
        {1, p1cash, p1shopships, p1shopguns, p1hangar, p1ship, p1outship, p1ptr, p1missionrates,
         p1missions, p1inplay},
        {2, p2cash, p2shopships, p2shopguns, p2hangar, p2ship, p2outship, p2ptr, p2missionrates,
         p2missions, p2inplay},
        numlevelkills,
        numlevelships,
        transtime,
        newmissions,
        numlevels,
        mouseplayer,
        g_mousePosition,
        g_windowSize,
        music,
        source,
        musicvolume,
    };
}
