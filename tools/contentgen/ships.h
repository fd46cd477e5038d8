#pragma once
// Ship sprites: twelve images per ship type (player and enemy colours, level
// flight and banking, and their normal maps).

#include <string>

namespace cg {

// Number of ship types the game reads.
constexpr int shiptypes = 20;

// Writes data/ships/N/0.png .. 11.png for every type under `root`.
// Returns false when a file cannot be written.
bool genships(const std::string& root);

// Width and height of the sprite of ship type `type`.
void shipsize(int type, int* w, int* h);

struct Image;
// The level-flight picture of a ship type, player colours when `player`,
// else enemy colours (nose down); used by the title picture too.
Image shippicture(int type, bool player);

} // namespace cg
