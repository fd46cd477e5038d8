/*
 * Binds the store's members into the mission that the frame functions take, so what a frame
 * changes lands back in the store, which must therefore outlive the mission.
 */
#include "shell/mission/missionstore.h"

mission missionstore::state() {
    // Filled by position: the order must follow mission's own.
    return mission{gamephase,     selindex,  keys,        dt,        gametime,
                   playership,    enemship,  playershot,  enemshot,  level,
                   *particles,    shipvec,   player(0),   player(1), numlevelkills,
                   numlevelships, transtime, newmissions, numlevels, mouseplayer,
                   mouse,         window,    music,       source,    musicvolume};
}

missionplayer missionstore::player(int i) {
    playerstore& c = p[i];
    return missionplayer{i + 1,     c.cash, c.shopships, c.shopguns, c.hangar, c.nextship,
                         c.outship, c.ptr,  c.rates,     c.missions, c.inplay};
}
