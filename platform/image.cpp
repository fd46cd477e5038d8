#include "platform/image.h"

#include <png.h>

#include <cstring>
#include <strings.h>

namespace gfx {

namespace {

bool has_png_extension(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && strcasecmp(path.c_str() + dot, ".png") == 0;
}

} // namespace

std::unique_ptr<image> read_image(const std::string& path) {
    if (!has_png_extension(path)) return nullptr;

    // libpng's simplified reader does all conversions (palette, grey, 16-bit,
    // interlace, tRNS) and reports corrupt or truncated files as failures
    // without longjmp reaching us.
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        png_image_free(&png);
        return nullptr;
    }
    if (png.width == 0 || png.height == 0 || png.width > unsigned(max_image_side) ||
        png.height > unsigned(max_image_side)) {
        png_image_free(&png);
        return nullptr;
    }
    png.format = PNG_FORMAT_RGBA;

    auto img = std::make_unique<image>();
    img->width = int(png.width);
    img->height = int(png.height);
    img->pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, img->pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return nullptr;
    }
    png_image_free(&png);
    return img;
}

} // namespace gfx
