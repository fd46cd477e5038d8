/*
 * Makes one-colour textures and the normalisation cube map for drawing tests, and lets a test look
 * at what GL holds afterwards: the bytes of the frame or the state left between steps. Everything
 * acts on the current GL context, so one has to exist before the first call. Two results of
 * readframe() can go to differingbytes() to be compared.
 */
#include "tests/support/gltextures.h"

#include "platform/gl.h"
#include "platform/texture.h"
#include "world/normalcubemap.h"

#include <memory>

unsigned solidtexture(rgba8 colour, int w, int h) {
    auto img = std::make_unique<gfx::image>();
    img->width = w;
    img->height = h;
    // The widening to size_t comes before the products, so they are not computed in int; 8 x 8
    // texels give 256 bytes.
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
    // Frames of unequal size count as the longer length, which is never 0, so they cannot pass as
    // equal.
    if (a.size() != b.size()) return int(a.size() > b.size() ? a.size() : b.size());
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

unsigned testcubemap() {
    static const unsigned made = [] {
        unsigned name = 0;
        EXPECT_TRUE(makecubemap(&name));
        return name;
    }();
    return made;
}

::testing::AssertionResult instatebetweensteps() {
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        return ::testing::AssertionFailure() << "GL error 0x" << std::hex << error;
    GLint active = 0, mode = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    if (active != GL_TEXTURE0)
        return ::testing::AssertionFailure() << "unit " << active - GL_TEXTURE0 << " active";
    if (mode != GL_MODULATE)
        return ::testing::AssertionFailure() << "unit 0 not in GL_MODULATE: 0x" << std::hex << mode;
    if (!glIsEnabled(GL_LIGHTING)) return ::testing::AssertionFailure() << "lighting off";
    // glIsEnabled answers for the active unit, so each unit is selected in turn; unit 0 is
    // selected again before a failure returns.
    for (int unit = 0; unit < 4; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        const bool on = glIsEnabled(GL_TEXTURE_2D) || glIsEnabled(GL_TEXTURE_CUBE_MAP);
        glActiveTexture(GL_TEXTURE0);
        if (on) return ::testing::AssertionFailure() << "texturing on at unit " << unit;
    }
    return ::testing::AssertionSuccess();
}
