#include "world/level.h"

#include "base/textf.h"

#include "platform/gl.h"
#include "platform/image.h"
#include "platform/texture.h"

#include <string>
#include <vector>

namespace {

// "data/levels/<n>/layer<i>/<j>.png", or "<j>b.png" for its normal map.
std::string tilepath(int n, int layer, int tile, const char* suffix) {
    return textf("data/levels/%d/layer%d/%d%s.png", n, layer, tile, suffix);
}

// Every pixel's alpha is 0: drawn with alpha blending the tile changes no
// pixel, whatever the light.
bool transparent(const gfx::image& image) {
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        if (image.pixels[i] != 0) return false;
    return true;
}

} // namespace

// A layer's images are numbered from 0; loading stops at the first missing
// number or after maxlayertiles.  A tile without a normal map is drawn flat.
void Level::loadtiles() {
    for (int i = 0; i < numlayers; ++i) {
        int j = 0;
        for (; j < maxlayertiles; ++j) {
            auto image = gfx::read_image(tilepath(num, i, j, ""));
            if (!image) break;
            tileblank[i][j] = transparent(*image);
            glGenTextures(1, &tiletex[i][j]);
            loadtexture(std::move(image), tiletex[i][j], GL_TEXTURE_2D);
            bumptex[i][j] = 0;
            auto normals = gfx::read_image(tilepath(num, i, j, "b"));
            if (normals) {
                glGenTextures(1, &bumptex[i][j]);
                loadtexture(std::move(normals), bumptex[i][j], GL_TEXTURE_2D);
            }
        }
        numtiles[i] = j;
    }
}

// Every nonzero name in the two tables is one that loadtiles made for this
// level alone; the catalogue's textures live elsewhere and stay.  A header
// level made none and so makes no GL call here.
void Level::freetiles() {
    std::vector<GLuint> names;
    for (int i = 0; i < numlayers; ++i)
        for (int j = 0; j < maxlayertiles; ++j) {
            if (tiletex[i][j]) names.push_back(tiletex[i][j]);
            if (bumptex[i][j]) names.push_back(bumptex[i][j]);
            tiletex[i][j] = bumptex[i][j] = 0;
        }
    if (!names.empty()) glDeleteTextures(GLsizei(names.size()), names.data());
}
