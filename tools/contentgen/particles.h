#pragma once
// Particle frames: data/particles/K_F.png for the five kinds the game emits.

#include <string>

namespace cg {

// Writes every frame of kinds 0 (smoke), 1 (burn), 2 (spark), 3 (hit flash)
// and 4 (puff).
bool genparticles(const std::string& root);

} // namespace cg
