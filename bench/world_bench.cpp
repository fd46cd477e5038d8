// One mission step of the world: 100 enemy ships move, then 5000 player shots
// move and each tests the enemy ships in list order until its first hit.

#include "world/ship.h"
#include "world/shot.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <list>

namespace {

struct scene {
    std::list<ship> enemies;
    std::list<shot> shots;
    gun weapon;

    scene() {
        std::srand(1);
        // Ten rows of ten 32 x 32 enemies over the upper part of the plane.
        for (int i = 0; i < 100; ++i) {
            ship e;
            e.w = e.h = 32;
            e.maxshield = 0;
            e.shield = 0;
            e.armor = 1e9f; // never burns out, so the step stays the same
            ship placed(e);
            placed.x = float(10 + (i % 10) * 62);
            placed.y = float(160 + (i / 10) * 30);
            enemies.push_back(placed);
        }
        // Shots spread over the whole plane: straight and accelerating kinds.
        weapon.pattern = patternsingle;
        shottables& t = weapon.edittables();
        for (int k = 0; k < numshotkinds; ++k) {
            t.shotw[k] = 4;
            t.shoth[k] = 8;
            t.shotvy[k] = 300;
            t.shotmotion[k] = k % 2 ? motionaccel : motionstraight;
            t.damage[k] = 1;
        }
        for (int i = 0; i < 5000; ++i) {
            const float x = float(std::rand() % 640), y = float(std::rand() % 480);
            shots.emplace_back(x, y, &weapon, i % numshotkinds, 1);
        }
    }
};

void BM_StepEnemiesAgainstShots(benchmark::State& state) {
    scene s;
    std::list<ship> players;
    double dt = 1 / 60.0;
    for (auto _ : state) {
        for (ship& e : s.enemies) e.update(dt, nullptr, &players);
        for (shot& t : s.shots) {
            t.update(dt, &s.enemies);
            for (ship& e : s.enemies)
                if (t.hitship(&e)) break;
        }
        // Frames forward and back in turn keep every shot near where it started.
        dt = -dt;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.shots.size()));
}
BENCHMARK(BM_StepEnemiesAgainstShots)->Unit(benchmark::kMicrosecond);

} // namespace
