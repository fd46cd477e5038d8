#pragma once
// The hand-drawn shapes of the twenty ship types.

#include "tools/contentgen/raster.h"

#include <string>
#include <vector>

namespace cg {

// Colours of one livery, indexed by the material letters of the shapes.
struct Livery {
    unsigned hull, panel, wing, accent, glass, engine, flame, gun, lamp;
};

// One ship type's shape: the left half of the ship, nose up, one letter per
// pixel, mirrored to give the right half; `scale` enlarges every letter to a
// square of that many pixels (the big ships).  Letters:
//   .  empty          H  hull            h  hull panel (darker)
//   W  wing           w  wing edge       A  accent stripe
//   C  cockpit glass  E  engine casing   F  exhaust flame (glows)
//   G  gun barrel     L  lamp (glows)    D  vent (sunken)
struct ShipArt {
    const char* name;
    int scale;
    std::vector<std::string> half;
    Livery player;
    Livery enemy;
};

const std::vector<ShipArt>& shiparts();

} // namespace cg
