// Reading gun files and their images: number forms, name cutting, short
// files, values that would break play, and which image sets a kind's size.

#include "platform/gl.h"
#include "tests/support/glcontext.h"
#include "tests/world/datafiles.h"
#include "world/gun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The 103 tokens of a gun file, by position: 0 name, 1 slot flags, 2 pattern,
// then ten each of shotw, shoth, shotvx, shotvy, damage, firedelay,
// shotmotion, shotlife, nextkind, fx.
enum field {
    fname = 0,
    fslots = 1,
    fpattern = 2,
    // From here on each name is the first of ten positions, and adding a kind gives its token:
    // fdamage + 2 is token 45, the damage of kind 2.
    fw = 3,
    fh = 13,
    fvx = 23,
    fvy = 33,
    fdamage = 43,
    fdelay = 53,
    fmotion = 63,
    flife = 73,
    fnext = 83,
    ffx = 93,
    // One past the last token, 93 + 10. It is the token count and sizes the list below.
    fend = 103
};

// The tokens of a valid file, which the tests then alter one at a time or cut short. Values rise
// with the kind in most tables, so a reader that slips by one token gives a wrong number.
std::vector<std::string> guntokens() {
    std::vector<std::string> t(fend);
    t[fname] = "Blaster";
    t[fslots] = "3";
    t[fpattern] = "2";
    for (int k = 0; k < 10; ++k) {
        const std::string n = std::to_string(k);
        t[fw + k] = std::to_string(4 + k);
        t[fh + k] = std::to_string(6 + k);
        t[fvx + k] = n + ".5";
        t[fvy + k] = std::to_string(200 + k);
        t[fdamage + k] = std::to_string(5 + k);
        // Delays are 0.1 * (k + 1). Kind 9 is written out as 1, because the rule for the others
        // would make it "0.10", the same as kind 0.
        t[fdelay + k] = k < 9 ? "0." + std::to_string(k + 1) : "1";
        t[fmotion + k] = n;
        t[flife + k] = "0";
        t[fnext + k] = "-1";
        t[ffx + k] = n;
    }
    return t;
}

// The tokens as a file, one table row per line, then `tail`.
std::string join(const std::vector<std::string>& t, const std::string& tail = "") {
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        out += t[i];
        // Line ends follow token 2 and then tokens 12, 22 and so on to 102, the last of each
        // table. The i >= 3 test keeps the unsigned i - 2 from wrapping for tokens 0 and 1. A full
        // file thus has a line end before its tail.
        out += (i == 2 || (i >= 3 && (i - 2) % 10 == 0)) ? "\n" : " ";
    }
    return out + tail;
}

// The 20 colour images of gun 4, kind k at (10 + k) x (20 + k) player-side and
// (30 + k) x (40 + k) enemy-side.
void colourimages(const TempDir& dir, int id = 4) {
    // The file number is also the index of the texture: 0 to 9 player-side, 10 to 19 enemy-side,
    // and the normal maps follow in the same order from 20 and 30. Each size is different per kind
    // and side, so a test can tell from texw and texh which image was used.
    for (int i = 0; i < 20; ++i) {
        const int k = i % 10;
        writeimage(dir, "data/guns/" + std::to_string(id) + "/" + std::to_string(i) + ".png",
                   i < 10 ? 10 + k : 30 + k, i < 10 ? 20 + k : 40 + k);
    }
}

// Reads gun 4 from `text` in a fixture directory; the console output goes to *out.
gun readgun(const TempDir& dir, const std::string& text, std::string* out = nullptr,
            std::string* left = nullptr) {
    // The id handed to the gun must match the directory in the path: the numbers come from f, but
    // the images are looked up under data/guns/ by id, relative to the fixture directory that
    // readconfig() has made current.
    return readconfig(dir, "data/guns/4/config.txt", text, out, left,
                      [](FILE* f) { return gun(f, 4); });
}

TEST(GunFile, ReadsEveryField) {
    // Reading a gun also uploads its images as textures, so a GL context has to exist before the
    // first readgun() of a test.
    ensureglcontext();
    TempDir dir;
    // Missing colour images are reported on the console, unlike missing normal maps. Tests that
    // compare the whole output need all twenty in place.
    colourimages(dir);
    std::string out, left;
    const gun g = readgun(dir, join(guntokens(), "* A fine gun.\nSecond line\n"), &out, &left);
    EXPECT_EQ(g.id, 4);
    EXPECT_STREQ(g.name, "Blaster");
    EXPECT_TRUE(g.slot1);
    EXPECT_TRUE(g.slot2);
    EXPECT_EQ(g.pattern, 2);
    EXPECT_EQ(g.gunlevel, 0);
    EXPECT_EQ(g.cooldown, 0);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(g.tables().shotw[k], 4 + k);
        EXPECT_EQ(g.tables().shoth[k], 6 + k);
        // k + 0.5 is exact in a float and can be compared with EXPECT_EQ; the delays are multiples
        // of 0.1, which are not, and need the tolerant comparison.
        EXPECT_EQ(g.tables().shotvx[k], k + 0.5f);
        EXPECT_EQ(g.tables().shotvy[k], 200 + k);
        EXPECT_EQ(g.tables().damage[k], 5 + k);
        EXPECT_FLOAT_EQ(g.firedelay[k], 0.1f * (k + 1));
        EXPECT_EQ(g.tables().shotmotion[k], k);
        EXPECT_EQ(g.tables().shotlife[k], 0);
        EXPECT_EQ(g.tables().nextkind[k], -1);
        EXPECT_EQ(g.tables().fx[k], k);
        // The enemy-side image sets the size when no normal map does.
        EXPECT_EQ(g.tables().texw[k], 30 + k);
        EXPECT_EQ(g.tables().texh[k], 40 + k);
    }
    EXPECT_FALSE(g.tables().bumpmapped) << "no normal maps";
    EXPECT_EQ(out, "") << "missing normal maps are not reported";
    gun mounted(g);
    const auto shared = mounted.sharedtables();
    EXPECT_EQ(shared, gun(g).sharedtables()) << "copies of a read gun share its tables";
    EXPECT_EQ(shared->damage[9], 14);
    // The leading line end is the one join() puts after token 102. The reader must leave it and
    // the description behind it unread.
    EXPECT_EQ(left, "\n* A fine gun.\nSecond line\n")
        << "the stream stops right after the last number";
}

// The C integer forms, and a name longer than its field of 22 characters:
// the word rule itself is the token reader's (configreader_test).
TEST(GunFile, IntegerFormsAndTheNameField) {
    ensureglcontext();
    TempDir dir;
    colourimages(dir);
    struct row {
        int token;
        const char* text;
        int (*get)(const gun&);
        int want;
    };
    // Rows keep only a pointer to the text, so this string has to outlive the table.
    const std::string longname = std::string(300, 'x') + "1";
    // A leading 0x means hexadecimal and a leading 0 octal, so 010 is 8 and 011 is 9. Next kinds
    // and fx keep just the low eight bits: 265 = 256 + 9 gives 9, 0x10f = 256 + 15 gives 15, and
    // 255 turns into -1.
    const row rows[] = {
        {fname, longname.c_str(), [](const gun& g) { return int(std::strlen(g.name)); }, 22},
        {fdamage + 2, "0x10", [](const gun& g) { return g.tables().damage[2]; }, 16},
        {fdamage + 3, "010", [](const gun& g) { return g.tables().damage[3]; }, 8},
        {fdamage + 4, "-0x2", [](const gun& g) { return g.tables().damage[4]; }, -2},
        {fpattern, "07", [](const gun& g) { return g.pattern; }, 7},
        {fmotion + 1, "0X9", [](const gun& g) { return g.tables().shotmotion[1]; }, 9},
        {fnext + 0, "255", [](const gun& g) { return int(g.tables().nextkind[0]); }, -1},
        {fnext + 1, "0xff", [](const gun& g) { return int(g.tables().nextkind[1]); }, -1},
        {fnext + 2, "011", [](const gun& g) { return int(g.tables().nextkind[2]); }, 9},
        {fnext + 3, "265", [](const gun& g) { return int(g.tables().nextkind[3]); }, 9},
        {ffx + 5, "0x10f", [](const gun& g) { return int(g.tables().fx[5]); }, 15},
        {ffx + 6, "017", [](const gun& g) { return int(g.tables().fx[6]); }, 15},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        auto t = guntokens();
        t[size_t(r.token)] = r.text;
        std::string out;
        const gun g = readgun(dir, join(t), &out);
        EXPECT_EQ(r.get(g), r.want);
        // fx[9] is the last token of the file, so its value is right only if every token before
        // it, the overlong name included, was taken as exactly one.
        EXPECT_EQ(g.tables().fx[9], 9) << "the record stays in step";
        EXPECT_EQ(out, "");
    }
}

TEST(GunFile, SlotFlags) {
    ensureglcontext();
    TempDir dir;
    colourimages(dir);
    struct row {
        const char* flags;
        bool slot1, slot2;
    };
    // Bit 0 opens slot1 and bit 1 slot2: 2 is slot2 alone. Higher bits have no effect on either,
    // as 07 reads the same as 3.
    const row rows[] = {{"3", true, true},   {"2", false, true},  {"1", true, false},
                        {"0", false, false}, {"0x3", true, true}, {"07", true, true}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.flags);
        auto t = guntokens();
        t[fslots] = r.flags;
        const gun g = readgun(dir, join(t));
        EXPECT_EQ(g.slot1, r.slot1);
        EXPECT_EQ(g.slot2, r.slot2);
    }
}

TEST(GunFile, ShortFilesKeepTheDefaults) {
    ensureglcontext();
    TempDir dir;
    colourimages(dir);
    const std::string message =
        "Gun file data/guns/4/config.txt ends early or holds a word that is not a number; the "
        "values from there on keep their defaults\n";
    struct row {
        const char* what;
        int tokens; // how many tokens the file keeps
        std::string extra;
    };
    // The count is also the position of the first missing token: fdamage + 4 = 47 keeps damage for
    // kinds 0 to 3 and loses all that follows. In the last row the word stands where firedelay[0]
    // belongs, and the two valid numbers after it must not slip into the delays.
    const row rows[] = {
        {"empty", 0, ""},
        {"name only", 1, ""},
        {"ends in the damage table", fdamage + 4, ""},
        {"ends before the last fx", fend - 1, ""},
        {"a word where a number belongs", fdelay, "fast 0.5 0.5"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        auto t = guntokens();
        t.resize(size_t(r.tokens));
        std::string out;
        const gun g = readgun(dir, join(t) + r.extra, &out);
        EXPECT_EQ(out, message);
        // Expected defaults come from a default gun, so this test follows along if they change;
        // only the delay, next kind and fx are spelled out.
        const gun d;
        EXPECT_STREQ(g.name, r.tokens > 0 ? "Blaster" : d.name);
        // The id is the constructor's argument and not a token, so it is 4 even for an empty file,
        // where the default gun has 1.
        EXPECT_EQ(g.id, 4);
        for (int k = 0; k < 10; ++k) {
            const int at = fdamage + k;
            // With 47 tokens damage[3] is 5 + 3 = 8 from the file and damage[4] is the default 40.
            EXPECT_EQ(g.tables().damage[k], at < r.tokens ? 5 + k : d.tables().damage[k]) << k;
            EXPECT_FLOAT_EQ(g.firedelay[k], fdelay + k < r.tokens ? 0.1f * (k + 1) : 0.2f);
            EXPECT_EQ(g.tables().nextkind[k], -1);
            EXPECT_EQ(g.tables().fx[k], ffx + k < r.tokens ? k : 0);
        }
        // The file's flags and the default both open slot1, so this holds in every row, whether or
        // not the token was read.
        EXPECT_EQ(g.slot1, true);
        EXPECT_EQ(g.pattern, r.tokens > fpattern ? 2 : d.pattern);
    }
}

TEST(GunFile, BadValuesAreReplaced) {
    ensureglcontext();
    TempDir dir;
    colourimages(dir);
    const std::string delaymessage =
        "Gun file data/guns/4/config.txt has a fire delay that is not above 0; using 0.2\n";
    struct row {
        const char* what;
        std::vector<std::pair<int, const char*>> tokens;
        std::string message;
        std::vector<int> nextkinds;
        std::vector<float> delays;
    };
    const std::vector<int> none(10, -1);
    std::vector<float> good;
    for (int k = 0; k < 10; ++k) good.push_back(0.1f * (k + 1));
    // The vector is taken by value: `good` stays unchanged for the other rows, and calls can be
    // nested to replace two delays.
    auto with = [](std::vector<float> v, int at, float d) {
        v[size_t(at)] = d;
        return v;
    };
    // A next kind outside 0..9 becomes -1 without a word, while a bad delay becomes 0.2 and is
    // reported once per file, however many there are. The last two rows need care: nan compares
    // false with everything, so a check for d <= 0 would miss it, and inf is above 0 yet would
    // stop the gun after one volley.
    const row rows[] = {
        {"next kinds outside 0..9",
         {{fnext + 0, "10"}, {fnext + 1, "-2"}, {fnext + 2, "127"}, {fnext + 3, "0x80"}},
         "",
         none,
         good},
        {"next kinds inside 0..9",
         {{fnext + 0, "0"}, {fnext + 9, "9"}},
         "",
         {0, -1, -1, -1, -1, -1, -1, -1, -1, 9},
         good},
        {"zero delay", {{fdelay + 0, "0"}}, delaymessage, none, with(good, 0, 0.2f)},
        {"negative delays, one message",
         {{fdelay + 3, "-1"}, {fdelay + 7, "-0.5"}},
         delaymessage,
         none,
         with(with(good, 3, 0.2f), 7, 0.2f)},
        {"not a number", {{fdelay + 9, "nan"}}, delaymessage, none, with(good, 9, 0.2f)},
        {"infinite", {{fdelay + 5, "inf"}}, delaymessage, none, with(good, 5, 0.2f)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        auto t = guntokens();
        for (auto [at, text] : r.tokens) t[size_t(at)] = text;
        std::string out;
        const gun g = readgun(dir, join(t), &out);
        EXPECT_EQ(out, r.message);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(g.tables().nextkind[k], r.nextkinds[size_t(k)]) << k;
            EXPECT_FLOAT_EQ(g.firedelay[k], r.delays[size_t(k)]) << k;
        }
    }
}

// Asks GL for the width of the base level, which proves that the image itself was uploaded. The
// texture stays bound afterwards.
GLint texturewidth(unsigned name) {
    glBindTexture(GL_TEXTURE_2D, name);
    GLint w = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    return w;
}

TEST(GunFile, ImagesSetTheSizeOfEachKind) {
    ensureglcontext();
    TempDir dir;
    colourimages(dir);
    // Normal maps for kinds 0..4 only: player-side 60 x 70, enemy-side for 0..1.
    for (int k = 0; k < 5; ++k)
        writeimage(dir, "data/guns/4/" + std::to_string(20 + k) + ".png", 60, 70);
    for (int k = 0; k < 2; ++k)
        writeimage(dir, "data/guns/4/" + std::to_string(30 + k) + ".png", 80, 90);
    // Kind 7 has no enemy-side image, kind 8 no images at all.
    std::remove(dir.file("data/guns/4/17.png").c_str());
    std::remove(dir.file("data/guns/4/8.png").c_str());
    std::remove(dir.file("data/guns/4/18.png").c_str());
    std::string out;
    const gun g = readgun(dir, join(guntokens()), &out);
    // Reports come in the order of the file numbers. The absent normal maps, such as 25.png, are
    // left out.
    EXPECT_EQ(out, "Failed to create data/guns/4/8.png\n"
                   "Failed to create data/guns/4/17.png\n"
                   "Failed to create data/guns/4/18.png\n");
    struct row {
        int kind, w, h;
    };
    // The last image present in the order enemy-side colour, player-side normal map, enemy-side
    // normal map sets the size. Kind 2 has a 32 x 42 colour image but takes 60 x 70 from its
    // normal map. Kind 7 ends at 8 x 8 although its player-side image loaded, because that one
    // doesn't count towards the size.
    const row rows[] = {{0, 80, 90}, {1, 80, 90}, {2, 60, 70}, {4, 60, 70},
                        {5, 35, 45}, {7, 8, 8},   {8, 8, 8},   {9, 39, 49}};
    for (const row& r : rows) {
        EXPECT_EQ(g.tables().texw[r.kind], r.w) << r.kind;
        EXPECT_EQ(g.tables().texh[r.kind], r.h) << r.kind;
    }
    // Seven of the twenty normal maps are not enough; the flag belongs to the whole gun and not to
    // a kind.
    EXPECT_FALSE(g.tables().bumpmapped);
    // The images went into the gun's textures.
    EXPECT_EQ(texturewidth(g.tables().tex[0]), 10);
    // Entry 13 is the enemy-side image of kind 3, 30 + 3 pixels wide.
    EXPECT_EQ(texturewidth(g.tables().tex[13]), 33);
    EXPECT_EQ(texturewidth(g.tables().tex[21]), 60);
    EXPECT_EQ(texturewidth(g.tables().tex[30]), 80);
    // Entries whose image is missing or failed to load must have a name of their own too, or
    // loading one image could overwrite another. ASSERT stops at the first pair that matches.
    for (int i = 0; i < numguntextures; ++i)
        for (int j = i + 1; j < numguntextures; ++j)
            ASSERT_NE(g.tables().tex[i], g.tables().tex[j]);
}

TEST(GunFile, AllFortyImagesMakeItBumpmapped) {
    ensureglcontext();
    TempDir dir;
    // Numbers 20 to 39 add the normal maps of both sides for all ten kinds. One size for all
    // images keeps the size checks below independent of which image wins.
    for (int i = 0; i < 40; ++i)
        writeimage(dir, "data/guns/4/" + std::to_string(i) + ".png", 12, 14);
    std::string out;
    const gun g = readgun(dir, join(guntokens()), &out);
    EXPECT_TRUE(g.tables().bumpmapped);
    EXPECT_EQ(out, "");
    EXPECT_EQ(g.tables().texw[3], 12);
    EXPECT_EQ(g.tables().texh[3], 14);
}

} // namespace
