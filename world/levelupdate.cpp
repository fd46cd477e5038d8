#include "world/level.h"

#include <climits>
#include <cmath>

void Level::update(double dt, std::list<ship>* enemies) {
    leveltime += dt;
    // Once the clock passes scrolltime the layers stay where they are.
    if (leveltime <= scrolltime || scrolltime == -1)
        for (int i = 0; i < numlayers; ++i) scroll(i, dt);
    // The schedule is sorted, so every ship that is due enters now, in order;
    // each enters as a fresh copy with a tag of its own.
    while (enemies && !schedule.empty() && schedule.front().spawntime < leveltime) {
        enemies->push_back(schedule.front());
        schedule.pop_front();
    }
}

// Moves a layer down by its speed.  The offset keeps the part of a tile
// beyond the last whole tile crossed, and the row counter steps back by the
// tiles crossed, wrapping from row 0 to the last row.  Both are computed
// with remainders, so a long frame or a huge speed costs no more than a
// small one and cannot overflow the counter.
void Level::scroll(int layer, double dt) {
    const double moved = scrolloffset[layer] - layerspeed[layer] * dt;
    // A speed or frame time that is not a number leaves the layer alone.
    if (!std::isfinite(moved)) return;
    scrolloffset[layer] = moved;
    if (!(moved < -tilesize)) return;
    const double crossed = std::trunc(-moved / tilesize);
    scrolloffset[layer] = moved + tilesize * crossed;

    const int rows = layerrows[layer];
    const long long row = scrollrow[layer];
    if (double(row) - crossed >= 0) {
        scrollrow[layer] = int(row - (long long)crossed);
    } else if (rows > 0) {
        // Counting back k rows from row and wrapping is (row - k) mod rows.
        const long long back = (long long)std::fmod(crossed, double(rows));
        const long long wrapped = ((row - back) % rows + rows) % rows;
        scrollrow[layer] = int(wrapped);
    } else {
        // A layer without rows shows nothing; its counter just keeps falling.
        const double fallen = double(row) - crossed;
        scrollrow[layer] = fallen < double(INT_MIN) ? INT_MIN : int(fallen);
    }
}
