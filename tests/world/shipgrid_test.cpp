// The broad phase of the shot hits answers exactly what testing every ship in
// list order answers, on random scenes and on the boxes that try it hardest:
// touching edges, cell borders, ships and shots beyond the plane, huge and
// inside-out boxes, and coordinates that are no number.

#include "world/shipgrid.h"
#include "tests/world/testguns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <random>

namespace {

// The plain answer: the first ship in list order whose hit box the box overlaps.
const ship* firstinorder(const std::list<ship>& ships, float x, float y, float w, float h) {
    for (const ship& s : ships)
        if (s.insetoverlaps(x, y, w, h)) return &s;
    return nullptr;
}

// Index of a ship in the list, -1 for none: readable failures.
int place(const std::list<ship>& ships, const ship* s) {
    int i = 0;
    for (const ship& t : ships) {
        if (&t == s) return i;
        ++i;
    }
    return -1;
}

TEST(ShipGrid, RandomScenesGiveThePlainAnswer) {
    std::mt19937 random(12345);
    const auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    for (int scene = 0; scene < 200; ++scene) {
        std::list<ship> ships;
        const int count = int(random() % 120);
        for (int i = 0; i < count; ++i) {
            // Mostly on the plane, some far beyond it; sizes from slivers to
            // a third of the plane, and a few on whole cells.
            float x = uniform(-100, 740), y = uniform(-100, 580);
            if (random() % 10 == 0) x = float(32 * int(random() % 22) - 64);
            if (random() % 20 == 0) y = uniform(-5000, 5000);
            const float w = random() % 8 == 0 ? uniform(100, 220) : uniform(0.5f, 64);
            const float h = random() % 8 == 0 ? uniform(100, 220) : uniform(0.5f, 64);
            ships.push_back(boxship(x, y, w, h));
        }
        shipgrid grid;
        grid.build(ships);
        for (int q = 0; q < 300; ++q) {
            float x = uniform(-120, 760), y = uniform(-120, 600);
            const float w = uniform(0, q % 10 == 0 ? 200.0f : 12.0f);
            const float h = uniform(0, q % 10 == 0 ? 200.0f : 24.0f);
            if (q % 7 == 0 && !ships.empty()) {
                // Right on the edge of some ship's hit box.
                auto it = ships.begin();
                std::advance(it, random() % ships.size());
                x = (q % 2 ? it->x + it->insetx : it->x + it->w - it->insetx) - (q % 2 ? w : 0);
            }
            const ship* want = firstinorder(ships, x, y, w, h);
            ASSERT_EQ(place(ships, grid.firstoverlap(x, y, w, h)), place(ships, want))
                << "scene " << scene << ", box " << x << ", " << y << ", " << w << " x " << h;
        }
    }
}

TEST(ShipGrid, TheFirstShipInListOrderWinsWhereverTheBoxTouchesIt) {
    // Ship 0 spans many cells; ship 1 sits inside it, listed later; ship 2 on
    // a cell border.
    std::list<ship> ships = {boxship(0, 0, 300, 300), boxship(100, 100, 10, 10),
                             boxship(32, 400, 32, 32)};
    shipgrid grid;
    grid.build(ships);
    EXPECT_EQ(place(ships, grid.firstoverlap(102, 102, 2, 2)), 0);
    EXPECT_EQ(place(ships, grid.firstoverlap(250, 250, 2, 2)), 0);
    // Ship 2's hit box is x 35.2 .. 60.8: a box ending on its edge touches it.
    const ship& s2 = ships.back();
    EXPECT_EQ(place(ships, grid.firstoverlap(s2.x + s2.insetx - 4, 410, 4, 4)), 2);
    EXPECT_EQ(place(ships, grid.firstoverlap(s2.x + s2.w - s2.insetx, 410, 4, 4)), 2);
    EXPECT_EQ(place(ships, grid.firstoverlap(20, 410, 4, 4)), -1);
}

TEST(ShipGrid, BoxesAndShipsOfNoNumberOrEndlessSizeGiveThePlainAnswer) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A ship whose x is no number overlaps, by the plain test, every box at
    // its height: listed first, it decides those boxes.
    ship lost = boxship(0, 0, 32, 32);
    lost.x = nan;
    std::list<ship> ships = {lost, boxship(100, 100, 32, 32), boxship(500, 300, 32, 32),
                             boxship(inf, 50, 32, 32), boxship(-inf, 50, 32, 32)};
    ships.push_back(boxship(300, 300, 32, 32));
    ships.back().insetx = 40; // its hit box turned inside out
    shipgrid grid;
    grid.build(ships);
    const float boxes[][4] = {
        {110, 110, 4, 4},      {510, 310, 4, 4},
        {nan, 110, 4, 4},      {110, nan, 4, 4},
        {110, 110, nan, 4},    {inf, 60, 4, 4},
        {-inf, 60, 4, 4},      {-10, 60, inf, 4},
        {310, 310, 4, 4},      {290, 310, 60, 4},
        {700, 700, 4, 4},      {110, 110, -4, -4},
        {0, 0, 640, 480},      {-1e30f, -1e30f, 2e30f, 2e30f},
        {128.5f, 110, -20, 4}, // inside out across a cell border
        {600, 10, 4, 4},       // at the height of the ship of no number
    };
    for (const auto& b : boxes)
        EXPECT_EQ(place(ships, grid.firstoverlap(b[0], b[1], b[2], b[3])),
                  place(ships, firstinorder(ships, b[0], b[1], b[2], b[3])))
            << b[0] << ", " << b[1] << ", " << b[2] << " x " << b[3];
}

TEST(ShipGrid, AnEmptyListHitsNothingAndARebuildForgetsTheOldShips) {
    std::list<ship> ships;
    shipgrid grid;
    grid.build(ships);
    EXPECT_EQ(grid.firstoverlap(0, 0, 640, 480), nullptr);
    ships.push_back(boxship(100, 100, 32, 32));
    grid.build(ships);
    EXPECT_EQ(grid.firstoverlap(110, 110, 4, 4), &ships.front());
    ships.clear();
    ships.push_back(boxship(400, 100, 32, 32));
    grid.build(ships);
    EXPECT_EQ(grid.firstoverlap(110, 110, 4, 4), nullptr);
    EXPECT_EQ(grid.firstoverlap(410, 110, 4, 4), &ships.front());
}

} // namespace
