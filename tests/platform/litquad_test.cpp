// The lit quad under a real GL context: what it draws at each graphics level,
// read back from the frame buffer, and the GL state it leaves behind.

#include "platform/litquad.h"

#include "platform/gl.h"
#include "platform/texture.h"
#include "tests/support/camera.h"
#include "tests/support/glcontext.h"
#include "tests/support/gltextures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr rgba8 flatnormal{128, 128, 255, 255};

class LitQuad : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureglcontext();
        cubemap = testcubemap();
        setgamecamera();
        setgamedrawstate();
    }

    // A 64-unit tile at (0, 0) with the light right over its bottom-left
    // corner, 100 units up.
    void drawtile(int level, unsigned colourtex, unsigned normaltex, const float* colour = white) {
        const planerect tile{0, 0, 64, 64};
        litquad(tile, tile, colourtex, normaltex, quadlight{level, cubemap, light, colour});
    }

    unsigned cubemap = 0;
    float light[3] = {0, 0, 100};
    static constexpr float white[4] = {1, 1, 1, 1};
};

TEST_F(LitQuad, AFlatNormalUnderTheLightIsNearlyFullyLitAndDarkensAway) {
    const unsigned colour = solidtexture({255, 255, 255, 255});
    const unsigned normals = solidtexture(flatnormal);
    drawtile(1, colour, normals);
    const auto under = readplane(0.5f, 0.5f);
    EXPECT_GE(under[0], 240);
    EXPECT_EQ(under[0], under[1]) << "white light";
    EXPECT_EQ(under[0], under[2]);
    // Towards the far corner the light falls ever more slantwise: there the
    // Lambert term is 100 / |(-64, -64, 100)| = 0.74.
    int previous = 256;
    for (float d : {0.5f, 16.5f, 32.5f, 48.5f, 63.5f}) {
        const auto px = readplane(d, d);
        EXPECT_LT(px[0], previous) << "at " << d;
        previous = px[0];
    }
    EXPECT_NEAR(previous, 0.74 * 255, 8);
}

TEST_F(LitQuad, TheColourImageIsMultipliedByTheLight) {
    const unsigned colour = solidtexture({200, 100, 50, 255});
    const unsigned normals = solidtexture(flatnormal);
    drawtile(1, colour, normals);
    const auto px = readplane(0.5f, 0.5f);
    EXPECT_NEAR(px[0], 200, 5);
    EXPECT_NEAR(px[1], 100, 3);
    EXPECT_NEAR(px[2], 50, 2);
}

TEST_F(LitQuad, ANormalFacingAwayFromTheLightIsDark) {
    // Tilted fully to the left, the light standing to the right of the tile.
    const unsigned colour = solidtexture({255, 255, 255, 255});
    const unsigned normals = solidtexture({0, 128, 128, 255});
    light[0] = 1000;
    drawtile(1, colour, normals);
    EXPECT_EQ(readplane(32, 32)[0], 0);
}

TEST_F(LitQuad, ARedLightTakesGreenAndBlueAwayAtTheTopLevelOnly) {
    const unsigned colour = solidtexture({255, 255, 255, 255});
    const unsigned normals = solidtexture(flatnormal);
    const float red[4] = {1, 0, 0, 1};
    drawtile(2, colour, normals, red);
    const auto lit = readplane(0.5f, 0.5f);
    EXPECT_GE(lit[0], 240);
    EXPECT_EQ(lit[1], 0);
    EXPECT_EQ(lit[2], 0);

    // Level 1 after level 2: unit 2 keeps its constant-colour settings but,
    // as the colour unit, modulates, so the light is white again.
    setgamedrawstate();
    drawtile(1, colour, normals, red);
    const auto white = readplane(0.5f, 0.5f);
    EXPECT_GE(white[1], 240);
    EXPECT_EQ(white[0], white[1]);
    EXPECT_EQ(white[0], white[2]);
}

// At level 0 the colour image is modulated by the current colour under GL's
// light; at levels 1 and 2 the current colour does not reach the picture.
TEST_F(LitQuad, TheCurrentColourShowsAtLevelZeroOnly) {
    const unsigned colour = solidtexture({255, 255, 255, 255});
    const unsigned normals = solidtexture(flatnormal);
    for (int level = 0; level <= 2; ++level) {
        SCOPED_TRACE(level);
        setgamedrawstate();
        glColor4f(1, 0.5f, 0, 1); // a burning wreck's orange
        drawtile(level, colour, normals);
        const auto px = readplane(0.5f, 0.5f);
        if (level == 0) {
            // GL's light from straight above plus the scene's ambient 0.2.
            EXPECT_EQ(px[0], 255);
            EXPECT_NEAR(px[1], 1.2 * 0.5 * 255, 3);
            EXPECT_EQ(px[2], 0);
        } else {
            EXPECT_GE(px[2], 240) << "no orange";
            EXPECT_EQ(px[1], px[2]);
        }
    }
}

TEST_F(LitQuad, LevelZeroUsesTheColourImageAloneWithGlLightingOn) {
    // A normal map that faces away would darken the tile if it were used.
    const unsigned colour = solidtexture({200, 100, 50, 255});
    const unsigned normals = solidtexture({0, 0, 0, 255});
    // GL's light 0 from straight above the plane (eye space, w = 0) scales
    // the colour by the cosine of its angle, here half.
    const float slanted[4] = {0, std::sqrt(3.0f), 1, 0};
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, slanted);
    glPopMatrix();
    const float none[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    drawtile(0, colour, normals);
    const auto px = readplane(32, 32);
    EXPECT_NEAR(px[0], 100, 3);
    EXPECT_NEAR(px[1], 50, 3);
    EXPECT_NEAR(px[2], 25, 3);
    const float overhead[4] = {0, 0, 1, 0};
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, overhead);
    glPopMatrix();
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

TEST_F(LitQuad, TheImageShowsUprightAndFillsItsRectangle) {
    // Top half red, bottom half green.
    auto img = std::make_unique<gfx::image>();
    img->width = img->height = 2;
    img->pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    unsigned colour = 0;
    glGenTextures(1, &colour);
    loadtexture(std::move(img), colour, GL_TEXTURE_2D);
    const unsigned normals = solidtexture(flatnormal);
    for (int level = 0; level <= 2; ++level) {
        SCOPED_TRACE(level);
        setgamedrawstate();
        const planerect quad{100, 100, 140, 180};
        litquad(quad, quad, colour, normals, quadlight{level, cubemap, light, white});
        const auto top = readplane(120, 175);
        const auto bottom = readplane(120, 105);
        EXPECT_GT(top[0], 0);
        EXPECT_EQ(top[1], 0);
        EXPECT_EQ(bottom[0], 0);
        EXPECT_GT(bottom[1], 0);
        for (const auto& outside :
             {readplane(99, 140), readplane(141, 140), readplane(120, 99), readplane(120, 181)})
            EXPECT_EQ(outside[0] + outside[1] + outside[2], 0);
    }
}

// After every lit quad: unit 0 active in GL_MODULATE, no 2-D or cube-map
// texturing on any unit, lighting on, no GL error.
TEST_F(LitQuad, LeavesTheStateBetweenDrawingStepsAtEveryLevel) {
    const unsigned colour = solidtexture({255, 255, 255, 255});
    const unsigned normals = solidtexture(flatnormal);
    const float red[4] = {1, 0, 0, 1};
    for (int level : {2, 0, 1, 2, 1, 0}) {
        SCOPED_TRACE(level);
        drawtile(level, colour, normals, red);
        EXPECT_TRUE(instatebetweensteps());
    }
}

// Level 1 uses units 0 to 2 and level 0 unit 0 only: the units above stay
// untouched.
TEST_F(LitQuad, UsesNoUnitAboveItsLevel) {
    const unsigned colour = solidtexture({255, 255, 255, 255});
    const unsigned normals = solidtexture(flatnormal);
    for (int level = 0; level <= 1; ++level) {
        SCOPED_TRACE(level);
        for (int unit = 1; unit < 4; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, 0);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
        }
        glActiveTexture(GL_TEXTURE0);
        drawtile(level, colour, normals);
        for (int unit = level == 0 ? 1 : 3; unit < 4; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            GLint bound = -1, mode = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
            EXPECT_EQ(bound, 0) << "unit " << unit;
            EXPECT_EQ(mode, GL_ADD) << "unit " << unit;
        }
        glActiveTexture(GL_TEXTURE0);
    }
}

} // namespace
