// Particle kinds loaded from images, and particles drawn under a real GL
// context and read back from the frame buffer.

#include "world/particles.h"

#include "platform/gl.h"
#include "tests/support/glcontext.h"
#include "tests/support/pngwrite.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

std::vector<unsigned char> solid(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    return rgba;
}

void writeframe(const TempDir& dir, int kind, int frame, int w, int h, unsigned char r = 255,
                unsigned char g = 255, unsigned char b = 255) {
    dir.mkdirs("data/particles");
    const std::string name =
        "data/particles/" + std::to_string(kind) + "_" + std::to_string(frame) + ".png";
    ASSERT_TRUE(writergba(dir.file(name), w, h, solid(w, h, r, g, b)));
}

TEST(ParticleKinds, LoadInOrderUpToTheFirstMissingKindAndFrame) {
    ensureglcontext();
    TempDir dir;
    writeframe(dir, 0, 0, 24, 16);
    writeframe(dir, 0, 1, 8, 8);
    writeframe(dir, 0, 3, 8, 8); // after a gap: not a frame of kind 0
    writeframe(dir, 1, 0, 5, 5);
    writeframe(dir, 2, 0, 6, 6);
    writeframe(dir, 4, 0, 7, 7); // kind 3 is missing, so kind 4 is not looked for
    ScopedChdir cwd(dir.path());
    ParticleSystem pool;
    EXPECT_EQ(pool.kindsizes[0], (std::vector<int>{24, 8}));
    EXPECT_EQ(pool.kindsizes[1], std::vector<int>{5});
    EXPECT_EQ(pool.kindsizes[2], std::vector<int>{6});
    for (int k = 3; k < maxparticlekinds; ++k) {
        EXPECT_TRUE(pool.kindsizes[k].empty()) << k;
        EXPECT_TRUE(pool.kindtextures[k].empty()) << k;
    }
    std::vector<unsigned int> names;
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(pool.kindtextures[k].size(), pool.kindsizes[k].size());
        for (unsigned int t : pool.kindtextures[k]) {
            EXPECT_TRUE(glIsTexture(t));
            names.push_back(t);
        }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "one texture per frame";
    // The texture holds the frame's own image: 24 by 16.
    glBindTexture(GL_TEXTURE_2D, pool.kindtextures[0][0]);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 16);
    EXPECT_TRUE(pool.lastemit.empty());
}

// Draws on the play plane as gameplay does: a 640 by 480 ortho camera,
// lighting on, source-alpha blending, modulated textures, black background.
class ParticleDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureglcontext();
        writeframe(dir, 0, 0, 24, 16);          // white, wider than high
        writeframe(dir, 1, 0, 5, 5);            // white, odd size
        writeframe(dir, 2, 0, 8, 8, 255, 0, 0); // red
        writeframe(dir, 3, 0, 8, 8, 0, 255, 0); // green
        cwd = std::make_unique<ScopedChdir>(dir.path());
        pool = std::make_unique<ParticleSystem>();
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 640, 0, 480, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        pool.reset();
        cwd.reset();
    }

    // Reads the frame buffer: 640 x 480 RGBA, bottom row first.
    void readback() {
        glFinish();
        pixels.assign(640 * 480 * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    const unsigned char* at(int x, int y) const { return &pixels[(size_t(y) * 640 + x) * 4]; }

    // The lit box: columns and rows whose red channel is above 0.
    struct box {
        int left = 640, right = -1, bottom = 480, top = -1, count = 0;
    };
    box litbox() const {
        box b;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (at(x, y)[0] > 0 || at(x, y)[1] > 0) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.bottom = std::min(b.bottom, y);
                    b.top = std::max(b.top, y);
                    ++b.count;
                }
        return b;
    }

    TempDir dir;
    std::unique_ptr<ScopedChdir> cwd;
    std::unique_ptr<ParticleSystem> pool;
    std::vector<unsigned char> pixels;
};

TEST_F(ParticleDrawing, QuadIsASquareOfTheFrameWidthInFullWhite) {
    pool->add(100, 200, 0, 0, 0, 0, 0, 0.1f, false);
    pool->draw();
    readback();
    const box b = litbox();
    EXPECT_EQ(b.left, 88);
    EXPECT_EQ(b.right, 111);
    EXPECT_EQ(b.bottom, 188);
    EXPECT_EQ(b.top, 211);
    EXPECT_EQ(b.count, 24 * 24);
    // Lighting is off for the quad, so the white image shows unshaded.
    EXPECT_EQ(at(100, 200)[0], 255);
    EXPECT_EQ(at(100, 200)[1], 255);
    EXPECT_EQ(at(100, 200)[2], 255);
    // And the drawing state is as it was.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Corners are truncated toward zero, not rounded: x 10.2 with a 5-unit frame
// spans 7 to 12 (rounding would give 8 to 13); x -1 spans -3 to 1 (rounding
// 1.5 up would light column 1 too).
TEST_F(ParticleDrawing, CornersAreTruncatedTowardZero) {
    struct {
        float x, y;
        int left, right, bottom, top;
    } cases[] = {
        {10.2f, 300.2f, 7, 11, 297, 301},
        {10.7f, 300.7f, 8, 12, 298, 302},
        {-1.0f, 300.0f, 0, 0, 297, 301},
    };
    for (const auto& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        pool->clear();
        pool->add(c.x, c.y, 0, 0, 0, 0, 1, 0.1f, false);
        pool->draw();
        readback();
        const box b = litbox();
        EXPECT_EQ(b.left, c.left) << c.x;
        EXPECT_EQ(b.right, c.right) << c.x;
        EXPECT_EQ(b.bottom, c.bottom) << c.y;
        EXPECT_EQ(b.top, c.top) << c.y;
    }
}

TEST_F(ParticleDrawing, FadeBlendsByAgeOverLifetime) {
    struct {
        float age;
        int low, high;
    } cases[] = {{0.0f, 255, 255}, {0.05f, 126, 129}, {0.1f, 0, 0}, {0.15f, 0, 0}};
    for (const auto& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        pool->clear();
        pool->add(320, 240, 0, 0, 0, 0, 0, 0.1f, true);
        pool->live[0]->age = c.age;
        pool->draw();
        readback();
        EXPECT_GE(at(320, 240)[0], c.low) << "age " << c.age;
        EXPECT_LE(at(320, 240)[0], c.high) << "age " << c.age;
    }
}

TEST_F(ParticleDrawing, LaterParticlesCoverEarlierOnes) {
    pool->add(50, 50, 0, 0, 0, 0, 2, 0.1f, false); // red
    pool->add(50, 50, 0, 0, 0, 0, 3, 0.1f, false); // green
    pool->draw();
    readback();
    EXPECT_EQ(at(50, 50)[0], 0);
    EXPECT_EQ(at(50, 50)[1], 255);
}

TEST_F(ParticleDrawing, PastTheLastFrameTheLastFrameIsDrawn) {
    pool->add(200, 200, 0, 0, 0, 0, 0, 0.1f, false);
    pool->live[0]->frame = 1; // one past the only frame
    pool->draw();
    readback();
    EXPECT_EQ(litbox().count, 24 * 24);
}

} // namespace
