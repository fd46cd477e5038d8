#include "world/normalcubemap.h"

#include "platform/gl.h"
#include "world/vector3d.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The packed direction through the centre of the texel in row `row`, column
// `column` of face `face` (0 to 5: +X, -X, +Y, -Y, +Z, -Z), as three bytes
// truncated from 255 times each packed component.
void cubemaptexel(int face, int row, int column, unsigned char* rgb) {
    // The texel's centre on a cube of edge 32 around the origin.
    const float half = cubemapedge / 2;
    const float u = column + 0.5f - half;
    const float v = row + 0.5f - half;
    VECTOR3D d;
    switch (face) {
    case 0: // +X
        d = VECTOR3D(half, -v, -u);
        break;
    case 1: // -X
        d = VECTOR3D(-half, -v, u);
        break;
    case 2: // +Y
        d = VECTOR3D(u, half, v);
        break;
    case 3: // -Y
        d = VECTOR3D(u, -half, -v);
        break;
    case 4: // +Z
        d = VECTOR3D(u, -v, half);
        break;
    default: // -Z
        d = VECTOR3D(-u, -v, -half);
        break;
    }
    d.Normalize();
    d.PackTo01();
    rgb[0] = (unsigned char)(255 * d.GetX());
    rgb[1] = (unsigned char)(255 * d.GetY());
    rgb[2] = (unsigned char)(255 * d.GetZ());
}

} // namespace

bool GenerateNormalisationCubeMap() {
    const size_t facebytes = size_t(cubemapedge) * cubemapedge * 3;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(facebytes));
    if (!buffer) {
        std::printf("Unable to allocate memory for texture data for cube map\n");
        return false;
    }
    // Rows of 96 bytes fit any unpack alignment.
    for (int face = 0; face < 6; ++face) {
        unsigned char* p = buffer;
        for (int row = 0; row < cubemapedge; ++row)
            for (int column = 0; column < cubemapedge; ++column, p += 3)
                cubemaptexel(face, row, column, p);
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face, 0, GL_RGBA8, cubemapedge,
                     cubemapedge, 0, GL_RGB, GL_UNSIGNED_BYTE, buffer);
    }
    std::free(buffer);
    return true;
}

bool makecubemap(unsigned* name) {
    glGenTextures(1, name);
    glBindTexture(GL_TEXTURE_CUBE_MAP, *name);
    const bool filled = GenerateNormalisationCubeMap();
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    return filled;
}
