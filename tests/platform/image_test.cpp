// The image layer: every PNG colour type arrives as 8-bit RGBA with the
// samples the file stores; corrupt, truncated, oversized and foreign files
// give null without crashing.

#include "platform/image.h"
#include "tests/support/pngwrite.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>

namespace {

using Rows = std::vector<std::vector<unsigned char>>;

// One entry of the tables below: expectreads writes rows with the given colour type, depth,
// palette and chunks, then compares what read_image returns with expected. The tables fill it by
// position, so the order of the fields matters.
struct ColourCase {
    const char* name;
    int colortype;
    int bitdepth;
    // Bytes, not samples: two 1-bit pixels share one byte, from its high bits down, while two
    // 16-bit RGB pixels take twelve.
    Rows rows;                           // 2 x 1 image in the file's own layout
    std::vector<unsigned char> palette;  // RGB triples
    std::vector<unsigned char> expected; // the two pixels as RGBA
    pngcolourchunks chunks = {};         // gAMA and sRGB chunks in the file
};

// Writes the case's file and reads it back.
void expectreads(const TempDir& dir, const ColourCase& c) {
    // The ASSERT macros below leave only this function, so the callers' loops go on to the next
    // case after a failure; the trace tells which case it was.
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(std::string(c.name) + ".png");
    ASSERT_TRUE(writepng(path, 2, 1, c.colortype, c.bitdepth, c.rows, c.palette, c.chunks));
    auto img = gfx::read_image(path);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, 2);
    EXPECT_EQ(img->height, 1);
    EXPECT_EQ(img->pixels, c.expected);
}

// Samples below 8 bits are stretched over the whole range: 0x70 at depth 2 holds 01 and 11, which
// become 1 x 85 = 85 and 3 x 85 = 255. Palette bytes hold indices instead: 0x40 at depth 2 is 01
// then 00, so the second palette colour comes first. Colour types without alpha get 255.
std::vector<ColourCase> colourcases() {
    return {
        {"grey1", PNG_COLOR_TYPE_GRAY, 1, {{0x40}}, {}, {0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey2", PNG_COLOR_TYPE_GRAY, 2, {{0x70}}, {}, {85, 85, 85, 255, 255, 255, 255, 255}},
        {"grey4", PNG_COLOR_TYPE_GRAY, 4, {{0xf0}}, {}, {255, 255, 255, 255, 0, 0, 0, 255}},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8, {{10, 200}}, {}, {10, 10, 10, 255, 200, 200, 200, 255}},
        {"grey16",
         PNG_COLOR_TYPE_GRAY,
         16,
         {{0xff, 0xff, 0, 0}},
         {},
         {255, 255, 255, 255, 0, 0, 0, 255}},
        {"greyalpha8",
         PNG_COLOR_TYPE_GRAY_ALPHA,
         8,
         {{50, 255, 60, 255}},
         {},
         {50, 50, 50, 255, 60, 60, 60, 255}},
        {"rgb8", PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}}, {}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"rgb16",
         PNG_COLOR_TYPE_RGB,
         16,
         {{0xff, 0xff, 0, 0, 0xff, 0xff, 0, 0, 0, 0, 0, 0}},
         {},
         {255, 0, 255, 255, 0, 0, 0, 255}},
        {"palette2",
         PNG_COLOR_TYPE_PALETTE,
         2,
         {{0x40}},
         {9, 8, 7, 100, 110, 120},
         {100, 110, 120, 255, 9, 8, 7, 255}},
        {"palette8",
         PNG_COLOR_TYPE_PALETTE,
         8,
         {{0, 1}},
         {9, 8, 7, 100, 110, 120},
         {9, 8, 7, 255, 100, 110, 120, 255}},
        {"rgba8",
         PNG_COLOR_TYPE_RGBA,
         8,
         {{1, 2, 3, 4, 250, 251, 252, 253}},
         {},
         {1, 2, 3, 4, 250, 251, 252, 253}},
        {"rgba16",
         PNG_COLOR_TYPE_RGBA,
         16,
         {{0xff, 0xff, 0, 0, 0, 0, 0xff, 0xff, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
         {},
         {255, 0, 0, 255, 0, 255, 255, 255}},
    };
}

TEST(ReadImage, EveryColourTypeBecomesRgba8) {
    TempDir dir;
    for (const auto& c : colourcases()) expectreads(dir, c);
}

// Normal maps are directions stored as numbers: a file that says how its
// samples relate to light (gAMA, sRGB) or that stores 16-bit samples must
// still arrive with its stored values, not re-encoded for display.
TEST(ReadImage, SamplesArriveAsStoredWhateverTheColourChunks) {
    const Rows normal8 = {{128, 64, 200, 128, 128, 255}};
    const std::vector<unsigned char> normalrgba = {128, 64, 200, 255, 128, 128, 255, 255};
    // A gamma and an sRGB flag. A reader that converted linear samples for a display of gamma 2.2
    // would turn 64 into about 136, so the linear cases tell stored values from converted ones.
    const pngcolourchunks linear{1.0, false}, display{1 / 2.2, false}, srgb{0, true};
    // In rgb16-mid the sample 0x40ff separates keeping the high byte from rounding: the high byte
    // is 64, while 16639 / 257 = 64.7 would round to 65.
    const ColourCase cases[] = {
        {"linear-gamma", PNG_COLOR_TYPE_RGB, 8, normal8, {}, normalrgba, linear},
        {"display-gamma", PNG_COLOR_TYPE_RGB, 8, normal8, {}, normalrgba, display},
        {"srgb", PNG_COLOR_TYPE_RGB, 8, normal8, {}, normalrgba, srgb},
        {"rgba-linear-gamma",
         PNG_COLOR_TYPE_RGBA,
         8,
         {{128, 64, 200, 100, 1, 2, 3, 4}},
         {},
         {128, 64, 200, 100, 1, 2, 3, 4},
         linear},
        // 16-bit samples keep their high byte: mid-grey stays mid-grey.
        {"rgb16-mid",
         PNG_COLOR_TYPE_RGB,
         16,
         {{0x80, 0x00, 0x40, 0xff, 0xc8, 0x80, 0x80, 0x80, 0x7f, 0xff, 0x00, 0x01}},
         {},
         {128, 64, 200, 255, 128, 127, 0, 255}},
        {"grey16-mid",
         PNG_COLOR_TYPE_GRAY,
         16,
         {{0x80, 0x00, 0x40, 0x00}},
         {},
         {128, 128, 128, 255, 64, 64, 64, 255}},
        {"rgba16-mid-linear-gamma",
         PNG_COLOR_TYPE_RGBA,
         16,
         {{0x80, 0x00, 0x40, 0x00, 0xc8, 0x00, 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0xff, 0xff}},
         {},
         {128, 64, 200, 128, 0, 0, 0, 255},
         linear},
        {"palette-srgb",
         PNG_COLOR_TYPE_PALETTE,
         8,
         {{0, 1}},
         {128, 64, 200, 10, 20, 30},
         {128, 64, 200, 255, 10, 20, 30, 255},
         srgb},
    };
    TempDir dir;
    for (const auto& c : cases) expectreads(dir, c);
}

// Width and height are tried apart, each with the other side at 1, so both bounds are checked
// while the images stay small: 8193 x 1 in grey is only 8193 bytes of samples.
TEST(ReadImage, SidesUpToTheLimitAreReadLongerOnesRefused) {
    TempDir dir;
    const int limit = gfx::max_image_side;
    // Pins the limit itself: a change of max_image_side stops the test here, before the cases
    // derived from it run.
    ASSERT_EQ(limit, 8192);
    struct Case {
        int w, h;
        bool read;
    } cases[] = {{limit, 1, true}, {1, limit, true}, {limit + 1, 1, false}, {1, limit + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const std::string path = dir.file("side.png");
        Rows rows(size_t(c.h), std::vector<unsigned char>(size_t(c.w), 200));
        ASSERT_TRUE(writepng(path, c.w, c.h, PNG_COLOR_TYPE_GRAY, 8, rows));
        auto img = gfx::read_image(path);
        if (!c.read) {
            EXPECT_EQ(img, nullptr);
            continue;
        }
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->width, c.w);
        EXPECT_EQ(img->height, c.h);
        // The last byte is the alpha of the last pixel, added as 255; the first byte is the red of
        // the first pixel, taken from the grey 200.
        EXPECT_EQ(img->pixels.back(), 255);
        EXPECT_EQ(img->pixels.front(), 200);
    }
}

TEST(ReadImage, RowsComeTopFirst) {
    TempDir dir;
    // Each row has its own red, 10, 20 and 30 from the top, so a reader that returned the rows
    // bottom first would give 30 first and fail.
    std::vector<unsigned char> rgba = {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255};
    ASSERT_TRUE(writergba(dir.file("tall.png"), 1, 3, rgba));
    auto img = gfx::read_image(dir.file("tall.png"));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, 1);
    EXPECT_EQ(img->height, 3);
    EXPECT_EQ(img->pixels, rgba);
}

TEST(ReadImage, BadFilesGiveNull) {
    TempDir dir;
    std::vector<unsigned char> rgba(24 * 40 * 4, 77);
    ASSERT_TRUE(writergba(dir.file("good.png"), 24, 40, rgba));
    const std::string good = readfile(dir.file("good.png"));
    // Keeps the offsets below in range: size() - 30 would wrap round for a shorter file, and byte
    // 20 has to exist.
    ASSERT_GT(good.size(), 60u);

    // Cut after 8 bytes, only the signature is left; after 20 bytes, the IHDR chunk stops behind
    // its width; 30 bytes less takes away the 12-byte IEND chunk and the 18 bytes before it.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.png", ""},
        {"text.png", "this is not an image\n"},
        {"signature-only.png", good.substr(0, 8)},
        {"truncated-header.png", good.substr(0, 20)},
        {"truncated-data.png", good.substr(0, good.size() - 30)},
        {"bad-crc.png",
         [&] {
             // Byte 20 follows the 8-byte signature, the chunk's length and type (4 bytes each)
             // and the 4-byte width, so it is the first byte of the height.
             std::string b = good;
             b[20] ^= 0x55; // inside the IHDR chunk, so its CRC no longer matches
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.bytes);
        EXPECT_EQ(gfx::read_image(dir.file(c.name)), nullptr);
    }
    EXPECT_EQ(gfx::read_image(dir.file("missing.png")), nullptr);
    EXPECT_EQ(gfx::read_image(dir.path()), nullptr); // a directory
    // The kind of file comes from its name: a PNG under another name is refused.
    dir.write("good.bmp", good);
    EXPECT_EQ(gfx::read_image(dir.file("good.bmp")), nullptr);
    dir.write("GOOD.PNG", good);
    // The same bytes as good.bmp, so the refusal above came from the name alone; an extension in
    // capitals still counts as PNG.
    EXPECT_NE(gfx::read_image(dir.file("GOOD.PNG")), nullptr);
}

// The standard decoder test images, when the checkout (or the folder of
// worktrees it lies in) has them beside it; empty when it has not.
std::filesystem::path pngsuite() {
    for (const char* up : {"..", "../.."}) {
        const auto dir = std::filesystem::path(QV_SOURCE_DIR) / up / "shared/pngsuite";
        if (std::filesystem::is_directory(dir)) return dir;
    }
    // An empty path stands for absent images; both tests below skip on it.
    return {};
}

TEST(ReadImage, PngSuite) {
    const std::filesystem::path suite = pngsuite();
    if (suite.empty()) GTEST_SKIP() << "no PngSuite beside the checkout";
    int valid = 0, corrupt = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(name);
        auto img = gfx::read_image(entry.path().string());
        // A leading x marks the images that must be refused. The name can't be empty here, since
        // it has the extension .png.
        if (name[0] == 'x') {
            EXPECT_EQ(img, nullptr);
            ++corrupt;
        } else {
            ASSERT_NE(img, nullptr);
            EXPECT_EQ(img->pixels.size(), size_t(img->width) * img->height * 4);
            ++valid;
        }
    }
    // Exact counts make a partial or enlarged copy of the suite fail, and an empty folder too.
    EXPECT_EQ(valid, 161);
    EXPECT_EQ(corrupt, 14);
}

// Each interlaced image of the suite ("basi...") holds the same pixels as its
// non-interlaced twin ("basn...").
TEST(ReadImage, PngSuiteInterlacedImagesMatchTheirTwins) {
    const std::filesystem::path suite = pngsuite();
    if (suite.empty()) GTEST_SKIP() << "no PngSuite beside the checkout";
    int pairs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("basi", 0) != 0) continue;
        // Swaps the first four letters only: basi0g01.png is compared with basn0g01.png.
        const auto twin = suite / ("basn" + name.substr(4));
        if (!std::filesystem::exists(twin)) continue;
        SCOPED_TRACE(name);
        auto interlaced = gfx::read_image(entry.path().string());
        auto plain = gfx::read_image(twin.string());
        ASSERT_NE(interlaced, nullptr);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(interlaced->pixels, plain->pixels);
        ++pairs;
    }
    // Interlaced images without a twin are skipped, so this stops the test from passing with few
    // or no comparisons.
    EXPECT_GT(pairs, 10);
}

} // namespace
