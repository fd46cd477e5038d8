// The normalisation cube map made under a real GL context and read back
// texel by texel.

#include "world/normalcubemap.h"

#include "platform/gl.h"
#include "tests/support/glcontext.h"
#include "tests/support/gltextures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

class CubeMap : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureglcontext();
        name = testcubemap(); // made by makecubemap, which must succeed
        glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    }

    // Face 0..5 (+X, -X, +Y, -Y, +Z, -Z) as 32 x 32 RGBA texels, row 0 first.
    std::vector<unsigned char> face(int f) {
        std::vector<unsigned char> texels(cubemapedge * cubemapedge * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      texels.data());
        return texels;
    }
    std::array<int, 3> texel(int f, int row, int column) {
        const auto t = face(f);
        const unsigned char* p = &t[(row * cubemapedge + column) * 4];
        return {p[0], p[1], p[2]};
    }

    unsigned name = 0;
};

TEST_F(CubeMap, IsOneTextureOfSixFacesOf32Texels) {
    EXPECT_TRUE(glIsTexture(name));
    for (int f = 0; f < 6; ++f) {
        GLint w = 0, h = 0, format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_TEXTURE_HEIGHT, &h);
        glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_TEXTURE_INTERNAL_FORMAT,
                                 &format);
        EXPECT_EQ(w, 32) << f;
        EXPECT_EQ(h, 32) << f;
        EXPECT_EQ(format, GL_RGBA8) << f;
    }
    const struct {
        GLenum parameter;
        GLint value;
    } parameters[] = {{GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                      {GL_TEXTURE_MIN_FILTER, GL_LINEAR},
                      {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
                      {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE},
                      {GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE}};
    for (const auto& p : parameters) {
        GLint got = 0;
        glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, p.parameter, &got);
        EXPECT_EQ(got, p.value) << std::hex << p.parameter;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(CubeMap, TexelsHoldTheTruncatedPackedDirectionThroughTheirCentres) {
    const struct {
        int face, row, column;
        std::array<int, 3> bytes;
    } cases[] = {
        {0, 0, 0, {202, 200, 200}},   // +X
        {0, 31, 31, {202, 54, 54}},   // +X
        {4, 15, 15, {123, 131, 254}}, // +Z
        {5, 0, 0, {200, 200, 52}},    // -Z
    };
    for (const auto& c : cases)
        EXPECT_EQ(texel(c.face, c.row, c.column), c.bytes)
            << "face " << c.face << " texel " << c.row << ", " << c.column;
}

// Each face looks along its own axis: the texels next to its centre point
// almost straight along it, and all of a face's texels lean that way.
TEST_F(CubeMap, EachFaceLooksAlongItsAxis) {
    for (int f = 0; f < 6; ++f) {
        const int axis = f / 2;
        const bool positive = f % 2 == 0;
        const auto t = face(f);
        for (int i = 0; i < cubemapedge * cubemapedge; ++i) {
            const unsigned char* p = &t[i * 4];
            // Packed 0.5 + 0.5 c: the component along the axis is beyond
            // 1/sqrt(3) in size on every texel of the face.
            const double c = (p[axis] + 0.5) / 127.5 - 1;
            ASSERT_GT(positive ? c : -c, 0.55) << "face " << f << " texel " << i;
        }
        const std::array<int, 3> centre = texel(f, 15, 15);
        EXPECT_NEAR(centre[axis], positive ? 254 : 0, 1) << "face " << f;
    }
}

TEST_F(CubeMap, NoByteReaches255AndAlphaIsOpaque) {
    for (int f = 0; f < 6; ++f) {
        const auto t = face(f);
        for (size_t i = 0; i < t.size(); i += 4) {
            ASSERT_LT(t[i], 255) << f;
            ASSERT_LT(t[i + 1], 255) << f;
            ASSERT_LT(t[i + 2], 255) << f;
            ASSERT_EQ(t[i + 3], 255) << f;
        }
    }
}

} // namespace
