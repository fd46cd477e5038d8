// The quad queue against drawing every quad on its own, in order: the frames
// must match byte for byte, however the quads overlap, whatever their kinds
// and textures, at every graphics level.

#include "platform/quadqueue.h"

#include "platform/gl.h"
#include "platform/quad.h"
#include "tests/support/camera.h"
#include "tests/support/glcontext.h"
#include "tests/support/gltextures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

struct quadcase {
    int kind; // 0 lit, 1 textured, 2 plain
    planerect quad, lightfrom;
    unsigned colourtex, normaltex;
    float colour[4];
};

class QuadQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureglcontext();
        cubemap = testcubemap();
        // Half-transparent images, so that the order of overlapping quads
        // shows in every pixel they share.
        for (int i = 0; i < 4; ++i)
            colours.push_back(solidtexture(
                {(unsigned char)(60 * i + 20), (unsigned char)(200 - 40 * i), 90, 160}));
        normals = {solidtexture({128, 128, 255, 255}), solidtexture({200, 90, 220, 200})};
    }

    // n quads of every kind, several textures and colours, many of them
    // overlapping, some only touching, some beyond the plane's edges.
    std::vector<quadcase> scene(int n, unsigned seed) {
        std::srand(seed);
        const auto r = [](int range) { return std::rand() % range; };
        std::vector<quadcase> quads;
        for (int i = 0; i < n; ++i) {
            quadcase q;
            q.kind = r(3);
            const float x = float(r(700) - 30), y = float(r(540) - 30);
            const float w = float(4 + r(60)), h = float(4 + r(60));
            q.quad = {x, y, x + w, y + h};
            const float dx = float(r(100)) / 100;
            q.lightfrom = {x + dx, y + dx, x + w + dx, y + h + dx};
            q.colourtex = colours[size_t(r(int(colours.size())))];
            q.normaltex = normals[size_t(r(int(normals.size())))];
            const float c[4][4] = {
                {1, 1, 1, 1}, {1, 0.5f, 0, 1}, {0.2f, 0.4f, 1, 0.5f}, {1, 1, 0, 0.75f}};
            const int k = r(4);
            for (int j = 0; j < 4; ++j) q.colour[j] = c[k][j];
            quads.push_back(q);
            if (r(5) == 0) {
                // A neighbour that only touches it.
                quadcase t = q;
                t.quad = {q.quad.right, q.quad.bottom, q.quad.right + 10, q.quad.top};
                t.kind = (q.kind + 1) % 3;
                quads.push_back(t);
            }
        }
        return quads;
    }

    std::vector<unsigned char> onebyone(const std::vector<quadcase>& quads, const quadlight& l) {
        setgamedrawstate();
        for (const quadcase& q : quads) {
            glColor4fv(q.colour);
            if (q.kind == 0) {
                litquad(q.quad, q.lightfrom, q.colourtex, q.normaltex, l);
            } else if (q.kind == 1) {
                glEnable(GL_TEXTURE_2D);
                glDisable(GL_LIGHTING);
                glBindTexture(GL_TEXTURE_2D, q.colourtex);
                texturedquad(q.quad.left, q.quad.bottom, q.quad.right, q.quad.top);
                glEnable(GL_LIGHTING);
                glDisable(GL_TEXTURE_2D);
            } else {
                glDisable(GL_LIGHTING);
                texturedquad(q.quad.left, q.quad.bottom, q.quad.right, q.quad.top);
                glEnable(GL_LIGHTING);
            }
        }
        return readframe();
    }

    std::vector<unsigned char> queued(const std::vector<quadcase>& quads, const quadlight& l) {
        setgamedrawstate();
        {
            quadqueue queue(l);
            for (const quadcase& q : quads) {
                if (q.kind == 0)
                    queue.lit(q.quad, q.lightfrom, q.colourtex, q.normaltex, q.colour);
                else if (q.kind == 1)
                    queue.textured(q.quad, q.colourtex, q.colour);
                else
                    queue.plain(q.quad, q.colour);
            }
        }
        return readframe();
    }

    unsigned cubemap = 0;
    std::vector<unsigned> colours, normals;
    const float lightpos[3] = {320, 240, 150};
    const float lightcolour[4] = {1, 0.6f, 0.3f, 1};
};

// Quads cross the edges of the view too: a software renderer draws the
// quads of one draw call differently once one of them crosses an edge, which
// the queue must not let show.
TEST_F(QuadQueue, DrawsTheSamePictureAsEachQuadInTurn) {
    setgamecamera();
    for (int level = 0; level < 3; ++level) {
        const quadlight light{level, cubemap, lightpos, lightcolour};
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
            const auto quads = scene(400, seed);
            const auto want = onebyone(quads, light);
            const auto got = queued(quads, light);
            EXPECT_EQ(differingbytes(got, want), 0);
            for (size_t i = 0; i < got.size(); ++i)
                if (got[i] != want[i]) {
                    const int px = int(i / 4 % 640), py = int(i / 4 / 640);
                    printf("diff at pixel %d,%d ch %d: %d vs %d\n", px, py, int(i % 4), got[i],
                           want[i]);
                }
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }
}

// In a window wider than 4:3 the view reaches beyond the plane's sides.
TEST_F(QuadQueue, DrawsTheSamePictureInAWideWindow) {
    setgamecamera(640, 360);
    const quadlight light{2, cubemap, lightpos, lightcolour};
    const auto quads = scene(400, 11);
    EXPECT_EQ(differingbytes(queued(quads, light), onebyone(quads, light)), 0);
    setgamecamera();
}

// A crowd of small quads in few states: the queue must still keep the order
// wherever two of different state meet.
TEST_F(QuadQueue, KeepsTheOrderOfACrowd) {
    setgamecamera();
    const quadlight light{2, cubemap, lightpos, lightcolour};
    std::vector<quadcase> quads = scene(1500, 7);
    for (quadcase& q : quads) {
        q.quad.right = q.quad.left + (q.quad.right - q.quad.left) / 4;
        q.quad.top = q.quad.bottom + (q.quad.top - q.quad.bottom) / 4;
    }
    EXPECT_EQ(differingbytes(queued(quads, light), onebyone(quads, light)), 0);
}

TEST_F(QuadQueue, LeavesTheStateBetweenDrawingSteps) {
    setgamecamera();
    const quadlight light{2, cubemap, lightpos, lightcolour};
    queued(scene(50, 4), light);
    EXPECT_TRUE(instatebetweensteps());
}

} // namespace
