#pragma once
// Textures and frames for drawing tests: solid-colour images uploaded by the
// game's own texture rule, and the whole frame read back for byte-for-byte
// comparisons.

#include <gtest/gtest.h>

#include <array>
#include <vector>

using rgba8 = std::array<unsigned char, 4>;

// A new texture of w x h texels, all `colour`.
unsigned solidtexture(rgba8 colour, int w = 8, int h = 8);

// The normalisation cube map of the lit drawing, made the first time it is
// asked for in a test program (its texture lives as long as the context).
unsigned testcubemap();

// Whether GL is in the state expected between drawing steps: texture unit 0
// active in GL_MODULATE, 2-D and cube-map texturing off on units 0 to 3,
// lighting on, and no GL error.
::testing::AssertionResult instatebetweensteps();

// The back buffer's 640 x 480 RGBA bytes, bottom row first.
std::vector<unsigned char> readframe();

// The number of bytes in which two frames differ.
int differingbytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);
