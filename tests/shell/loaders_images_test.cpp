// The font and the title picture from fixture data directories.

#include "shell/loop/loaders.h"
#include "platform/gl.h"
#include "tests/support/glcontext.h"
#include "tests/support/pngwrite.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Solid-colour PNGs are written into a temporary directory, the font and screen loaders are run
// from inside it, and OpenGL is then asked for the size, pixels and error state of the textures
// they made. A GL context comes first in each test, because loaders and queries both work on the
// current one. The files are written through the TempDir, and ScopedChdir then lets the loaders
// find them by relative path. A slot holding a marker value behind an output array shows whether a
// loader writes past its count.
std::vector<unsigned char> solid(int w, int h, unsigned char value) {
    return std::vector<unsigned char>(size_t(w) * h * 4, value);
}

// Width and height of level 0 of `name` on `target`; 0 x 0 without an image.
std::pair<int, int> texsize(unsigned target, unsigned name) {
    // The size query reads whatever is bound to the target, so the name is bound first and stays
    // bound after the return.
    glBindTexture(target, name);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &h);
    return {w, h};
}

TEST(LoadFont, EachByteCodeGetsItsOwnImageAndMissingOnesStayEmpty) {
    ensureglcontext();
    TempDir dir;
    dir.mkdirs("data/font");
    ASSERT_TRUE(writergba(dir.file("data/font/65.png"), 16, 16, solid(16, 16, 200)));
    ASSERT_TRUE(writergba(dir.file("data/font/0.png"), 16, 16, solid(16, 16, 10)));
    ASSERT_TRUE(writergba(dir.file("data/font/255.png"), 8, 12, solid(8, 12, 90)));
    ASSERT_TRUE(writergba(dir.file("data/font/hilight.png"), 4, 2, solid(4, 2, 255)));
    ScopedChdir cd(dir.path());

    unsigned font[258];
    font[257] = 12345; // one past the font: must stay untouched
    loadfont(font);
    EXPECT_EQ(font[257], 12345u);
    // A set drops duplicates, so 257 entries mean that no two of the slots 0 to 256 share a name.
    std::set<unsigned> names(font, font + 257);
    EXPECT_EQ(names.size(), 257u) << "257 distinct texture names";
    EXPECT_EQ(names.count(0u), 0u);

    EXPECT_EQ(texsize(GL_TEXTURE_2D, font[65]), std::make_pair(16, 16));
    EXPECT_EQ(texsize(GL_TEXTURE_2D, font[0]), std::make_pair(16, 16));
    EXPECT_EQ(texsize(GL_TEXTURE_2D, font[255]), std::make_pair(8, 12));
    // Slot 256 lies just past the byte codes and takes hilight.png.
    EXPECT_EQ(texsize(GL_TEXTURE_2D, font[256]), std::make_pair(4, 2));
    // There is no 66.png: the slot still gets a name, but level 0 has no image and reports 0 x 0.
    EXPECT_EQ(texsize(GL_TEXTURE_2D, font[66]), std::make_pair(0, 0)) << "missing glyph";

    glBindTexture(GL_TEXTURE_2D, font[65]);
    std::vector<unsigned char> back(16 * 16 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back[0], 200);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(LoadScreens, TitlePictureIsARectangleTexture) {
    ensureglcontext();
    TempDir dir;
    dir.mkdirs("data/screens");
    ASSERT_TRUE(writergba(dir.file("data/screens/title.png"), 64, 48, solid(64, 48, 77)));
    ScopedChdir cd(dir.path());

    unsigned screens[2] = {0, 999};
    loadscreens(screens, 1);
    EXPECT_NE(screens[0], 0u);
    EXPECT_EQ(screens[1], 999u) << "only count names are generated";
    EXPECT_EQ(texsize(GL_TEXTURE_RECTANGLE_ARB, screens[0]), std::make_pair(64, 48));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // A rectangle texture cannot be bound as a 2-D one.
    glBindTexture(GL_TEXTURE_2D, screens[0]);
    // The first bind fixed this texture's target, so binding it to another is an error. Reading
    // the error also clears it, and no stale one reaches a later check.
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST(LoadScreens, MissingTitleLeavesTheNameEmptyAndNoCountLoadsNothing) {
    ensureglcontext();
    TempDir dir;
    ScopedChdir cd(dir.path());
    unsigned screens[2] = {0, 0};
    // Neither picture exists here, yet both slots must get names of their own.
    loadscreens(screens, 2);
    EXPECT_NE(screens[0], 0u);
    EXPECT_NE(screens[1], 0u);
    EXPECT_NE(screens[0], screens[1]);

    unsigned none = 4242;
    loadscreens(&none, 0);
    EXPECT_EQ(none, 4242u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
