#pragma once
// Raster images read from files, always delivered as 8-bit RGBA.

#include <memory>
#include <string>
#include <vector>

namespace gfx {

// An 8-bit RGBA raster: `width` x `height` pixels, rows top first, four
// interleaved channels (red, green, blue, alpha) per pixel.
struct image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// Reads the image at `path`; the kind of file is taken from its extension
// (only ".png" is known).  Every PNG colour type and depth is converted to
// 8-bit RGBA with the samples the file stores: no gamma or colour-space
// correction is applied (normal maps hold directions, not light), and 16-bit
// samples keep their high byte.  Returns null for a file that cannot be opened, is not a PNG,
// is truncated or corrupt, or is larger than `max_image_side` on either side.
std::unique_ptr<image> read_image(const std::string& path);

// Images beyond this many pixels on a side are refused rather than allocated.
constexpr int max_image_side = 8192;

} // namespace gfx
