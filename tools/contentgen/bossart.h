#pragma once
// The shapes of the four bosses, too big to type cell by cell: each is
// painted from a few figures (discs, rings, slopes, blocks) onto the left
// half of the ship, in the material letters of shipart.h.

#include <string>
#include <vector>

namespace cg {

// Left halves, nose up, one letter per cell (drawn at scale 2).
std::vector<std::string> anchorhalf();    // a squat citadel with four turrets
std::vector<std::string> wardenhalf();    // a tall gunship with rocket pods
std::vector<std::string> leviathanhalf(); // a saucer riding a crescent wing

} // namespace cg
