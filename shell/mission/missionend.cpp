/*
 * Advances the decided mission's clock and, once the end window has closed, settles the campaign
 * and clears the flight in one pass. Survivors and unlocks are settled first because they read the
 * ship list and the level, which discardflight then empties and deletes; the hand-over to the menu
 * comes last.
 */
#include "shell/mission/missionend.h"

#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/mission/missionframe.h"
#include "shell/mission/missionrewards.h"
#include "world/keyslots.h"

#include <cstdio>
#include <cstdlib>

bool endwindowopen(const mission& m) {
    return m.transtime < 5 || (m.transtime < 10 && fullclear(m));
}

namespace {

[[noreturn]] void hangarlost(int player) {
    std::printf("Something in the playership/p%dhangar system got screwed up majorly.", player);
    std::printf("Aborting.");
    std::fflush(stdout);
    std::exit(-2);
}

// A mission number comes from the level's own list and indexes three vectors, so it must fit all
// of them as well as numlevels.
bool validmission(int u, const mission& m) {
    return u >= 0 && u < m.numlevels && u < int(m.newmissions.size()) &&
           u < int(m.p1.missions.size()) && u < int(m.p2.missions.size());
}

// Every slot of both players, the steering ones too: mouse steering sets
// direction slots every frame, and one left set would move the main menu's
// cursor at once.
void releasekeys(bool* keys) {
    for (int slot = 0; slot < numkeyslots; ++slot) keys[slot] = false;
}

} // namespace

void returnsurvivors(mission& m) {
    while (!m.playership.empty()) {
        ship& s = m.playership.front();
        // Restored before the push_back below, so the hangar's copy is the repaired ship.
        s.armor = float(s.maxarmor);
        s.shield = float(s.maxshield);
        if (missionplayer* p = missionplayerof(m, s.player)) {
            if (p->hangar.empty()) hangarlost(p->number);
            if (s.id != p->hangar[0].id) {
                p->hangar.push_back(s);
                p->nextship = int(p->hangar.size()) - 1;
            }
        }
        m.playership.pop_front();
    }
}

void openunlockedmissions(mission& m) {
    if (!m.level) return;
    const int num = m.level->num;
    if (num >= 0 && num < int(m.newmissions.size())) m.newmissions[num] = false;
    if (!m.level->unlocks) return;
    for (int i = 0; i < m.level->numunlocks; ++i) {
        const int u = m.level->unlocks[i];
        if (!validmission(u, m)) continue;
        // Worked out before the two flags are set, since it depends on their old values: a mission
        // open to neither player becomes new, while one open to player 1 alone just opens for
        // player 2.
        m.newmissions[u] = m.newmissions[u] || (!m.p1.missions[u] && !m.p2.missions[u]);
        m.p1.missions[u] = true;
        m.p2.missions[u] = true;
    }
}

// Leaves p1.ptr and p2.ptr pointing at destroyed ships, so the caller must null them, as
// doendofmission does.
void discardflight(mission& m) {
    m.playership.clear();
    m.enemship.clear();
    m.playershot.clear();
    m.enemshot.clear();
    m.particles.clear();
    delete m.level;
    m.level = nullptr;
}

void doendofmission(mission& m) {
    m.transtime += m.dt;
    if (endwindowopen(m)) {
        runmissionsteps(m);
        return;
    }
    if (m.gamephase == phasemissionclear) {
        returnsurvivors(m);
        openunlockedmissions(m);
    }
    discardflight(m);
    releasekeys(m.keys);
    m.p1.ptr = nullptr;
    m.p2.ptr = nullptr;
    // The frame stops the mission's music, so the main menu starts its own.
    handover(m.gamephase, phasemainmenu, m.keys, m.selindex);
}
