#pragma once
// Textures and frames for drawing tests: solid-colour images uploaded by the
// game's own texture rule, and the whole frame read back for byte-for-byte
// comparisons.

#include <array>
#include <vector>

using rgba8 = std::array<unsigned char, 4>;

// A new texture of w x h texels, all `colour`.
unsigned solidtexture(rgba8 colour, int w = 8, int h = 8);

// The back buffer's 640 x 480 RGBA bytes, bottom row first.
std::vector<unsigned char> readframe();

// The number of bytes in which two frames differ.
int differingbytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);
