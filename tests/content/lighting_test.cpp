// The pictures under real light.  Each colour image is drawn through its
// normal map with a DOT3 combiner, the way the game lights sprites and
// tiles, from a light on one side and then from the other: the edges of a
// ship that face the light must come out brighter, so the normal maps agree
// with the pictures they belong to (a map with x or y turned round would
// light the far edges instead).
//
// With QV_SHOTS_DIR set the test also leaves screenshots of lit ships, shots
// and mission backgrounds there, to be looked at.

#include "tests/content/shipped.h"

#include "platform/gl.h"
#include "platform/image.h"
#include "platform/texture.h"
#include "tests/support/pngwrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Light {
    float x, y, z;
};

// A texture of the data directory, loaded once per test.
struct Picture {
    unsigned tex = 0;
    int w = 0, h = 0;
};
Picture picture(const std::string& relative) {
    Picture p;
    glGenTextures(1, &p.tex);
    EXPECT_TRUE(loadtexture(datapath(relative), p.tex, GL_TEXTURE_2D, &p.w, &p.h)) << relative;
    return p;
}

void begin2d() {
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.2f, 0.2f, 0.25f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Draws `colour` lit through `normals` by a distant light, `scale` times
// enlarged, with its top-left corner at (x, top) of the plane (y up).  Unit 0
// takes the dot product of the light, given as the packed primary colour,
// with the normal map; unit 1 multiplies the colour image by it.
void drawlit(const Picture& colour, const Picture& normals, int x, int top, int scale, Light l) {
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, normals.tex);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_DOT3_RGB);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, colour.tex);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    const float w = float(colour.w * scale), h = float(colour.h * scale);
    const float y = float(top) - h;
    glColor4f(0.5f + 0.5f * l.x, 0.5f + 0.5f * l.y, 0.5f + 0.5f * l.z, 1);
    glBegin(GL_QUADS);
    const float corners[4][4] = {{0, 1, 0, 0}, {1, 1, 1, 0}, {1, 0, 1, 1}, {0, 0, 0, 1}};
    for (const auto& c : corners) {
        glMultiTexCoord2f(GL_TEXTURE0, c[0], c[1]);
        glMultiTexCoord2f(GL_TEXTURE1, c[0], c[1]);
        glVertex2f(float(x) + c[2] * w, y + c[3] * h);
    }
    glEnd();

    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
}

// The frame as RGBA rows, top row first.
std::vector<unsigned char> frame() {
    std::vector<unsigned char> px(640 * 480 * 4), flipped(px.size());
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (int y = 0; y < 480; ++y)
        std::copy(px.begin() + y * 640 * 4, px.begin() + (y + 1) * 640 * 4,
                  flipped.begin() + (479 - y) * 640 * 4);
    return flipped;
}

// Sum of red, green and blue over a rectangle of a frame (rows top first).
long brightness(const std::vector<unsigned char>& f, int x0, int y0, int w, int h) {
    long sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const unsigned char* p = &f[(size_t(y) * 640 + x) * 4];
            sum += p[0] + p[1] + p[2];
        }
    return sum;
}

void screenshot(const std::string& name) {
    const char* dir = std::getenv("QV_SHOTS_DIR");
    if (dir && *dir) {
        EXPECT_TRUE(writergba(std::string(dir) + "/" + name, 640, 480, frame()));
    }
}

TEST(Lighting, EveryShipsEdgesAreBrightestWhereTheyFaceTheLight) {
    const Shipped& s = shipped();
    // Lights from the left, right, above and below, and for each the step
    // (dx, dy) in image rows and columns that leads off the sprite from an
    // edge facing that light.
    const Light lights[4] = {{-0.8f, 0, 0.6f}, {0.8f, 0, 0.6f}, {0, 0.8f, 0.6f}, {0, -0.8f, 0.6f}};
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const int opposite[4] = {1, 0, 3, 2};
    for (const ship& sh : s.ships) {
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(std::string(sh.name) + (side ? " enemy" : " player"));
            const std::string dir = "ships/" + std::to_string(sh.id) + "/";
            const std::string colourfile = dir + std::to_string(3 * side) + ".png";
            const Picture colour = picture(colourfile);
            const Picture normals = picture(dir + std::to_string(6 + 3 * side) + ".png");
            const auto img = gfx::read_image(datapath(colourfile));
            ASSERT_NE(img, nullptr);
            auto solid = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < img->width && y < img->height &&
                       img->pixels[(size_t(y) * img->width + x) * 4 + 3] > 0;
            };
            // Four copies side by side, one under each light.
            begin2d();
            const int cell = 150, top = 300, y0 = 480 - top;
            for (int i = 0; i < 4; ++i) drawlit(colour, normals, i * cell, top, 1, lights[i]);
            const std::vector<unsigned char> f = frame();
            for (int i = 0; i < 4; ++i) {
                // Over the edges that face light i: lit by i against lit by
                // the opposite light.
                long facing = 0, away = 0;
                for (int y = 0; y < img->height; ++y)
                    for (int x = 0; x < img->width; ++x) {
                        if (!solid(x, y) || solid(x + steps[i][0], y + steps[i][1])) continue;
                        facing += brightness(f, i * cell + x, y0 + y, 1, 1);
                        away += brightness(f, opposite[i] * cell + x, y0 + y, 1, 1);
                    }
                EXPECT_GT(facing, away) << "light " << i;
            }
            glDeleteTextures(1, &colour.tex);
            glDeleteTextures(1, &normals.tex);
        }
    }
}

// A look at the pictures as the game would show them: a stretch of each of
// four missions' backgrounds with ships and shots over it, lit from the
// upper left, enlarged twice.
TEST(Lighting, ScenesOfEveryKindOfPictureDraw) {
    shipped();
    const Light light{-0.5f, 0.5f, 0.7f};
    for (int mission : {0, 6, 13, 17}) {
        begin2d();
        const std::string lv = "levels/" + std::to_string(mission) + "/";
        const int layer1[5][5] = {{0, 1, 3, 2, 0},
                                  {1, 7, 15, 11, 2},
                                  {5, 15, 16, 15, 10},
                                  {4, 13, 15, 14, 8},
                                  {0, 4, 12, 8, 0}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                const std::string t0 = lv + "layer0/" + std::to_string((r * 5 + c) % 4);
                const Picture g = picture(t0 + ".png"), gn = picture(t0 + "b.png");
                drawlit(g, gn, c * 128, 480 - r * 128, 2, light);
                const std::string t1 = lv + "layer1/" + std::to_string(layer1[r][c]);
                const Picture p = picture(t1 + ".png"), pn = picture(t1 + "b.png");
                drawlit(p, pn, c * 128, 480 - r * 128, 2, light);
                for (const Picture* q : {&g, &gn, &p, &pn}) glDeleteTextures(1, &q->tex);
            }
        const int ships[][3] = {{0, 280, 120}, {3, 100, 440}, {9, 420, 420}, {15, 220, 380}};
        for (const auto& sh : ships) {
            const std::string dir = "ships/" + std::to_string(sh[0]) + "/";
            const int side = sh[0] == 0 ? 0 : 1;
            const Picture c = picture(dir + std::to_string(3 * side) + ".png");
            const Picture n = picture(dir + std::to_string(6 + 3 * side) + ".png");
            drawlit(c, n, sh[1], sh[2], 2, light);
        }
        for (int i = 0; i < 4; ++i) {
            const Picture c = picture("guns/9/" + std::to_string(i) + ".png");
            const Picture n = picture("guns/9/" + std::to_string(20 + i) + ".png");
            drawlit(c, n, 300 + 12 * i, 200 + 40 * i, 2, light);
            const Picture e = picture("guns/15/1" + std::to_string(i) + ".png");
            const Picture en = picture("guns/15/3" + std::to_string(i) + ".png");
            drawlit(e, en, 140 + 20 * i, 330 - 30 * i, 2, light);
        }
        const std::vector<unsigned char> f = frame();
        // Something was drawn everywhere: no part of the frame is still the
        // clear colour.
        for (int y = 0; y < 480; y += 60)
            for (int x = 0; x < 640; x += 80) {
                const unsigned char* p = &f[(size_t(y) * 640 + x) * 4];
                EXPECT_FALSE(p[0] == 51 && p[1] == 51 && p[2] == 64) << x << "," << y;
            }
        screenshot("mission" + std::to_string(mission) + ".png");
    }
}

// A mission's light tints the scene; it must not flood it.  Under a light
// of one strong hue every ship and shot takes that hue and only lightness
// tells them from the ground: a red light such as (1, 0.6, 0.55) turns the
// player's ship and a boss as brown as a red floor they fly over.  The
// light's saturation, (max - min) / max, stays at 0.35 or below.
TEST(Lighting, EveryMissionsLightTintsWithoutFlooding) {
    const Shipped& s = shipped();
    for (const auto& level : s.levels) {
        const float* c = level->lightcolor;
        const float hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
        ASSERT_GT(hi, 0) << level->name;
        EXPECT_LE((hi - lo) / hi, 0.35f)
            << level->name << ": " << c[0] << ", " << c[1] << ", " << c[2];
    }
}

} // namespace
