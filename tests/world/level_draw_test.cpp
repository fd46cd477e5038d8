// The tile layers drawn under the game's camera and read back from the frame
// buffer: where each map row and column lands at a scroll offset, how short
// maps repeat, what draws nothing, and flat against lit tiles at the three
// graphics levels.

#include "tests/support/levelfiles.h"
#include "world/level.h"

#include "base/textf.h"
#include "platform/gl.h"
#include "platform/litquad.h"
#include "platform/quad.h"
#include "tests/support/camera.h"
#include "tests/support/glcontext.h"
#include "tests/support/gltextures.h"
#include "tests/support/pngwrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// Ten flat tiles told apart by colour, and tile 10: white with a normal map
// facing the viewer.
constexpr int flattiles = 10;
constexpr int littile = 10;

rgba8 tilecolour(int j) {
    return {(unsigned char)(20 + 20 * j), (unsigned char)(230 - 20 * j),
            (unsigned char)(60 + 15 * j), 255};
}

void writesolid(const TempDir& dir, const std::string& path, rgba8 colour) {
    std::vector<unsigned char> rgba(64 * 64 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = colour[i % 4];
    ASSERT_TRUE(writergba(dir.file(path), 64, 64, rgba));
}

// A layer's map, file row 0 first.
using tilemaprows = std::vector<std::vector<int>>;

// Map rows whose cell in column c holds tile (row + c) mod 10, so every cell
// tells which map row and column it shows.
tilemaprows diagonalmap(int rows) {
    tilemaprows map(size_t(rows), std::vector<int>(10));
    for (int m = 0; m < rows; ++m)
        for (int c = 0; c < 10; ++c) map[size_t(m)][size_t(c)] = (m + c) % flattiles;
    return map;
}

std::string maptext(const tilemaprows& map) {
    std::string text;
    for (const auto& row : map) {
        for (int k : row) text += textf("%d ", k);
        text += "\n";
    }
    return text;
}

class LevelDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureglcontext();
        cubemap = testcubemap();
        dir.mkdirs("data/levels/0/layer0");
        dir.mkdirs("data/levels/0/layer1");
        dir.mkdirs("data/levels/0/layer2");
        for (int j = 0; j < flattiles; ++j)
            writesolid(dir, textf("data/levels/0/layer0/%d.png", j), tilecolour(j));
        writesolid(dir, textf("data/levels/0/layer0/%d.png", littile), {255, 255, 255, 255});
        writesolid(dir, textf("data/levels/0/layer0/%db.png", littile), {128, 128, 255, 255});
        setgamecamera();
        setgamedrawstate();
        // Without the scene's ambient light GL's overhead light 0 leaves a
        // flat tile's colours as they are.
        const float none[4] = {0, 0, 0, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    }
    void TearDown() override {
        const float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    }

    // Level 0 with layer 0's map as given; layers 1 and 2 have no rows.
    std::unique_ptr<Level> load(const tilemaprows& layer0) {
        writelevel(dir, 0,
                   textf("Tiles\nB\n0 0 0 t 60 %d 0 0 0 0 0 1 320 240 100 1 0.5 0.25\n",
                         int(layer0.size())) +
                       "layer1\n" + maptext(layer0) + "layer2\nlayer3\nenemies\n");
        return std::make_unique<Level>(0, &catalogue);
    }

    // The flat tile a pixel shows, or -1 for another colour.
    int tileshown(float x, float y) {
        const auto px = readplane(x, y);
        for (int j = 0; j < flattiles; ++j) {
            const rgba8 c = tilecolour(j);
            if (px[0] == c[0] && px[1] == c[1] && px[2] == c[2]) return j;
        }
        return -1;
    }

    void draw(const Level& level, int layer = 0, int gfx = 1) {
        level.draw(layer, cubemap, light, gfx);
    }

    TempDir dir;
    ScopedChdir cwd{dir.path()};
    std::vector<ship> catalogue = threemodels();
    unsigned cubemap = 0;
    float light[3] = {64, 64, 100};
};

TEST_F(LevelDraw, CellsLieAtTheTruncatedOffsetShowingEarlierRowsAbove) {
    auto level = load(diagonalmap(12));
    // The current row (11 at the start) at the bottom, rows 10, 9, ... above.
    const struct {
        double offset;
        int firstedge; // y of the edge between screen rows 0 and 1
    } cases[] = {{0, 64}, {-40, 24}, {-10.7, 54}, {-63.9, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        setgamedrawstate();
        level->scrolloffset[0] = c.offset;
        draw(*level);
        for (int column : {0, 4, 9}) {
            const float x = 64 * column + 32.5f;
            EXPECT_EQ(tileshown(x, 0.5f), (11 + column) % 10);
            EXPECT_EQ(tileshown(x, c.firstedge - 0.5f), (11 + column) % 10);
            EXPECT_EQ(tileshown(x, c.firstedge + 0.5f), (10 + column) % 10);
            // The top of the screen: screen row 7, or the ninth row once the
            // offset has taken the rows 32 units or more down.
            const int toprow = (479 - c.firstedge) / 64 + 1;
            EXPECT_EQ(tileshown(x, 479.5f), (11 - toprow + column) % 10);
        }
    }
    // At -40 the ninth row shows from y 472 to 480.
    level->scrolloffset[0] = -40;
    setgamedrawstate();
    draw(*level);
    EXPECT_EQ(tileshown(32.5f, 471.5f), (11 - 7) % 10);
    EXPECT_EQ(tileshown(32.5f, 472.5f), (11 - 8) % 10);
}

TEST_F(LevelDraw, RowsWrapFromTheFirstToTheLastAndShortMapsRepeat) {
    // Two rows with the current row 1: rows 1, 0, 1, 0, ... from the bottom.
    auto level = load(diagonalmap(2));
    draw(*level);
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(tileshown(96.5f, std::min(64 * r + 32.5f, 479.5f)), (1 - r % 2 + 1) % 10)
            << "screen row " << r;
    // Twelve rows with the current row 0: row 11 lies above it.
    auto twelve = load(diagonalmap(12));
    twelve->scrollrow[0] = 0;
    setgamedrawstate();
    draw(*twelve);
    EXPECT_EQ(tileshown(32.5f, 32.5f), 0);
    EXPECT_EQ(tileshown(32.5f, 96.5f), 11 % 10);
    EXPECT_EQ(tileshown(32.5f, 160.5f), 10 % 10);
}

TEST_F(LevelDraw, LayersWithoutRowsOrMapAndCellsWithoutImagesDrawNothing) {
    auto level = load({{0, -1, 2, 99, 10, 11, 3, -2147483647 - 1, 2147483647, 4}});
    draw(*level);
    const int shown[] = {0, -1, 2, -1, -2, -1, 3, -1, -1, 4}; // -2: the lit tile
    for (int c = 0; c < 10; ++c) {
        const auto px = readplane(64 * c + 32.5f, 32.5f);
        if (shown[c] == -1)
            EXPECT_EQ(px[0] + px[1] + px[2], 0) << "column " << c;
        else if (shown[c] >= 0)
            EXPECT_EQ(tileshown(64 * c + 32.5f, 32.5f), shown[c]) << "column " << c;
        else
            EXPECT_TRUE(px[0] > 0 && px[0] == px[1] && px[1] == px[2]) << "column " << c;
    }

    const std::vector<unsigned char> black(640 * 480 * 4, 0);
    const auto blank = [&] {
        auto frame = readframe();
        for (size_t i = 3; i < frame.size(); i += 4) frame[i] = 0; // alpha aside
        return differingbytes(frame, black) == 0;
    };
    // Layers 1 and 2 have no rows; there is no layer 3 or -1.
    for (int layer : {1, 2, 3, -1}) {
        setgamedrawstate();
        draw(*level, layer);
        EXPECT_TRUE(blank()) << "layer " << layer;
    }
    // A layer of 0 rows whose map the file gave anyway.
    level->layerrows[0] = 0;
    setgamedrawstate();
    draw(*level);
    EXPECT_TRUE(blank());
    // A header-only level has no map at all.
    Level header(0);
    header.layerrows[0] = 3;
    setgamedrawstate();
    draw(header);
    EXPECT_TRUE(blank());
}

TEST_F(LevelDraw, FlatTilesLookTheSameAtEveryGraphicsLevel) {
    auto level = load(diagonalmap(12));
    level->scrolloffset[0] = -17.5;
    std::vector<unsigned char> frames[3];
    for (int gfx = 0; gfx < 3; ++gfx) {
        setgamedrawstate();
        draw(*level, 0, gfx);
        frames[gfx] = readframe();
    }
    EXPECT_EQ(tileshown(100, 100), (11 - 1 + 1) % 10);
    EXPECT_EQ(differingbytes(frames[0], frames[1]), 0);
    EXPECT_EQ(differingbytes(frames[0], frames[2]), 0);
}

// A tile with a normal map is its colour image at level 0, lit in white at
// level 1 and in the level's light colour (1, 0.5, 0.25) at level 2, its light
// measured from its own corners.
TEST_F(LevelDraw, TilesWithNormalMapsAreLitFromTheirCorners) {
    auto level = load({std::vector<int>(10, littile)});
    for (int gfx = 0; gfx < 3; ++gfx) {
        SCOPED_TRACE(gfx);
        setgamedrawstate();
        draw(*level, 0, gfx);
        // Right under the light, at the corner that four cells share.
        for (const auto& under : {readplane(63.5f, 63.5f), readplane(64.5f, 63.5f)}) {
            if (gfx == 0) {
                EXPECT_EQ(under, (std::array<int, 4>{255, 255, 255, 255}));
                continue;
            }
            EXPECT_GE(under[0], 240);
            EXPECT_NEAR(under[1], gfx == 1 ? under[0] : under[0] / 2, 2);
            EXPECT_NEAR(under[2], gfx == 1 ? under[0] : under[0] / 4, 2);
        }
        // The far corner of the first cell: light vector (64, 64, 100).
        const auto far = readplane(0.5f, 0.5f);
        EXPECT_NEAR(far[0], gfx == 0 ? 255 : 0.74 * 255, 8);
        EXPECT_TRUE(instatebetweensteps());
    }
}

// Cells are drawn grouped by image, blank tiles and cells beyond the plane
// left out: the picture must still be that of drawing every cell on its own,
// row by row from the bottom, as plain lit and flat quads.
TEST_F(LevelDraw, DrawsThePictureOfEachCellOnItsOwn) {
    // Tile 11: half transparent, its normals tilted; tile 12: wholly clear.
    writesolid(dir, "data/levels/0/layer0/11.png", {200, 150, 90, 140});
    writesolid(dir, "data/levels/0/layer0/11b.png", {170, 100, 230, 255});
    writesolid(dir, "data/levels/0/layer0/12.png", {255, 0, 0, 0});
    tilemaprows map(12, std::vector<int>(10));
    for (int m = 0; m < 12; ++m)
        for (int c = 0; c < 10; ++c) map[size_t(m)][size_t(c)] = (m * 7 + c * 3) % 13;
    auto level = load(map);
    level->scrollrow[0] = 4;
    const float colour[4] = {1, 0.5f, 0.25f, 1};
    for (double offset : {0.0, -40.0, -63.5}) {
        level->scrolloffset[0] = offset;
        for (int gfx = 0; gfx < 3; ++gfx) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " level " << gfx);
            setgamedrawstate();
            glColor4f(1, 1, 1, 1);
            const quadlight l{gfx, cubemap, light, colour};
            for (int r = 0; r < 9; ++r) {
                const int row = (4 - r + 120) % 12;
                for (int c = 0; c < 10; ++c) {
                    const int k = map[size_t(row)][size_t(c)];
                    const float x = 64.0f * c, y = 64.0f * r + float(int(offset));
                    const planerect cell{x, y, x + 64, y + 64};
                    if (level->bumptex[0][k]) {
                        litquad(cell, cell, level->tiletex[0][k], level->bumptex[0][k], l);
                        continue;
                    }
                    glEnable(GL_TEXTURE_2D);
                    glBindTexture(GL_TEXTURE_2D, level->tiletex[0][k]);
                    glColor3f(1, 1, 1);
                    texturedquad(x, y, x + 64, y + 64);
                    glDisable(GL_TEXTURE_2D);
                }
            }
            const auto onebyone = readframe();
            setgamedrawstate();
            draw(*level, 0, gfx);
            EXPECT_EQ(differingbytes(readframe(), onebyone), 0);
        }
    }
}

TEST_F(LevelDraw, TheThreeLayerFormDrawsLayersZeroToTwoInTurn) {
    // Layer 0 full of tile 1, layer 2 holding tile 0 in column 0 only: where
    // both lie, layer 2 covers layer 0.
    dir.mkdirs("data/levels/0/layer2");
    writesolid(dir, "data/levels/0/layer2/0.png", tilecolour(5));
    writelevel(dir, 0,
               "Tiles\nB\n0 0 0 t 60 1 0 1 0 0 0 1 320 240 100 1 1 1\n"
               "layer1\n1 1 1 1 1 1 1 1 1 1\nlayer2\nlayer3\n0 -1 -1 -1 -1 -1 -1 -1 -1 -1\n"
               "enemies\n");
    Level level(0, &catalogue);
    level.draw(cubemap, light, 2);
    EXPECT_EQ(tileshown(32.5f, 32.5f), 5);
    EXPECT_EQ(tileshown(96.5f, 32.5f), 1);
    std::vector<unsigned char> inturn;
    setgamedrawstate();
    for (int layer = 0; layer < 3; ++layer) level.draw(layer, cubemap, light, 2);
    inturn = readframe();
    setgamedrawstate();
    level.draw(cubemap, light, 2);
    EXPECT_EQ(differingbytes(readframe(), inturn), 0);
}

} // namespace
