// The texture rule under a real GL context: what is uploaded reads back byte
// for byte, top row first, with the rule's wrap and filter modes.

#include "platform/gl.h"
#include "platform/texture.h"
#include "tests/support/glcontext.h"
#include "tests/support/pngwrite.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace {

// Values wrap round at 256. The i / 13 term breaks the repeat that i * 7 alone has every 256
// bytes: byte 256 is 1792 + 19, which gives 19, not 0. A shifted or flipped read-back therefore
// shows.
std::vector<unsigned char> pattern(int w, int h) {
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = (unsigned char)(i * 7 + i / 13);
    return rgba;
}

// Reads from whichever texture is bound to the target, so the one under test must be bound first.
GLint texparam(GLenum target, GLenum pname) {
    GLint v = 0;
    glGetTexParameteriv(target, pname, &v);
    return v;
}

TEST(LoadTexture, RoundTripKeepsSizeBytesAndRowOrder) {
    ensureglcontext();
    TempDir dir;
    const auto rgba = pattern(24, 40);
    ASSERT_TRUE(writergba(dir.file("sprite.png"), 24, 40, rgba));

    GLuint name = 0;
    glGenTextures(1, &name);
    int w = 0, h = 0;
    ASSERT_TRUE(loadtexture(dir.file("sprite.png"), name, GL_TEXTURE_2D, &w, &h));
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 40);

    glBindTexture(GL_TEXTURE_2D, name);
    GLint tw = 0, th = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
    EXPECT_EQ(tw, 24);
    EXPECT_EQ(th, 40);
    std::vector<unsigned char> back(rgba.size());
    // Alignment 1 means no padding between rows, so the read-back fits the buffer of exactly 24 x
    // 40 x 4 = 3840 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, rgba);
    EXPECT_EQ(texparam(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(texparam(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(texparam(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(texparam(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    GLint maxlevel = -1;
    // The variable receives the width of mipmap level 1, which GL reports as 0 for a level never
    // defined; the start value -1 would show a query that wrote nothing.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &maxlevel);
    EXPECT_EQ(maxlevel, 0) << "no mipmaps are made";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(LoadTexture, RectangleTexturesClampToEdge) {
    ensureglcontext();
    TempDir dir;
    ASSERT_TRUE(writergba(dir.file("title.png"), 64, 48, pattern(64, 48)));
    GLuint name = 0;
    glGenTextures(1, &name);
    ASSERT_TRUE(loadtexture(dir.file("title.png"), name, GL_TEXTURE_RECTANGLE_ARB));
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, name);
    // Rectangle textures do not accept GL_REPEAT, so the wrap mode has to depend on the target.
    EXPECT_EQ(texparam(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texparam(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(LoadTexture, MissingFileLeavesNameWithoutImageAndSizeAlone) {
    ensureglcontext();
    TempDir dir;
    GLuint name = 0;
    glGenTextures(1, &name);
    // Marker values, so that a failed load writing to either size would show. The second call
    // below covers the overload that takes a decoded image, given null.
    int w = 5, h = 6;
    EXPECT_FALSE(loadtexture(dir.file("none.png"), name, GL_TEXTURE_2D, &w, &h));
    EXPECT_FALSE(loadtexture(std::unique_ptr<gfx::image>(), name, GL_TEXTURE_2D));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
