/*
 * Flies the frame first, then tells from the ships left who is down, offers those players a
 * return, and judges the outcome last. The order matters: respawn acts on the flags markpresence
 * has just set, and decideend must already see a ship that respawn added, or losing the last one
 * would fail the mission too early.
 */
#include "shell/mission/missionframe.h"

#include "shell/core/launch.h"
#include "shell/core/phases.h"
#include "shell/core/screentune.h"
#include "shell/mission/missionflight.h"
#include "shell/mission/missionmusic.h"
#include "shell/mission/missionrewards.h"

void markpresence(mission& m) {
    for (missionplayer* p : {&m.p1, &m.p2}) {
        p->inplay = false;
        for (const ship& s : m.playership)
            if (s.player == p->number) p->inplay = true;
    }
}

void respawn(missionplayer& p, mission& m) {
    if (p.hangar.empty()) {
        p.ptr = nullptr;
        return;
    }
    ship& flagship = p.hangar[0];
    if (flagship.id == p.outship) {
        p.ptr = nullptr;
        // Losing a ship of the flagship's type costs the flagship its upgrades.
        if (flagship.id >= 0 && flagship.id < int(m.shipvec.size()))
            flagship.respec(m.shipvec[flagship.id]);
        return;
    }
    m.playership.push_back(flagship);
    ship& copy = m.playership.back();
    placeatstart(copy, p.number);
    // A second loss then finds outship equal to the flagship's type and takes the branch above, so
    // the return happens once.
    p.outship = copy.id;
    p.ptr = &copy;
}

void decideend(mission& m) {
    // Tested first, so a frame that empties both fleets counts as failed.
    if (m.playership.empty()) {
        m.transtime = 0;
        m.gamephase = phasemissionfailed;
        stopmusic(m.source);
    } else if ((!m.level || m.level->schedule.empty()) && m.enemship.empty() &&
               m.enemshot.empty()) {
        m.transtime = 0;
        m.gamephase = phasemissionclear;
        bookclear(m);
        stopmusic(m.source);
    }
}

void runmissionsteps(mission& m) {
    missionmusic(m);
    flymission(m);
}

void domissionframe(mission& m) {
    runmissionsteps(m);
    markpresence(m);
    for (missionplayer* p : {&m.p1, &m.p2})
        if (!p->inplay) respawn(*p, m);
    decideend(m);
}
