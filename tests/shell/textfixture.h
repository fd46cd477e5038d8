#pragma once
// A font for drawing tests whose glyphs can be told apart in read-back
// pixels: the glyph of byte c is (c, 255, c) in its top eight rows and
// (c, 128, c) in its bottom eight, fully opaque; the highlight texture is
// opaque white.  Drawn in colour (r, g, b) a glyph reads back as
// (r c, g 255 or g 128, b c).

#include "platform/gl.h"
#include "platform/texture.h"
#include "tests/support/camera.h"
#include "tests/support/glcontext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

struct testcolour {
    float r, g, b;
};

inline std::unique_ptr<gfx::image> solidglyph(int code) {
    auto img = std::make_unique<gfx::image>();
    img->width = img->height = 16;
    img->pixels.resize(16 * 16 * 4);
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 16; ++col) {
            unsigned char* p = &img->pixels[(row * 16 + col) * 4];
            p[0] = (unsigned char)code;
            p[1] = row < 8 ? 255 : 128;
            p[2] = (unsigned char)code;
            p[3] = 255;
        }
    }
    return img;
}

// 257 textures: glyphs 0..255 as above, entry 256 opaque white.
inline std::array<unsigned, 257> maketestfont() {
    std::array<unsigned, 257> font{};
    glGenTextures(257, font.data());
    for (int c = 0; c < 256; ++c) loadtexture(solidglyph(c), font[c], GL_TEXTURE_2D);
    auto white = std::make_unique<gfx::image>();
    white->width = white->height = 16;
    white->pixels.assign(16 * 16 * 4, 255);
    loadtexture(std::move(white), font[256], GL_TEXTURE_2D);
    return font;
}

// Readies a drawing test: the GL context, the test font (made once a program;
// its textures live as long as the context), the game's camera and the draw
// state between steps.
inline const std::array<unsigned, 257>& preparedrawing() {
    ensureglcontext();
    static const std::array<unsigned, 257> font = maketestfont();
    setgamecamera();
    setgamedrawstate();
    return font;
}

// Checks that the glyph cell whose lower-left corner is (x, y) shows `code`
// drawn in `colour` with `alpha` over black, sampling both halves.
inline ::testing::AssertionResult cellshows(int x, int y, unsigned char code, testcolour colour,
                                            float alpha = 1) {
    const auto near = [](int got, double want) { return std::abs(got - want) <= 2.5; };
    const double a = alpha;
    for (int half = 0; half < 2; ++half) {
        const auto px = readplane(x + 8.5f, y + (half ? 12.5f : 4.5f));
        const double g = half ? 255 : 128;
        if (!near(px[0], a * colour.r * code) || !near(px[1], a * colour.g * g) ||
            !near(px[2], a * colour.b * code))
            return ::testing::AssertionFailure()
                   << "cell (" << x << ", " << y << ") " << (half ? "top" : "bottom")
                   << " half reads (" << px[0] << ", " << px[1] << ", " << px[2]
                   << "), wanted glyph " << int(code);
    }
    return ::testing::AssertionSuccess();
}

// True when the whole cell at (x, y) is background black.
inline ::testing::AssertionResult cellempty(int x, int y) {
    for (float dy : {2.5f, 8.5f, 13.5f}) {
        for (float dx : {2.5f, 8.5f, 13.5f}) {
            const auto px = readplane(x + dx, y + dy);
            if (px[0] || px[1] || px[2])
                return ::testing::AssertionFailure()
                       << "cell (" << x << ", " << y << ") not empty at +" << dx << ",+" << dy
                       << ": (" << px[0] << ", " << px[1] << ", " << px[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Checks the glyphs of `text` drawn in `colour` with `alpha` from (x, y) on
// one line, leaving what lies around them unchecked (a text on a highlight
// bar, or in a faded row).
inline ::testing::AssertionResult glyphsshow(int x, int y, const std::string& text,
                                             testcolour colour, float alpha = 1) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto r = cellshows(x + 16 * int(i), y, (unsigned char)text[i], colour, alpha);
        if (!r) return r << " (character " << i << " of \"" << text << "\")";
    }
    return ::testing::AssertionSuccess();
}

// Checks `text` drawn in `colour` from (x, y) on one line, with nothing
// drawn just before or after it.
inline ::testing::AssertionResult lineshows(int x, int y, const std::string& text,
                                            testcolour colour) {
    if (auto r = glyphsshow(x, y, text, colour); !r) return r;
    if (!cellempty(x - 16, y)) return ::testing::AssertionFailure() << "text starts early";
    if (!cellempty(x + 16 * int(text.size()), y))
        return ::testing::AssertionFailure() << "text runs on past \"" << text << "\"";
    return ::testing::AssertionSuccess();
}
