#pragma once
// Every image of the game becomes a texture by one rule: 8-bit RGBA, nearest
// filtering, no mipmaps, rows uploaded top first (so an image's top row is
// t = 0), repeat wrapping.  Rectangle textures (the title picture) clamp to
// the edge instead, as repeat is not a valid wrap mode for them.

#include "platform/image.h"

#include <memory>
#include <string>

// Uploads `img` into texture `name` on `target` (GL_TEXTURE_2D or
// GL_TEXTURE_RECTANGLE_ARB) and frees it.  A null image uploads nothing and
// returns false; the name then stays without an image.
bool loadtexture(std::unique_ptr<gfx::image> img, unsigned name, unsigned target);

// Reads `path` and uploads it as above.  When the image was read, its size is
// stored in *w and *h (either may be null); otherwise they are left alone.
bool loadtexture(const std::string& path, unsigned name, unsigned target, int* w = nullptr,
                 int* h = nullptr);
