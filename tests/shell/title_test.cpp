// The title screen: the two items, New Game opening the first shop, Load Game
// scanning the save slots, and the picture, bar and version line it draws.

#include "platform/texture.h"
#include "shell/core/phases.h"
#include "shell/saves/saveslots.h"
#include "shell/screens/shop.h"
#include "shell/screens/shopstock.h"
#include "shell/screens/title.h"
#include "tests/shell/savefixture.h"
#include "tests/shell/screenfixture.h"
#include "tests/shell/textfixture.h"
#include "tests/support/glcontext.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Runs the title screen frame by frame, tests the scan of the save slots on its own, and last
// draws the title and reads pixels back. New Game turns the on-sale list into the shop's ship
// list, and Load Game fills two parallel lists, icons and texts, from the files found. The phase
// changes only when the chosen list has something to offer. Those lists own memory, so TearDown
// frees them whether or not a test filled them. The save tests work in a temporary directory,
// because the slot paths are relative.
class Title : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gamephase = phasetitle;
        std::vector<bool> p2;
        // Gives player 1 types 0 and 2 and leaves out type 1, whose second argument is not 0.
        // Player 2's list is needed for the call and then dropped.
        defaultships(shipvec, p1shopships, p2);
    }
    void TearDown() override {
        freeshoplist(shipselect);
        freesavelist(fileships, filedescs);
        ScreenTest::TearDown();
    }
    void frame() {
        screenframe([&] {
            dotitle(gamephase, keys, selindex, p1shopships, shipselect, fileships, filedescs,
                    shipvec, sfx);
        });
    }

    std::vector<ship> shipvec = {testship(0, 0, "Dart"), testship(1, 5, "Wasp"),
                                 testship(2, 0, "Lance")};
    std::vector<bool> p1shopships;
    std::vector<ship*> shipselect;
    std::vector<int> fileships;
    std::vector<char*> filedescs;
};

TEST_F(Title, UpAndDownEachMoveTheHighlightBetweenTheItems) {
    // From item 0 the keys lead to 1, 0 and 1, so Up is tried in both directions, including past
    // the top.
    for (int slot : {keyp1down, keyp1up, keyp1up}) {
        const int before = selindex;
        press(slot);
        frame();
        EXPECT_EQ(selindex, 1 - before);
        EXPECT_EQ(sounds(), std::vector<int>{sfxcursor});
        EXPECT_FALSE(anykey());
    }
    EXPECT_EQ(gamephase, phasetitle);
    EXPECT_TRUE(musicplaying());
}

TEST_F(Title, NewGameOpensTheShopWithThePlayerTypesAndNoCancel) {
    press(keyp1fire1);
    frame();
    EXPECT_TRUE(handedover(phaseshop, sfxconfirm, true));
    // Two ships and no null entry: a new campaign has nothing to cancel back to.
    ASSERT_EQ(shipselect.size(), 2u);
    EXPECT_EQ(shipselect[0]->id, 0);
    EXPECT_EQ(shipselect[1]->id, 2);
    EXPECT_NE(shipselect[0], nullptr);
    EXPECT_NE(shipselect[1], nullptr) << "no CANCEL row";
    EXPECT_EQ(p1shopships, (std::vector<bool>{true, false, true})) << "nothing else touched";
}

TEST_F(Title, NewGameWithNothingOnSaleIsRefusedAndTheTitleStays) {
    // With no type on sale the ship list would be empty, and the shop neither confirms nor leaves
    // on an empty list, so the title has to stop here.
    p1shopships.assign(3, false);
    press(keyp1fire1);
    frame();
    EXPECT_EQ(gamephase, phasetitle);
    EXPECT_TRUE(shipselect.empty());
    EXPECT_EQ(sounds(), std::vector<int>{sfxrefuse});
    EXPECT_FALSE(keys[keyp1fire1]);
    EXPECT_TRUE(musicplaying());
}

TEST_F(Title, LoadGameListsTheSlotsUpToTheFirstGap) {
    TempDir dir;
    // Declared after dir, so it is destroyed first and the temporary directory is no longer in use
    // when it is removed.
    ScopedChdir in(dir.path());
    dir.mkdirs("data/saves");
    struct Case {
        std::vector<int> slots; // slot files present
        std::vector<int> icons; // the list's icons, CANCEL's 0 last
    };
    // The scan stops at the first number without a file: with slots 0, 1 and 3 present, slot 3
    // stays unlisted because 2 is missing.
    const Case cases[] = {
        {{}, {0}},
        {{1}, {0}}, // slot 0 missing: slot 1 is never listed
        {{0, 1, 3}, {10, 11, 0}},
    };
    for (const Case& c : cases) {
        // Clears the files of the case before. std::remove merely reports failure for a file that
        // is not there, so its result can be ignored.
        for (int n : {0, 1, 2, 3})
            std::remove(dir.file("data/saves/" + std::to_string(n) + ".qvs").c_str());
        // The first header value is the icon, so slot n is recognised in the list by 10 + n.
        for (int n : c.slots)
            dir.write("data/saves/" + std::to_string(n) + ".qvs", slotheader({10 + n, 0, 0, 0, 0}));
        gamephase = phasetitle;
        resumemusic();
        selindex = 1;
        press(keyp1fire1);
        frame();
        EXPECT_EQ(fileships, c.icons);
        ASSERT_EQ(filedescs.size(), c.icons.size());
        // The CANCEL entry has a null text, which tells it apart from a slot whose icon happens to
        // be 0.
        EXPECT_EQ(filedescs.back(), nullptr);
        // CANCEL is always in the list, so a size of 1 means that no slot was found.
        if (c.icons.size() > 1) {
            EXPECT_TRUE(handedover(phaseloadp1, sfxconfirm, true));
            continue;
        }
        // Nothing to load: the title stays as it was, silent.
        EXPECT_EQ(gamephase, phasetitle);
        EXPECT_EQ(selindex, 1) << "the cursor stays on Load Game";
        EXPECT_TRUE(sounds().empty());
        EXPECT_FALSE(keys[keyp1fire1]);
        EXPECT_TRUE(musicplaying());
    }
}

TEST(SaveSlots, SlotTextsShowCashAndCountsAndFitTheirBuffer) {
    TempDir dir;
    ScopedChdir in(dir.path());
    // The header holds the icon, the cash and then the three counts, in the order in which the
    // text shows them.
    dir.write("data/saves/0.qvs", slotheader({2, 1500, 3, 4, 2}));
    // INT_MIN takes eleven characters, the longest an int can print, so four of them make the
    // longest slot text.
    dir.write("data/saves/1.qvs", slotheader({INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN}));
    // The length is given because the text contains zero bytes. The five bytes hold the whole
    // first word, 5, and just the low byte of the second, which must read as 7 with its absent
    // bytes taken as zero.
    dir.write("data/saves/2.qvs", std::string("\x05\x00\x00\x00\x07", 5)); // cut short
    // Slot 3 does not exist, so this file lies behind the gap and must not be listed.
    dir.write("data/saves/4.qvs", slotheader({1, 1, 1, 1, 1}));
    std::vector<int> icons;
    std::vector<char*> texts;
    std::vector<ship> hangar = {testship(6, 0, "Kite")};

    // The result counts the slots found, without the New File and CANCEL entries that make the
    // lists five long.
    EXPECT_EQ(listsaves(true, hangar, icons, texts), 3);
    // New File takes its icon from the hangar's ship, type 6 here.
    EXPECT_EQ(icons, (std::vector<int>{2, INT_MIN, 5, 6, 0}));
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(std::string(texts[0]), "$1500\\\x80: 3 \x81: 4 \x82: 2");
    const std::string m = std::to_string(INT_MIN);
    EXPECT_EQ(std::string(texts[1]), "$" + m + "\\\x80: " + m + " \x81: " + m + " \x82: " + m);
    EXPECT_EQ(std::string(texts[2]), "$7\\\x80: 0 \x81: 0 \x82: 0") << "missing words read 0";
    EXPECT_EQ(std::string(texts[3]), "New File");
    EXPECT_EQ(texts[4], nullptr);

    // A second scan frees the first one's texts (the sanitizer build checks).
    EXPECT_EQ(listsaves(false, {}, icons, texts), 3);
    EXPECT_EQ(icons.size(), 4u);
    freesavelist(icons, texts);
    EXPECT_TRUE(icons.empty());
    EXPECT_TRUE(texts.empty());
}

class TitleDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        // The context has to exist before any texture is made. The font and the picture are
        // static, so they are created once and reused.
        ensureglcontext();
        static const std::array<unsigned, 257> sharedfont = maketestfont();
        font = sharedfont;
        static const unsigned sharedpicture = makepicture();
        picture = sharedpicture;
        setgamecamera();
        setgamedrawstate();
    }
    // A 640 x 480 picture: its first eight rows in the file red, its last
    // eight green, black between.
    static unsigned makepicture() {
        auto img = std::make_unique<gfx::image>();
        img->width = 640;
        img->height = 480;
        img->pixels.assign(640 * 480 * 4, 0);
        for (int row = 0; row < 480; ++row) {
            for (int col = 0; col < 640; ++col) {
                unsigned char* p = &img->pixels[(row * 640 + col) * 4];
                p[0] = row < 8 ? 255 : 0;
                p[1] = row >= 472 ? 255 : 0;
                // The pixels start as zero, alpha included, so the black middle needs this to be
                // opaque.
                p[3] = 255;
            }
        }
        unsigned name = 0;
        glGenTextures(1, &name);
        // The rectangle target takes sizes that are not powers of two, such as 640 x 480, and is
        // addressed in texels.
        loadtexture(std::move(img), name, GL_TEXTURE_RECTANGLE_ARB);
        return name;
    }

    std::array<unsigned, 257> font{};
    unsigned picture = 0;
};

TEST_F(TitleDrawing, ThePictureStandsUprightBehindItemsAndVersion) {
    drawtitle(1, &picture, font.data(), 12.5, "1.1.62 beta", "2008.6.10");
    for (float x : {4.0f, 320.0f, 636.0f}) {
        // The red rows cover y 472 to 480 and the green ones 0 to 8, so 476 and 3 each fall inside
        // their strip. An upside-down picture would swap the colours.
        const auto top = readplane(x, 476);
        EXPECT_EQ(top[0], 255) << "the file's first row lies along the top, x " << x;
        EXPECT_EQ(top[1], 0);
        const auto bottom = readplane(x, 3);
        EXPECT_EQ(bottom[0], 0);
        EXPECT_EQ(bottom[1], 255) << x;
    }
    const testcolour yellow{1, 1, 0};
    EXPECT_TRUE(lineshows(256, 128, "New Game", yellow));
    // Item 1 is highlighted, so its letters are checked cell by cell, while New Game stands on
    // black and can be checked as a whole line.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(cellshows(256 + 16 * i, 96, "Load Game"[i], yellow)) << i;
    // The bar begins 8 units before the text at 256, so x 250 is on the bar but ahead of the first
    // letter.
    const auto bar = readplane(250, 100);
    EXPECT_NEAR(bar[2], 255, 2) << "the bar behind Load Game";
    EXPECT_NEAR(bar[0], 26, 2);
    EXPECT_TRUE(lineshows(0, 16, "Version 1.1.62 beta - 2008.6.10", {1, 1, 1}));
    // The state between drawing steps is restored.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    // The picture uses a different texture target from the glyphs, so that one has to be switched
    // off separately.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_RECTANGLE_ARB));
}

} // namespace
