#include "world/level.h"

#include "base/numeric.h"
#include "world/ai.h"
#include "world/prices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void Level::addShip(float t, float x, float y, int model, int ai,
                    const std::vector<ship>* catalogue) {
    if (!catalogue || model < 0 || model >= int(catalogue->size())) {
        std::printf("invalid ship model");
        model = 0;
    }
    // Without a catalogue there is no model 0 either.
    if (!catalogue || catalogue->empty()) return;
    // One copy, so the scheduled ship draws its own tag once.
    schedule.push_back((*catalogue)[model]);
    ship& s = schedule.back();
    s.spawntime = t;
    s.x = x;
    s.y = y;
    s.ai = ai;
    // The running sum saturates rather than overflow on a schedule of
    // extremely expensive ships.
    const long long sum = (long long)bounty + shipprice(&s);
    bounty = clampint(sum);
}

void Level::addFormation(int type, float t, float x, int model, int count,
                         const std::vector<ship>* catalogue) {
    switch (type) {
    case 0:
        horiz(this, x, t, model, count, catalogue);
        break;
    case 1:
        horizSetAI(this, x, t, model, count, catalogue);
        break;
    case 2:
        vert(this, x, t, model, count, catalogue);
        break;
    default:
        std::printf("Unhandled formation in level file\n");
        break;
    }
}

namespace {

int formationsize(int count) {
    return std::min(count, maxformationsize);
}

// The behaviour a fraction u in [0, 1) picks from those the behaviour table
// marks for random rows: equal shares, in table order.  Only a table with
// none marked would leave the row without a behaviour.
int randomrowbehaviour(double u) {
    int choices = 0;
    for (const behaviourrow& b : behaviours()) choices += b.randomrow ? 1 : 0;
    int pick = int(u * choices);
    for (const behaviourrow& b : behaviours())
        if (b.randomrow && pick-- == 0) return b.code;
    return ainone;
}

// A row centred on x: left edges 50 apart, all at the top of the screen.
void row(Level* level, float x, float t, int model, int count, int ai,
         const std::vector<ship>* catalogue) {
    count = formationsize(count);
    for (int i = 0; i < count; ++i)
        level->addShip(t, (x - float(25 * count)) + float(50 * i), schedulespawny, model, ai,
                       catalogue);
}

} // namespace

void horiz(Level* level, float x, float t, int model, int count,
           const std::vector<ship>* catalogue) {
    // One behaviour for the whole row, from one value of the generator.
    const int ai = randomrowbehaviour(std::rand() / 2147483648.0);
    row(level, x, t, model, count, ai, catalogue);
}

void horizSetAI(Level* level, float x, float t, int model, int count,
                const std::vector<ship>* catalogue) {
    row(level, x, t, model, count, modelai(catalogue, model), catalogue);
}

void vert(Level* level, float x, float t, int model, int count,
          const std::vector<ship>* catalogue) {
    const int ai = modelai(catalogue, model);
    count = formationsize(count);
    for (int i = 0; i < count; ++i)
        level->addShip(t, x, schedulespawny + float(50 * i), model, ai, catalogue);
}
