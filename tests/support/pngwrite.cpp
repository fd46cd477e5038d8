/*
 * Encodes raw sample rows as a PNG file through libpng, with an optional palette and colour
 * chunks; the RGBA form only cuts its flat buffer into rows and hands them on. A failure to open,
 * set up, encode or close comes back as false, and a failed encoding can leave a partial file
 * behind.
 */
#include "tests/support/pngwrite.h"

#include <png.h>

#include <cstdio>

bool writepng(const std::string& path, int width, int height, int colortype, int bitdepth,
              const std::vector<std::vector<unsigned char>>& rows,
              const std::vector<unsigned char>& palette, pngcolourchunks chunks) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    // libpng reports an error by jumping back here with a non-zero value, so the writing calls
    // must stay below this line.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitdepth, colortype,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> pal;
    // Three bytes make one entry; one or two left over are dropped, so 7 bytes give 2 entries.
    for (size_t i = 0; i + 2 < palette.size(); i += 3)
        pal.push_back(png_color{palette[i], palette[i + 1], palette[i + 2]});
    if (!pal.empty()) png_set_PLTE(png, info, pal.data(), int(pal.size()));
    if (chunks.gamma > 0) png_set_gAMA(png, info, chunks.gamma);
    if (chunks.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    for (const auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the file only here, so a failed close counts as a failed write.
    return std::fclose(f) == 0;
}

bool writergba(const std::string& path, int width, int height,
               const std::vector<unsigned char>& rgba) {
    std::vector<std::vector<unsigned char>> rows;
    for (int y = 0; y < height; ++y)
        rows.emplace_back(rgba.begin() + size_t(y) * width * 4,
                          rgba.begin() + size_t(y + 1) * width * 4);
    return writepng(path, width, height, PNG_COLOR_TYPE_RGBA, 8, rows);
}
