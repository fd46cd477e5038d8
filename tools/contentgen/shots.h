#pragma once
// Shot images: forty per gun type (player and enemy side for each of the ten
// shot kinds, and their normal maps).

#include <string>

namespace cg {

constexpr int guntypes = 19; // gun types 1..19

// Writes data/guns/N/0.png .. 39.png for every gun type under `root`.
bool genguns(const std::string& root);

struct Image;
// The picture of one shot kind of a gun type: player side flies up, enemy
// side down.  Used by the title picture too.
Image shotpicture(int gun, int kind, bool player);

} // namespace cg
