#include "platform/image.h"

#include <png.h>

#include <cstdio>
#include <strings.h>

namespace gfx {

namespace {

bool has_png_extension(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && strcasecmp(path.c_str() + dot, ".png") == 0;
}

// A file that cannot be read gives no image and no message: the loaders probe
// for numbered images and stop at the first one missing.
void silentwarning(png_structp, png_const_charp) {}
void failread(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Asks libpng for 8-bit RGBA and nothing else.  No gamma or colour-space
// transform is requested, so the samples arrive as the file stores them
// whatever gAMA, sRGB, cHRM or iCCP chunk it carries: a normal map is
// numbers, not light, and must not be re-encoded.  16-bit samples keep their
// high byte.
void askforrgba8(png_structp png, png_infop info) {
    const int colortype = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (colortype == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colortype == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colortype == PNG_COLOR_TYPE_GRAY || colortype == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colortype & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Everything that libpng may leave by its error jump happens here, with no
// local object that has a destructor; the image and the row table belong to
// the caller.
bool decode(png_structp png, png_infop info, image* out, std::vector<png_bytep>* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    // The header is refused before anything is allocated for a huge image.
    png_set_user_limits(png, max_image_side, max_image_side);
    png_read_info(png, info);
    askforrgba8(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || png_get_rowbytes(png, info) != size_t(width) * 4) return false;
    out->width = int(width);
    out->height = int(height);
    out->pixels.resize(size_t(width) * height * 4);
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = &out->pixels[size_t(y) * width * 4];
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

std::unique_ptr<image> read_image(const std::string& path) {
    if (!has_png_extension(path)) return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failread, silentwarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    auto img = std::make_unique<image>();
    std::vector<png_bytep> rows;
    bool ok = false;
    if (png && info) {
        png_init_io(png, file);
        ok = decode(png, info, img.get(), &rows);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return ok ? std::move(img) : nullptr;
}

} // namespace gfx
