// Text drawing on the play plane under the game's camera, read back from the
// frame buffer: glyph placement and orientation, line breaks, the highlight
// bar, the message colours, the cash corner, the cost readout and menu
// pictures.

#include "shell/core/text.h"
#include "tests/shell/textfixture.h"
#include "tests/support/camera.h"
#include "tests/support/glcontext.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Draws through the text functions into the frame buffer and reads single points of the play plane
// back. The test font puts the byte's code into red and blue and a different green into each half,
// so a sample tells which glyph is there and whether it is upright. A cell is 16 units square, is
// placed by its lower-left corner, and a new line starts 16 units lower. cellshows looks at one
// cell, while lineshows also wants black cells before and after the text. The table-driven tests
// call setgamedrawstate before each case, then set any starting colour they need.
constexpr testcolour white{1, 1, 1};
constexpr testcolour red{1, 0, 0};
constexpr testcolour pink{1, 0.5f, 0.5f};
constexpr testcolour paleblue{0.7f, 0.7f, 1};
constexpr testcolour yellow{1, 1, 0};

class Text : public ::testing::Test {
  protected:
    // preparedrawing also sets the camera and the draw state, so each test has to go through it
    // before drawing.
    void SetUp() override { font = preparedrawing(); }

    // Compares with exact zero, without the tolerance of cellshows, so even a faint trace of
    // drawing counts as not black.
    bool black(float x, float y) {
        const auto px = readplane(x, y);
        return px[0] == 0 && px[1] == 0 && px[2] == 0;
    }

    std::array<unsigned, 257> font{};
};

TEST_F(Text, GlyphsSitOnTheirCellsUprightAndBackslashBreaksTheLine) {
    drawstring("ab\\cd", 100, 200, font.data());
    EXPECT_TRUE(cellshows(100, 200, 'a', white));
    EXPECT_TRUE(cellshows(116, 200, 'b', white));
    // After the break x returns to the starting 100 and y falls from 200 to 184.
    EXPECT_TRUE(cellshows(100, 184, 'c', white));
    EXPECT_TRUE(cellshows(116, 184, 'd', white));
    EXPECT_TRUE(cellempty(132, 200)) << "the backslash is not drawn";
    EXPECT_TRUE(cellempty(132, 184));
    // The glyph's edges lie on the cell's edges.
    EXPECT_TRUE(black(99, 208));
    // The edges are tested one unit to either side. The "a" covers x 100 to 116 and y 200 to 216,
    // so 101 and 215 are inside while 99 and 217 are outside.
    EXPECT_FALSE(black(101, 208));
    EXPECT_TRUE(black(108, 217));
    EXPECT_FALSE(black(108, 215));
    EXPECT_FALSE(black(131, 208));
    EXPECT_TRUE(black(108, 182));
}

TEST_F(Text, ControlBytesLeaveBlankCellsAndLineFeedBreaks) {
    // The test font has visible glyphs for these bytes too, so a blank cell means the byte was
    // skipped. Tab and carriage return still take 16 units each, which puts "b" at 132 and "c" at
    // 164.
    drawstring("a\tb\rc\nd", 100, 200, font.data());
    EXPECT_TRUE(cellshows(100, 200, 'a', white));
    EXPECT_TRUE(cellempty(116, 200)) << "tab";
    EXPECT_TRUE(cellshows(132, 200, 'b', white));
    EXPECT_TRUE(cellempty(148, 200)) << "carriage return";
    EXPECT_TRUE(cellshows(164, 200, 'c', white));
    EXPECT_TRUE(cellempty(180, 200)) << "line feed";
    EXPECT_TRUE(cellshows(100, 184, 'd', white));
}

TEST_F(Text, HighBytesDrawTheirOwnGlyphs) {
    // Where char is signed these bytes are -128 and -1, so the text has to be read as unsigned
    // before it picks a texture.
    drawstring("\x80\xff", 100, 200, font.data());
    EXPECT_TRUE(cellshows(100, 200, 0x80, white));
    EXPECT_TRUE(cellshows(116, 200, 0xff, white));
}

TEST_F(Text, EmptyOrNullTextDrawsNothing) {
    drawstring("", 100, 200, font.data());
    drawstring(nullptr, 100, 200, font.data());
    EXPECT_TRUE(cellempty(100, 200));
    // The cell to the left of the start is checked as well, in case something is drawn before the
    // first position.
    EXPECT_TRUE(cellempty(84, 200));
}

TEST_F(Text, TextTakesTheCurrentColourAndAlpha) {
    glColor4f(1, 0.5f, 0.5f, 1);
    drawstring("A", 100, 200, font.data());
    EXPECT_TRUE(cellshows(100, 200, 'A', pink));
    // At half alpha over black the samples are halved: "B" is byte 66, so its red reads about 33.
    glColor4f(1, 1, 1, 0.5f);
    drawstring("B", 200, 200, font.data());
    EXPECT_TRUE(cellshows(200, 200, 'B', white, 0.5f));
    glColor4f(1, 1, 1, 0);
    drawstring("C", 300, 200, font.data());
    EXPECT_TRUE(cellempty(300, 200)) << "alpha 0 is invisible";
}

TEST_F(Text, DrawingLeavesLightingOnAndTexturingOff) {
    drawstring("x", 0, 0, font.data());
    // The state is checked after each of the three calls, so a failure points to the one that left
    // it changed.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    drawhilight("x", 0, 0, font.data());
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    drawmenupicture(font['x'], 0, 0, 16, 16);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Text, HighlightBarReachesEightUnitsBeyondTheText) {
    struct Case {
        const char* text;
        int x, y;
        int left, right, bottom, top;
    };
    // Eight spaces are 128 units wide: the bar runs from 176 - 8 = 168 to 176 + 128 + 8 = 312, and
    // from 352 - 8 = 344 to 352 + 16 + 8 = 376.
    const Case cases[] = {
        {"        ", 176, 352, 168, 312, 344, 376},
        {"", 300, 100, 292, 308, 92, 124}, // an empty text still gives 16 units
    };
    for (const Case& c : cases) {
        setgamedrawstate();
        glColor4f(0.5f, 0.5f, 0, 1);
        drawhilight(c.text, c.x, c.y, font.data());
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const float midy = (c.bottom + c.top) / 2.0f, midx = (c.left + c.right) / 2.0f;
        const auto inside = readplane(c.left + 1, midy);
        // The highlight texture is opaque white, so the bar shows the current colour unchanged:
        // half of 255 rounds to 128.
        EXPECT_EQ(inside[0], 128);
        EXPECT_EQ(inside[1], 128);
        EXPECT_EQ(inside[2], 0);
        EXPECT_FALSE(black(c.right - 1, midy));
        EXPECT_FALSE(black(midx, c.bottom + 1));
        EXPECT_FALSE(black(midx, c.top - 1));
        EXPECT_TRUE(black(c.left - 1, midy));
        EXPECT_TRUE(black(c.right + 1, midy));
        EXPECT_TRUE(black(midx, c.bottom - 1));
        EXPECT_TRUE(black(midx, c.top + 1));
    }
}

TEST_F(Text, MessageIsDrawnAt64By272InTheColourOfItsKind) {
    struct Case {
        int kind;
        testcolour colour;
    };
    // Kinds 0 and 7 stand for the values without a colour of their own, which fall back to white.
    const Case cases[] = {{-1, paleblue}, {1, yellow}, {2, pink}, {3, red}, {0, white}, {7, white}};
    for (const Case& c : cases) {
        setgamedrawstate();
        // Black is set first, so a message that failed to choose its own colour would be
        // invisible.
        glColor4f(0, 0, 0, 1);
        drawmessage("Hi\\yo", c.kind, font.data());
        SCOPED_TRACE(c.kind);
        EXPECT_TRUE(lineshows(64, 272, "Hi", c.colour));
        EXPECT_TRUE(lineshows(64, 256, "yo", c.colour));
    }
}

TEST_F(Text, CashCornerPutsPlayerTwoLeftAndPlayerOneRightAligned) {
    glColor4f(1, 0, 0, 0.2f); // the corner sets its own opaque white
    // Player 1's cash is the first argument but is drawn on the right; player 2's is the second
    // and is drawn on the left.
    cashcorner(1234, -5, font.data());
    EXPECT_TRUE(lineshows(16, 464, "-5", white));
    EXPECT_TRUE(lineshows(624 - 64, 464, "1234", white));

    setgamedrawstate();
    // The format applies to player 1's cash alone: the other corner still shows a bare 0.
    cashcorner(70, 0, font.data(), "$%i");
    EXPECT_TRUE(lineshows(16, 464, "0", white));
    EXPECT_TRUE(lineshows(624 - 48, 464, "$70", white));
}

TEST_F(Text, CostReadoutTextsAndColours) {
    struct Case {
        int change, result, p1cash;
        const char* changeformat;
        const char* resultformat;
        std::string changetext, resulttext;
        testcolour changecolour, resultcolour;
    };
    // A positive change is pale blue, zero is white, and a negative one is pink, or red when it
    // exceeds the cash. The result is pink when negative and white otherwise. In the last case,
    // adding the change to the cash in 32-bit int would wrap to a large positive number, so the
    // comparison must not be made that way.
    const Case cases[] = {
        // A purchase that the cash cannot cover: red, and a negative result.
        {-500, -200, 300, "$%i", "=$%i", "$-500", "=$-200", red, pink},
        // A purchase within the cash: pink.
        {-500, 100, 600, "$%i", "=$%i", "$-500", "=$100", pink, white},
        // Exactly all the cash: still affordable.
        {-600, 0, 600, "$%i", "=$%i", "$-600", "=$0", pink, white},
        {0, 600, 600, "$%i", "=$%i", "$0", "=$600", white, white},
        // Cash back, in the gun choice's bracketed formats.
        {40, 640, 600, "($%i)", "=($%i)", "($40)", "=($640)", paleblue, white},
        // The colour test on the change uses the cash, not the result.
        {-50, -10, 100, "($%i)", "=($%i)", "($-50)", "=($-10)", pink, pink},
        // Cash near the int limit: no wrap-round into "affordable".
        {-2147483647 - 1, 0, -1, "$%i", "=$%i", "$-2147483648", "=$0", red, white},
    };
    for (const Case& c : cases) {
        setgamedrawstate();
        costreadout(c.change, c.result, c.p1cash, c.changeformat, c.resultformat, font.data());
        SCOPED_TRACE(c.changetext + " " + c.resulttext);
        // Both texts end at x 624, so the start depends on the length: "$-500" has five characters
        // and starts at 544.
        EXPECT_TRUE(
            lineshows(624 - 16 * int(c.changetext.size()), 448, c.changetext, c.changecolour));
        EXPECT_TRUE(
            lineshows(624 - 16 * int(c.resulttext.size()), 432, c.resulttext, c.resultcolour));
    }
}

TEST_F(Text, MenuPictureIsPlacedByLeftEdgeAndCentreUpright) {
    // 24 x 15: an odd height loses its last unit (15 / 2 = 7 each way).
    auto img = std::make_unique<gfx::image>();
    img->width = 24;
    img->height = 15;
    img->pixels.resize(24 * 15 * 4);
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 24; ++col) {
            unsigned char* p = &img->pixels[(row * 24 + col) * 4];
            p[0] = row < 3 ? 255 : 0; // the image's first rows are red
            // Green is set in all rows, so the picture is never black and its edges can be found
            // even where red is 0.
            p[1] = 200;
            p[2] = 0;
            p[3] = 255;
        }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    ASSERT_TRUE(loadtexture(std::move(img), tex, GL_TEXTURE_2D));
    glColor4f(1, 1, 1, 1);
    drawmenupicture(tex, 32, 200, 24, 15);
    // The picture should cover x 32 to 56 and y 193 to 207, seven units to each side of the centre
    // at 200. The samples at 31, 57, 192 and 208 lie just outside.
    EXPECT_FALSE(black(33, 194));
    EXPECT_TRUE(black(31, 200));
    EXPECT_FALSE(black(55, 200));
    EXPECT_TRUE(black(57, 200));
    EXPECT_TRUE(black(44, 192));
    EXPECT_TRUE(black(44, 208));
    // The three red rows take up about 2.8 of the 14 units, so 205.5 falls in them when the
    // picture is upright.
    EXPECT_EQ(readplane(44, 205.5f)[0], 255) << "first image rows at the top";
    EXPECT_EQ(readplane(44, 194)[0], 0);
}

} // namespace
