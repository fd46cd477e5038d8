/*
 * Runs one frame of flight: steering and the level first, then players, enemies, both sides'
 * shots, damage, particles and removal. Removal waits for removegone at the end, so pointers into
 * the ship lists, such as those the enemy grid returns, hold while the shots fly. A kill is
 * credited by the ram or shot that takes an enemy's armour from above 0 to 0 or below.
 */
#include "shell/mission/missionflight.h"

#include "shell/mission/missioneffects.h"
#include "shell/mission/missionrewards.h"
#include "shell/mission/mousesteer.h"
#include "world/keyslots.h"
#include "world/patterns.h"
#include "world/shipgrid.h"

// Each fire() that returns true is answered by one doshots, and the gun is asked again until it
// refuses, so one frame can shoot more than once. Without its trigger a gun's fire() is not called
// at all.
void fireguns(ship& s, bool t1, bool t2, std::list<shot>& out) {
    bool f1 = t1 && s.gun1.fire();
    bool f2 = t2 && s.gun2.fire();
    while (f1) {
        doshots(&s.gun1, &out, &s);
        f1 = t1 && s.gun1.fire();
    }
    while (f2) {
        doshots(&s.gun2, &out, &s);
        f2 = t2 && s.gun2.fire();
    }
}

void steerbymouse(mission& m) {
    if (m.mouseplayer != 1 && m.mouseplayer != 2) return;
    // The mouse steers only while that player has a ship in the list; otherwise the key slots are
    // left as they are.
    for (const ship& s : m.playership)
        if (s.player == m.mouseplayer) {
            domousecontrol(m.mouseplayer, m.keys, m.mouse, m.window, m.playership);
            return;
        }
}

void flyplayers(mission& m) {
    for (ship& s : m.playership) {
        s.update(m.dt, m.keys, &m.playership);
        if (!(s.armor > 0)) continue; // a ship at 0 or below holds its fire
        if (s.player == 1) fireguns(s, m.keys[keyp1fire1], m.keys[keyp1fire2], m.playershot);
        if (s.player == 2) fireguns(s, m.keys[keyp2fire1], m.keys[keyp2fire2], m.playershot);
    }
}

void flyenemies(mission& m) {
    for (ship& e : m.enemship) {
        e.update(m.dt, m.keys, &m.playership);
        fireguns(e, e.fire1, e.fire2, m.enemshot);
        for (ship& p : m.playership) {
            // Credit needs the drop from above 0 in this very test: 10 to -5 counts, while ramming
            // a wreck already at -5 does not.
            const float before = e.armor;
            if (p.hitship(&e) && e.armor <= 0 && before > 0) creditramkill(m, e, p.player);
        }
    }
}

namespace {

float fallof(const mission& m) {
    return m.level ? -m.level->layerspeed[2] : 0.0f;
}

} // namespace

void flyenemyshots(mission& m, bool trailpulse) {
    const float fall = fallof(m);
    for (shot& s : m.enemshot) {
        s.update(m.dt, &m.playership);
        for (ship& p : m.playership) {
            // A shot that has hit one ship is not tested against the next.
            if (s.hit) break;
            s.hitship(&p);
        }
        shoteffects(s, m.particles, fall, trailpulse);
    }
}

void flyplayershots(mission& m, bool trailpulse) {
    const float fall = fallof(m);
    // No enemy moves while the player shots fly, so one grid serves them all.
    shipgrid enemies;
    enemies.build(m.enemship);
    for (shot& s : m.playershot) {
        s.update(m.dt, &m.enemship);
        if (ship* e = enemies.firstoverlap(s.x, s.y, s.w, s.h)) {
            const float before = e->armor;
            s.hitship(e);
            if (e->armor <= 0 && before > 0) creditshotkill(m, *e, s.side);
        }
        shoteffects(s, m.particles, fall, trailpulse);
    }
}

void showdamage(mission& m) {
    const float fall = fallof(m);
    for (ship& e : m.enemship) damageeffects(e, m.particles, m.gametime, m.dt, fall);
    for (ship& p : m.playership) damageeffects(p, m.particles, m.gametime, m.dt, fall);
}

void removegone(mission& m) {
    m.enemship.remove_if(shipgone);
    // A player's ptr points into this list, so it is nulled before the ship is erased.
    m.playership.remove_if([&m](const ship& s) {
        if (!shipgone(s)) return false;
        for (missionplayer* p : {&m.p1, &m.p2})
            if (p->ptr == &s) p->ptr = nullptr;
        return true;
    });
    m.enemshot.remove_if(shotgone);
    m.playershot.remove_if(shotgone);
}

void flymission(mission& m) {
    steerbymouse(m);
    if (m.level) m.level->update(m.dt, &m.enemship);
    flyplayers(m);
    flyenemies(m);
    // Read once before both shot passes and closed after them, so enemy and player shots trail in
    // the same pulse.
    const bool trailpulse = trailpulseopen(m.particles, m.gametime);
    flyenemyshots(m, trailpulse);
    flyplayershots(m, trailpulse);
    if (trailpulse) closetrailpulse(m.particles, m.gametime);
    showdamage(m);
    // The pool is handed copies of both fleets, which it does not read.
    m.particles.update(float(m.dt), m.enemship, m.playership);
    removegone(m);
}
