#pragma once
// Background tiles of the missions: three layers of 64 by 64 tiles per
// mission, each with a normal map.

#include <string>

namespace cg {

constexpr int missions = 20;
constexpr int tilesize = 64;

// Tiles per layer, the same in every mission.  Layer 0 is the far ground
// (opaque); layer 1 holds the shapes that join across tile edges (tile 0
// empty, tiles 1-15 by their four corners, 16 and 17 variants of the full
// tile); layer 2 is haze and cloud (tile 0 empty).
constexpr int layertiles[3] = {4, 18, 4};

// Writes data/levels/N/layerL/T.png and Tb.png for every mission.
bool genlevels(const std::string& root);

struct Image;
// One colour tile of a mission's layer, for the title picture.
Image tilepicture(int mission, int layer, int tile);

} // namespace cg
