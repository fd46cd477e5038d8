#pragma once
// The broad phase of the shot hits: the ships of a list sorted into the
// cells of a uniform grid over the play plane, so that a shot tests only the
// ships in the cells its box touches.  It answers exactly what testing every
// ship in list order answers: the first ship in list order whose hit box
// (ship::insetoverlaps) the shot's box overlaps.

#include "world/ship.h"

#include <list>
#include <vector>

class shipgrid {
  public:
    // Sorts `ships` into the grid.  The grid holds their addresses: build it
    // again when a ship moves, comes or goes.
    void build(std::list<ship>& ships);
    // The first ship in list order whose hit box overlaps the box (x, y, w,
    // h), touching edges included, or null.
    ship* firstoverlap(float x, float y, float w, float h) const;

  private:
    // The grid covers the plane and a margin; a box beyond it lies in the
    // border cells, so nothing falls out of it.
    static constexpr float cellsize = 32;
    static constexpr float originx = -64, originy = -64;
    static constexpr int columns = 24, rows = 20;

    static int column(float x);
    static int row(float y);

    std::vector<ship*> ships_;    // in list order: a ship's number is its place
    std::vector<int> cellstart_;  // per cell where its numbers begin in entries_, and the end
    std::vector<int> entries_;    // ship numbers, ascending within each cell
    std::vector<int> everywhere_; // ships with a box that is not a number: every box tests them
};
