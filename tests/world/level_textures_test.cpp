// A destroyed level gives back the tile textures it made, all of them and
// only them: the catalogue's textures and another level's stay.

#include "platform/gl.h"
#include "tests/support/glcontext.h"
#include "tests/support/pngwrite.h"
#include "tests/support/tempdir.h"
#include "world/level.h"
#include "world/ship.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

void writeimage(const TempDir& dir, const std::string& path, int w, int h) {
    dir.mkdirs(path.substr(0, path.rfind('/')));
    std::vector<unsigned char> rgba(size_t(w) * h * 4, 128);
    ASSERT_TRUE(writergba(dir.file(path), w, h, rgba));
}

// Level n with tiles 0 to 2 in every layer, tiles 0 and 2 with normal maps
// and tile 1 without, one map row per layer and no enemies.
void writetiledlevel(const TempDir& dir, int n) {
    const std::string folder = "data/levels/" + std::to_string(n);
    for (int layer = 0; layer < numlayers; ++layer) {
        const std::string images = folder + "/layer" + std::to_string(layer) + "/";
        for (const char* name : {"0", "0b", "1", "2", "2b"})
            writeimage(dir, images + name + ".png", 8, 8);
    }
    dir.write(folder + "/config.txt", "Tiled\nBriefing.\n"
                                      "1 0 0 t 30\n1 1 1 10 20 30 2\n320 240 100 1 1 1\n"
                                      "layer1 0 1 2 0 1 2 0 1 2 0\n"
                                      "layer2 2 1 0 2 1 0 2 1 0 2\n"
                                      "layer3 1 1 1 1 1 1 1 1 1 1\n"
                                      "enemies\n");
}

// A catalogue ship read from its file with its twelve images, as start-up
// loads the catalogue before any level.
ship catalogueship(const TempDir& dir) {
    dir.write("data/ships/0/config.txt", "Keeper 16 16 100 100 10 10 0 0 0 0 0 0\n");
    for (int i = 0; i < numshiptextures; ++i)
        writeimage(dir, "data/ships/0/" + std::to_string(i) + ".png", 16, 16);
    std::FILE* f = std::fopen(dir.file("data/ships/0/config.txt").c_str(), "r");
    EXPECT_NE(f, nullptr);
    ship s(f, 0, {});
    if (f) std::fclose(f);
    return s;
}

// Every texture name the level holds, colour images and normal maps.
std::vector<GLuint> levelnames(const Level& level) {
    std::vector<GLuint> names;
    for (int i = 0; i < numlayers; ++i)
        for (int j = 0; j < level.numtiles[i]; ++j) {
            names.push_back(level.tiletex[i][j]);
            if (level.bumptex[i][j]) names.push_back(level.bumptex[i][j]);
        }
    return names;
}

int livetextures(const std::vector<GLuint>& names) {
    int live = 0;
    for (GLuint name : names) live += glIsTexture(name) ? 1 : 0;
    return live;
}

class LevelTextures : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureglcontext();
        writetiledlevel(dir, 0);
        writetiledlevel(dir, 1);
        keeper = catalogueship(dir);
    }

    TempDir dir;
    ScopedChdir cwd{dir.path()};
    ship keeper;
    std::vector<GLuint> keepernames() const {
        return std::vector<GLuint>(keeper.tex, keeper.tex + numshiptextures);
    }
};

TEST_F(LevelTextures, ADestroyedLevelDeletesEveryTileTextureItMadeAndNothingElse) {
    ASSERT_EQ(livetextures(keepernames()), numshiptextures);
    const std::vector<ship> catalogue = {keeper};
    auto level = std::make_unique<Level>(0, &catalogue);
    const std::vector<GLuint> names = levelnames(*level);
    // Three colour images and two normal maps in each of the three layers.
    ASSERT_EQ(names.size(), 15u);
    ASSERT_EQ(livetextures(names), 15);

    level.reset();
    EXPECT_EQ(livetextures(names), 0) << "a tile texture outlived its level";
    EXPECT_EQ(livetextures(keepernames()), numshiptextures);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(LevelTextures, OneLevelGoingLeavesAnotherLevelsAndHeaderLevelsAlone) {
    const std::vector<ship> catalogue = {keeper};
    auto first = std::make_unique<Level>(0, &catalogue);
    auto second = std::make_unique<Level>(1, &catalogue);
    const std::vector<GLuint> firstnames = levelnames(*first);
    const std::vector<GLuint> secondnames = levelnames(*second);
    ASSERT_EQ(livetextures(secondnames), 15);

    // A header level of the same mission made no textures and frees none.
    for (int n : {0, 1}) {
        Level header(n);
        EXPECT_TRUE(levelnames(header).empty());
    }
    EXPECT_EQ(livetextures(firstnames), 15);
    EXPECT_EQ(livetextures(secondnames), 15);

    first.reset();
    EXPECT_EQ(livetextures(firstnames), 0);
    EXPECT_EQ(livetextures(secondnames), 15);
    EXPECT_EQ(livetextures(keepernames()), numshiptextures);

    // A level built after one was destroyed gets working textures of its own,
    // whatever names it is given, and keeps them until it goes.
    auto third = std::make_unique<Level>(0, &catalogue);
    const std::vector<GLuint> thirdnames = levelnames(*third);
    EXPECT_EQ(livetextures(thirdnames), 15);
    second.reset();
    EXPECT_EQ(livetextures(thirdnames), 15);
    third.reset();
    EXPECT_EQ(livetextures(thirdnames), 0);
    EXPECT_EQ(livetextures(keepernames()), numshiptextures);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
