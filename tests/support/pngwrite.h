#pragma once
// Writes PNG fixtures with libpng so tests can make images of any colour type
// and depth without shipping binary files.

#include <string>
#include <vector>

// Colour-management chunks a fixture may carry: a gAMA chunk with `gamma`
// (the file gamma, e.g. 1.0 for linear samples) when it is above 0, an sRGB
// chunk when `srgb` is set.
struct pngcolourchunks {
    double gamma = 0;
    bool srgb = false;
};

// Writes `rows` (height rows of raw samples in the PNG's own layout) as a PNG
// of the given colour type (PNG_COLOR_TYPE_*) and bit depth.  `palette` holds
// RGB triples for palette images.  Returns false when libpng refuses.
bool writepng(const std::string& path, int width, int height, int colortype, int bitdepth,
              const std::vector<std::vector<unsigned char>>& rows,
              const std::vector<unsigned char>& palette = {}, pngcolourchunks chunks = {});

// Writes an 8-bit RGBA PNG from `rgba` (width * height * 4 bytes, top row first).
bool writergba(const std::string& path, int width, int height,
               const std::vector<unsigned char>& rgba);
