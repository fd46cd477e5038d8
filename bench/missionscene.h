#pragma once
// A heavy moment of a mission, for the frame benchmark and for the test that
// runs the same frame in every build: 100 enemy ships on screen flying their
// behaviours and firing, one player firing back, 3000 player shots, 2000
// enemy shots and 5000 live particles.  The shots lie where they would in
// the middle of a fight: anywhere on the plane but inside a ship, since a
// shot that reached a ship has already hit it and gone; so a frame hits what
// the shots' movement brings them into, as a frame of the game does.
//
// The scene is made once; `reset` puts the flight back into that state, so
// every frame run is the same frame, at 100 frames a second of game time.

#include "shell/mission/missionstore.h"

#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <unistd.h>
#include <vector>

namespace missionscene {

constexpr int enemies = 100;
constexpr int playershots = 3000;
constexpr int enemyshots = 2000;
constexpr int liveparticles = 5000;

inline float uniform(float lo, float hi) {
    return lo + (hi - lo) * float(std::rand() / 2147483648.0);
}

// A gun of `pattern` whose kinds fly at (0, speed) as w x h shots with the
// effect bits `fx`.
inline gun makegun(int id, int pattern, float speed, float w, float h, unsigned fx, float delay) {
    gun g;
    g.id = id;
    g.pattern = pattern;
    shottables& t = g.edittables();
    for (int k = 0; k < numshotkinds; ++k) {
        t.shotvx[k] = 0;
        t.shotvy[k] = speed;
        t.shotw[k] = w;
        t.shoth[k] = h;
        t.shotmotion[k] = motionstraight;
        t.shotlife[k] = 0;
        t.damage[k] = 5;
        t.fx[k] = std::uint8_t(fx);
        g.firedelay[k] = delay;
    }
    return g;
}

// A 32 x 32 ship without shield that `armor` keeps flying through the frame.
inline ship makeship(int id, int ai, float x, float y, int armor, const gun& g1) {
    ship s;
    s.id = id;
    s.ai = ai;
    s.w = s.h = 32;
    s.speed = 150;
    s.agility = 300;
    s.maxarmor = armor;
    s.armor = float(armor);
    s.maxshield = 0;
    s.shield = 0;
    s.gun1 = g1;
    s.gun2 = gun(false);
    ship placed(s); // the box follows the size on copy
    placed.x = x;
    placed.y = y;
    return placed;
}

inline bool insideany(const std::list<ship>& ships, float cx, float cy, float w, float h) {
    for (const ship& s : ships)
        if (s.insetoverlaps(cx - w / 2, cy - h / 2, w, h)) return true;
    return false;
}

// Builds `make` in a scratch directory: the particle pool and the level read
// the data directory they find there, and here it holds only the level.
template <class F> void inscratch(F make) {
    char dir[] = "/tmp/qvmissionscene-XXXXXX";
    char here[4096];
    if (!mkdtemp(dir) || !getcwd(here, sizeof here) || chdir(dir) != 0) std::abort();
    if (std::system("mkdir -p data/levels/0") != 0) std::abort();
    if (std::FILE* f = std::fopen("data/levels/0/config.txt", "w")) {
        std::fputs("Scene\nA heavy moment.\n0 0 0 scene -1 1 1 1 10 20 60 1 320 240 300 1 1 1\n"
                   "layer1\n0 0 0 0 0 0 0 0 0 0\nlayer2\n0 0 0 0 0 0 0 0 0 0\n"
                   "layer3\n0 0 0 0 0 0 0 0 0 0\nenemies\n",
                   f);
        std::fclose(f);
    }
    make();
    if (chdir(here) != 0 || std::system((std::string("rm -rf ") + dir).c_str()) != 0) std::abort();
}

class scene : public missionstore {
  public:
    scene() {
        inscratch([this] {
            particles = new ParticleSystem();
            level = new Level(0, &shipvec);
        });
        dt = 0.01;
        gametime = 10;
        numlevels = 8;
        numlevelships = enemies;
        newmissions.assign(8, false);
        // Frames per particle kind, as the game's content has them.
        const int frames[5] = {8, 6, 8, 4, 4};
        for (int k = 0; k < 5; ++k) {
            particles->kindtextures[k].assign(frames[k], unsigned(k + 1));
            particles->kindsizes[k].assign(frames[k], 16);
        }
        particles->lastemit.push_back(0);
        for (playerstore& c : p) {
            c.shopships.assign(8, false);
            c.shopguns.assign(8, false);
            c.missions.assign(8, false);
            c.rates.assign(8, 0);
        }

        std::srand(42);
        // The player, both triggers held.
        p[0].hangar = {makeship(0, 0, 320, 10, 1000000,
                                makegun(2, patternstaggered, 500, 4, 12, fxpuff | fxhit, 0.05f))};
        startplayers.push_back(p[0].hangar[0]);
        startplayers.back().player = 1;
        keys[keyp1fire1] = keys[keyp1fire2] = true;
        // Enemies in the upper two thirds, of every behaviour, firing down.
        const gun enemygun = makegun(3, patternsingle, 250, 6, 6, fxhit, 0.5f);
        for (int i = 0; i < enemies; ++i)
            startenemies.push_back(makeship(1 + i % 3, 1 + i % 15, uniform(0, 608),
                                            uniform(160, 448), 1000000, enemygun));
        // Player shots that puff and flash where they hit; one in ten trails
        // smoke and throws sparks.
        while (int(startplayershots.size()) < playershots) {
            const float x = uniform(0, 640), y = uniform(0, 480);
            gun& g = startplayershots.size() % 10 == 0 ? trailing : puffing;
            const shottables& t = g.tables();
            if (insideany(startenemies, x, y, t.shotw[0], t.shoth[0])) continue;
            startplayershots.emplace_back(x, y, &g, 0, 1);
        }
        while (int(startenemyshots.size()) < enemyshots) {
            const float x = uniform(0, 640), y = uniform(0, 480);
            if (insideany(startplayers, x, y, 6, 6)) continue;
            startenemyshots.emplace_back(x, y, &falling, 0, 0);
        }
        reset();
    }
    ~scene() {
        delete level;
        delete particles;
    }
    scene(const scene&) = delete;
    scene& operator=(const scene&) = delete;

    // The flight as the scene made it, one frame later in game time (so the
    // trail pulses come as often as in play), with the random stream seeded
    // again.
    void reset() {
        playership = startplayers;
        enemship = startenemies;
        playershot = startplayershots;
        enemshot = startenemyshots;
        p[0].ptr = &playership.front();
        particles->clear();
        std::srand(7);
        for (int i = 0; i < liveparticles; ++i)
            particles->add(uniform(0, 640), uniform(0, 480), uniform(-50, 50), uniform(-50, 50), 0,
                           -30, i % 5, 0.1f, true);
        gametime += dt;
        gamephase = phasegameplay;
    }

  private:
    std::list<ship> startplayers, startenemies;
    std::list<shot> startplayershots, startenemyshots;
    gun puffing = makegun(4, patternsingle, 500, 4, 12, fxpuff | fxhit, 0.1f);
    gun trailing = makegun(5, patternsingle, 400, 6, 10, fxtrail | fxhit | fxsparks, 0.1f);
    gun falling = makegun(6, patternsingle, 250, 6, 6, fxhit, 0.5f);
};

} // namespace missionscene
