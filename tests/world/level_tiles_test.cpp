// The tile images and normal maps of a level's three layers, loaded as GL
// textures, and the safe reading of tile numbers against them.

#include "tests/support/levelfiles.h"
#include "world/level.h"

#include "platform/gl.h"
#include "tests/support/glcontext.h"
#include "tests/support/pngwrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

void writetile(const TempDir& dir, int layer, const std::string& name, int w = 4, int h = 4) {
    const std::string folder = "data/levels/0/layer" + std::to_string(layer);
    dir.mkdirs(folder);
    std::vector<unsigned char> rgba(size_t(w) * h * 4, 200);
    ASSERT_TRUE(writergba(dir.file(folder + "/" + name + ".png"), w, h, rgba));
}

GLint texwidth(unsigned int name) {
    GLint w = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    return w;
}

class LevelTiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureglcontext();
        // Layer 0: tiles 0, 1, 2 (0 with a normal map, 1 without), then a gap
        // before 4.  Layer 1: none.  Layer 2: 101 images, of which 100 load.
        writetile(dir, 0, "0", 64, 64);
        writetile(dir, 0, "0b", 64, 64);
        writetile(dir, 0, "1", 32, 64);
        writetile(dir, 0, "2", 16, 16);
        writetile(dir, 0, "2b", 8, 8);
        writetile(dir, 0, "4");
        writetile(dir, 0, "4b");
        writetile(dir, 1, "1");
        for (int j = 0; j <= 100; ++j) writetile(dir, 2, std::to_string(j), 1, 1);
        writelevel(dir, 0,
                   "Tiles\nB\n0 0 0 t 0 1 0 1 0 0 0 0 0 0 0 0 0 0\n"
                   "layer1 0 1 2 3 4 -1 99 100 2147483647 -2147483648\n"
                   "layer2\n"
                   "layer3 0 1 98 99 100 101 0 0 0 0\n"
                   "enemies\n");
    }

    TempDir dir;
    ScopedChdir cwd{dir.path()};
    std::vector<ship> catalogue = threemodels();
};

TEST_F(LevelTiles, LayersLoadTheirNumberedImagesUpToTheFirstGap) {
    Level level(0, &catalogue);
    EXPECT_EQ(level.numtiles[0], 3);
    EXPECT_EQ(level.numtiles[1], 0);
    EXPECT_EQ(level.numtiles[2], maxlayertiles);

    std::set<unsigned int> names;
    for (int i = 0; i < numlayers; ++i)
        for (int j = 0; j < level.numtiles[i]; ++j) {
            EXPECT_TRUE(glIsTexture(level.tiletex[i][j])) << i << " " << j;
            names.insert(level.tiletex[i][j]);
        }
    EXPECT_EQ(names.size(), 103u) << "one texture per image";
    // Each texture holds its own image.
    EXPECT_EQ(texwidth(level.tiletex[0][0]), 64);
    EXPECT_EQ(texwidth(level.tiletex[0][1]), 32);
    EXPECT_EQ(texwidth(level.tiletex[0][2]), 16);
    // Normal maps where the tile has one, 0 where it has none.
    EXPECT_TRUE(glIsTexture(level.bumptex[0][0]));
    EXPECT_EQ(level.bumptex[0][1], 0u);
    EXPECT_EQ(texwidth(level.bumptex[0][2]), 8);
    EXPECT_EQ(level.bumptex[2][0], 0u);
    // Nothing past the images loaded.
    EXPECT_EQ(level.tiletex[0][3], 0u);
    EXPECT_EQ(level.tiletex[0][4], 0u);
    EXPECT_EQ(level.bumptex[0][4], 0u);
    EXPECT_EQ(level.tiletex[1][1], 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(LevelTiles, TileNumbersOutsideTheLoadedImagesNameNoTile) {
    Level level(0, &catalogue);
    // The map keeps what the file says ...
    EXPECT_EQ(level.tilemap[0][3], 3);
    EXPECT_EQ(level.tilemap[0][5], -1);
    // ... and the accessor answers only for images that exist.
    const int layer0[] = {0, 1, 2, -1, -1, -1, -1, -1, -1, -1};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(level.tileat(0, 0, c), layer0[c]) << c;
    const int layer2[] = {0, 1, 98, 99, -1, -1, 0, 0, 0, 0};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(level.tileat(2, 0, c), layer2[c]) << c;
    // Cells outside the map, and a layer without rows.
    for (auto cell :
         {std::make_tuple(0, 1, 0), std::make_tuple(0, -1, 0), std::make_tuple(0, 0, 10),
          std::make_tuple(0, 0, -1), std::make_tuple(1, 0, 0), std::make_tuple(3, 0, 0),
          std::make_tuple(-1, 0, 0)})
        EXPECT_EQ(level.tileat(std::get<0>(cell), std::get<1>(cell), std::get<2>(cell)), -1);
}

TEST_F(LevelTiles, AHeaderLevelLoadsNoImages) {
    Level level(0);
    EXPECT_EQ(level.tilemap, nullptr);
    for (int i = 0; i < numlayers; ++i) {
        EXPECT_EQ(level.numtiles[i], 0);
        EXPECT_EQ(level.tiletex[i][0], 0u);
        EXPECT_EQ(level.tileat(i, 0, 0), -1);
    }
}

} // namespace
