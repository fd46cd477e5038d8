// Fuzzing the image reader: any bytes at all are written as a ".png" file in
// a private directory and read.  An image that comes back is 8-bit RGBA of
// a size within the limit, with exactly its pixels; anything else is
// refused with no image.

#include "fuzzfiles.h"
#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enterworkdir();
    writefile("input.png", data, size);
    const auto img = gfx::read_image("input.png");
    if (!img) return 0;
    require(img->width > 0 && img->width <= gfx::max_image_side, "a width out of range");
    require(img->height > 0 && img->height <= gfx::max_image_side, "a height out of range");
    require(img->pixels.size() == std::size_t(img->width) * std::size_t(img->height) * 4,
            "pixels that do not fill the image");
    return 0;
}
