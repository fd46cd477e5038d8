#include "tests/support/gltextures.h"

#include "platform/gl.h"
#include "platform/texture.h"

#include <memory>

unsigned solidtexture(rgba8 colour, int w, int h) {
    auto img = std::make_unique<gfx::image>();
    img->width = w;
    img->height = h;
    img->pixels.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img->pixels.size(); i += 4)
        for (int c = 0; c < 4; ++c) img->pixels[i + c] = colour[c];
    unsigned name = 0;
    glGenTextures(1, &name);
    loadtexture(std::move(img), name, GL_TEXTURE_2D);
    return name;
}

std::vector<unsigned char> readframe() {
    glFinish();
    std::vector<unsigned char> pixels(640 * 480 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int differingbytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size()) return int(a.size() > b.size() ? a.size() : b.size());
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}
