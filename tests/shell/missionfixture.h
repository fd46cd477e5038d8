#pragma once
// Missions for the tests, flown without a window: a level read from a small
// level file, a catalogue built in code, both players' campaigns, a particle
// pool with one frame per kind, and a music source on OpenAL Soft's null
// output.  A test puts ships and shots where it wants them and runs whole
// frames with a seeded rand(), the way the phase machine runs them.

#include "audio/chiptune.h"
#include "shell/core/phases.h"
#include "shell/loop/phasetable.h"
#include "shell/mission/mission.h"
#include "shell/mission/missionend.h"
#include "shell/mission/missionframe.h"
#include "tests/audio/scorefixture.h"
#include "tests/shell/screenfixture.h"
#include "tests/support/levelfiles.h"
#include "shell/mission/missionstore.h"
#include "tests/support/tempdir.h"
#include "world/keyslots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <list>
#include <string>
#include <vector>

// A gun whose shots stand still where they are made: every kind 4 x 4,
// straight, unlimited, with damage `damage` and the effect bits `fx`; one shot
// a volley, one volley every `delay` seconds.
inline gun standinggun(int id, int damage, unsigned fx = 0, float delay = 0.2f) {
    gun g = testgun(id, "Stand");
    g.pattern = patternsingle;
    shottables& t = g.edittables();
    for (int k = 0; k < numshotkinds; ++k) {
        t.shotvx[k] = 0;
        t.shotvy[k] = 0;
        t.shotw[k] = 4;
        t.shoth[k] = 4;
        t.shotmotion[k] = motionstraight;
        t.shotlife[k] = 0;
        t.damage[k] = damage;
        t.nextkind[k] = -1;
        t.fx[k] = std::uint8_t(fx);
        g.firedelay[k] = delay;
    }
    return g;
}

// Catalogue type `id` (0..5), carrying guns id and id + 1 (modulo 6; gun 0
// is the empty gun).
inline ship catalogueship(int id) {
    return testship(id, 0, "Type", testgun(id, "First"), testgun((id + 1) % 6, "Second"));
}

// A ship of type `id` with a `size` x `size` box at (x, y): armour `armor`
// (also its maximum), no shield, standing still whatever its keys.
inline ship flyer(int id, float x, float y, int armor, int player = 0, float size = 32) {
    ship s = catalogueship(id);
    s.w = s.h = size;
    s.maxarmor = armor;
    s.armor = float(armor);
    s.maxshield = 0;
    s.shield = 0;
    s.player = player;
    s.speed = 0;  // keys and behaviours cannot move it
    ship copy(s); // the box follows the size on copy
    copy.x = x;
    copy.y = y;
    return copy;
}

class MissionTest : public ::testing::Test, protected missionstore {
  protected:
    void SetUp() override {
        std::srand(1);
        source = testmusicsource();
        alSourcePlay(source); // the level's tune is playing
        for (int id = 0; id < 6; ++id) shipvec.push_back(catalogueship(id));
        // Every kind the frame emits, with frames enough that nothing a test
        // emits expires before it is counted.
        for (int k = 0; k < 5; ++k) {
            pool.kindtextures[k].assign(200, unsigned(100 + k));
            pool.kindsizes[k].assign(200, 8);
        }
        pool.lastemit.push_back(0);
        particles = &pool;
        // The tunes a mission plays: the level's ("level"), the boss's and the
        // jingles.
        for (const char* tune :
             {"level", "boss", "mission_clear", "mission_clear_100", "mission_failed"})
            writescore(dir, std::string("data/chiptunes/") + tune, {0}, {"c1"});
        testlevel quiet;
        quiet.schedule = "";
        writelevel(dir, 0, quiet);
        level = new Level(0, &shipvec);
        level->num = 1;
        numlevelships = 1;
    }
    void TearDown() override {
        delete level;
        delete music;
    }

    // One frame of the current phase, as the phase machine runs it: the
    // mission's logic, then the music rule of a hand-over.
    void frame() {
        p[0].inplay = p[1].inplay = false;
        musicvolume = 8;
        mission m = state();
        const int before = gamephase;
        if (gamephase == phasegameplay)
            domissionframe(m);
        else if (gamephase == phasemissionclear || gamephase == phasemissionfailed)
            doendofmission(m);
        handovertune(before, gamephase, source);
        gametime += dt;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs frames until the main menu takes over; returns the end window's
    // length.
    double untilmainmenu() {
        for (int i = 0; i < 2000 && gamephase != phasemainmenu; ++i) frame();
        return transtime;
    }

    // Player k takes off in a copy of his hangar ship `index`, as the
    // briefing launches it.
    ship& launch(int k, int index = 0) {
        playerstore& c = p[k - 1];
        playership.push_back(c.hangar[index]);
        if (index != 0) c.hangar.erase(c.hangar.begin() + index);
        c.nextship = 0;
        ship& s = playership.back();
        s.player = k;
        s.x = 320;
        s.y = 10;
        s.armor = float(s.maxarmor);
        s.shield = float(s.maxshield);
        c.outship = s.id;
        c.ptr = &s;
        return s;
    }

    // Player 1 flies his flagship of type 0 from the start line.
    ship& flyalone() {
        p[0].hangar = {flyer(0, 0, 0, 100)};
        return launch(1);
    }

    ship& enemy(const ship& s) {
        enemship.push_back(s);
        return enemship.back();
    }

    // A list of six shop entries with `entries` open.
    static std::vector<bool> opened(std::initializer_list<int> entries) {
        std::vector<bool> list(6, false);
        for (int i : entries) list[i] = true;
        return list;
    }

    // The particles of `kind` in the pool.
    int particlecount(int kind) const {
        int n = 0;
        for (const Particle* q : pool.live) n += q->textures[0] == unsigned(100 + kind);
        return n;
    }

    // A standing shot of player k (0 an enemy's) centred on (cx, cy).
    shot& fire(std::list<shot>& list, gun& g, float cx, float cy, int k) {
        list.emplace_back(cx, cy, &g, 0, k);
        return list.back();
    }

    TempDir dir;
    ScopedChdir cwd{dir.path()};
    ParticleSystem pool;
};
