// Reading ship files and their images: number forms, gun look-up in the
// catalogue, name cutting, short files and sizes that would break play.

#include "platform/gl.h"
#include "tests/support/glcontext.h"
#include "tests/world/datafiles.h"
#include "tests/world/testguns.h"
#include "world/ship.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The 13 tokens of a ship file: name, w, h, agility, speed, maxarmor,
// maxshield, mods, expslots, gun1, gun2, ai, unlock.
enum field {
    // Each value is the index of its token in shiptokens(), and so also the number of tokens that
    // come before it. The short-file test relies on this: cut to n tokens, a file holds a field
    // exactly if n is greater than the field's value. The order must therefore stay that of the
    // file.
    fname,
    fw,
    fh,
    fagility,
    fspeed,
    farmor,
    fshield,
    fmods,
    fslots,
    fgun1,
    fgun2,
    fai,
    funlock,
    fend
};

std::vector<std::string> shiptokens() {
    // Kept as text so that a test can swap in any spelling, such as 0x64 or nan. The two gun
    // numbers differ, and so do most of the others, so a value read into the wrong field shows up.
    return {"Hornet", "32", "24.5", "150", "220", "120", "80", "6", "4", "2", "1", "3", "-2"};
}

std::string join(const std::vector<std::string>& t, const std::string& tail = "") {
    std::string out;
    // The name gets a line to itself and the numbers share the next one. The last token is also
    // followed by a line end, which keeps a tail apart from it. With no tokens the result is just
    // the tail.
    for (size_t i = 0; i < t.size(); ++i) out += t[i] + (i == 0 || i + 1 == t.size() ? "\n" : " ");
    return out + tail;
}

// A catalogue of three guns: the empty gun, then guns 1 and 2 told apart by
// their damage and a running cooldown.
std::vector<gun> catalogue() {
    std::vector<gun> guns;
    // The empty gun takes index 0, so from there on a gun's index equals its id: a gun token of 2
    // must mount the gun with damage 200.
    guns.push_back(gun(false));
    for (int id = 1; id <= 2; ++id) {
        gun g = tablegun();
        g.id = id;
        g.edittables().damage[0] = 100 * id;
        guns.push_back(g);
        guns.back().cooldown = 5;
    }
    return guns;
}

// The six colour images of ship 7 at 30 x 20.
void colourimages(const TempDir& dir) {
    // Only images 0 to 5 are written; 6 to 11 stay absent, so ships read from here are not bump
    // mapped. 30 x 20 differs from the ship's 32 x 24.5, so the texture size cannot be mistaken
    // for the ship's own.
    for (int i = 0; i < 6; ++i)
        writeimage(dir, "data/ships/7/" + std::to_string(i) + ".png", 30, 20);
}

ship readship(const TempDir& dir, const std::string& text, std::string* out = nullptr,
              std::string* left = nullptr, const std::vector<gun>& guns = catalogue()) {
    // The lambda holds guns by reference. The default catalogue is a temporary that lives until
    // the full expression calling readship ends, which is long enough because the ship is built
    // within that call.
    return readconfig(dir, "data/ships/7/config.txt", text, out, left,
                      [&guns](FILE* f) { return ship(f, 7, guns); });
}

TEST(ShipFile, ReadsEveryField) {
    // The ship's constructor loads its images into textures, so a GL context has to be current
    // before any ship is read.
    ensureglcontext();
    TempDir dir;
    colourimages(dir);
    std::string out, left;
    const ship s = readship(dir, join(shiptokens(), "* Fast and light.\n"), &out, &left);
    EXPECT_EQ(s.id, 7);
    EXPECT_STREQ(s.name, "Hornet");
    EXPECT_EQ(s.w, 32);
    EXPECT_EQ(s.h, 24.5f);
    EXPECT_EQ(s.agility, 150);
    EXPECT_EQ(s.speed, 220);
    EXPECT_EQ(s.maxarmor, 120);
    EXPECT_EQ(s.maxshield, 80);
    // The file holds only the maxima; armour and shield start full from them.
    EXPECT_EQ(s.armor, 120);
    EXPECT_EQ(s.shield, 80);
    EXPECT_EQ(s.mods, 6);
    EXPECT_EQ(s.expslots, 4);
    EXPECT_EQ(s.gun1.tables().damage[0], 200);
    EXPECT_EQ(s.gun2.tables().damage[0], 100);
    EXPECT_EQ(s.gun1.cooldown, 0) << "mounted cold";
    EXPECT_EQ(s.ai, 3);
    EXPECT_EQ(s.unlock, -2);
    EXPECT_EQ(s.player, 0);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.hitcool, 0);
    EXPECT_FLOAT_EQ(s.insetx, 3.2f);
    EXPECT_FLOAT_EQ(s.insety, 2.45f);
    EXPECT_EQ(s.minx, 0);
    EXPECT_EQ(s.maxx, 608);
    EXPECT_EQ(s.maxy, 455.5f);
    EXPECT_EQ(s.texw, 30);
    EXPECT_EQ(s.texh, 20);
    EXPECT_FALSE(s.bumpmapped);
    EXPECT_EQ(out, "") << "missing normal maps are not reported";
    // The line end after -2 is still unread, so a reader that goes on with the description has to
    // skip it.
    EXPECT_EQ(left, "\n* Fast and light.\n") << "the stream stops right after the last number";
}

TEST(ShipFile, IntegerFormsAndGunLookUp) {
    ensureglcontext();
    TempDir dir;
    colourimages(dir);
    struct row {
        const char* what;
        std::vector<std::pair<int, const char*>> tokens;
        int armor, shield, gun1damage, gun2damage, ai;
    };
    // The numbers follow C's integer prefixes: 0x64 is 6 x 16 + 4 = 100 and 0144 is 64 + 32 + 4 =
    // 100. The catalogue has indices 0 to 2, so 3, 0x7fffffff and -1 all lie outside it and mount
    // the empty gun, whose damage is 0, without a message.
    const row rows[] = {
        {"hexadecimal and octal",
         {{farmor, "0x64"}, {fshield, "0144"}, {fai, "0xF"}},
         100,
         100,
         200,
         100,
         15},
        {"gun index beyond the catalogue", {{fgun1, "3"}, {fgun2, "0x7fffffff"}}, 120, 80, 0, 0, 3},
        {"negative gun index", {{fgun1, "-1"}}, 120, 80, 0, 100, 3},
        {"octal gun index", {{fgun1, "01"}, {fgun2, "02"}}, 120, 80, 100, 200, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        auto t = shiptokens();
        for (auto [at, text] : r.tokens) t[size_t(at)] = text;
        std::string out;
        const ship s = readship(dir, join(t), &out);
        EXPECT_EQ(s.maxarmor, r.armor);
        EXPECT_EQ(s.maxshield, r.shield);
        EXPECT_EQ(s.gun1.tables().damage[0], r.gun1damage);
        EXPECT_EQ(s.gun2.tables().damage[0], r.gun2damage);
        EXPECT_EQ(s.ai, r.ai);
        // The unlock value is the last token, so it reads -2 only if every token before it was
        // taken up whole.
        EXPECT_EQ(s.unlock, -2) << "the record stays in step";
        EXPECT_EQ(out, "");
    }
    // An index out of an empty catalogue mounts the empty gun.
    const ship bare = readship(dir, join(shiptokens()), nullptr, nullptr, {});
    EXPECT_EQ(bare.gun1.id, 0);
    EXPECT_EQ(bare.gun2.id, 0);
}

// The word rule itself is the token reader's (configreader_test); here the
// ship's name field takes 22 characters of it.
TEST(ShipFile, TheNameFieldTakesTwentyTwoCharacters) {
    ensureglcontext();
    TempDir dir;
    colourimages(dir);
    auto t = shiptokens();
    // The rest of the long word has to be read and dropped. Left in the stream, it would be met
    // where the width belongs, and that is not a number.
    t[fname] = std::string(500, 'y') + "0";
    std::string out, left;
    const ship s = readship(dir, join(t, "*"), &out, &left);
    EXPECT_EQ(std::string(s.name), std::string(22, 'y'));
    EXPECT_EQ(s.w, 32) << "the numbers stay in step";
    EXPECT_EQ(s.unlock, -2);
    EXPECT_EQ(left, "\n*");
    EXPECT_EQ(out, "");
}

TEST(ShipFile, ShortFilesKeepTheDefaults) {
    ensureglcontext();
    TempDir dir;
    colourimages(dir);
    const std::string message =
        "Ship file data/ships/7/config.txt ends early or holds a word that is not a number; the "
        "values from there on keep their defaults\n";
    const ship d;
    struct row {
        const char* what;
        int tokens;
        std::string extra;
    };
    // The second figure is how many tokens are kept. In the last row four are kept and a word
    // stands in the speed's place: reading ends there for good, so the tens after it must not slip
    // into speed or any later field.
    const row rows[] = {
        {"empty", 0, ""},           {"name and size", 3, ""},
        {"no guns", fgun1, ""},     {"one gun", fgun2, ""},
        {"no unlock", funlock, ""}, {"a word where a number belongs", fspeed, "quick 10 10 10"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        auto t = shiptokens();
        t.resize(size_t(r.tokens));
        std::string out;
        const ship s = readship(dir, join(t) + r.extra, &out);
        EXPECT_EQ(out, message);
        EXPECT_EQ(s.id, 7);
        EXPECT_STREQ(s.name, r.tokens > fname ? "Hornet" : d.name);
        EXPECT_EQ(s.w, r.tokens > fw ? 32 : d.w);
        EXPECT_EQ(s.h, r.tokens > fh ? 24.5f : d.h);
        // The limits are worked out from whatever size the ship ends up with, read or default, so
        // a short file still gives a consistent ship.
        EXPECT_EQ(s.maxy, 480 - s.h);
        EXPECT_EQ(s.agility, r.tokens > fagility ? 150 : d.agility);
        EXPECT_EQ(s.speed, r.tokens > fspeed ? 220 : d.speed);
        EXPECT_EQ(s.maxarmor, r.tokens > farmor ? 120 : d.maxarmor);
        EXPECT_EQ(s.armor, s.maxarmor);
        EXPECT_EQ(s.mods, r.tokens > fmods ? 6 : 0);
        // A missing gun token leaves the default mount, which is gun 1 in the first place and the
        // empty gun in the second. Token 2 read for gun1 gives id 2.
        EXPECT_EQ(s.gun1.id, r.tokens > fgun1 ? 2 : d.gun1.id);
        EXPECT_EQ(s.gun2.id, r.tokens > fgun2 ? 1 : d.gun2.id);
        EXPECT_EQ(s.ai, r.tokens > fai ? 3 : 0);
        EXPECT_EQ(s.unlock, 0);
    }
}

TEST(ShipFile, SizesThatAreNotPositiveBecome16) {
    ensureglcontext();
    TempDir dir;
    colourimages(dir);
    const std::string message =
        "Ship file data/ships/7/config.txt has a size that is not above 0; using 16\n";
    struct row {
        const char* w;
        const char* h;
        float wantw, wanth;
    };
    // nan and inf are accepted as numbers, so they do not end the reading; the size check replaces
    // them. Width and height are judged separately, so a good one is kept beside a bad one.
    const row rows[] = {
        {"0", "24", 16, 24}, {"32", "-3", 32, 16}, {"nan", "inf", 16, 16}, {"-inf", "0.0", 16, 16}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.w << " x " << r.h);
        auto t = shiptokens();
        t[fw] = r.w;
        t[fh] = r.h;
        std::string out;
        const ship s = readship(dir, join(t), &out);
        // The message comes once for the ship, even in the rows where both sizes are bad.
        EXPECT_EQ(out, message);
        EXPECT_EQ(s.w, r.wantw);
        EXPECT_EQ(s.h, r.wanth);
        EXPECT_FLOAT_EQ(s.insetx, 0.1f * r.wantw);
        EXPECT_EQ(s.maxy, 480 - r.wanth);
        EXPECT_EQ(s.unlock, -2);
    }
}

TEST(ShipFile, Images) {
    ensureglcontext();
    struct row {
        const char* what;
        std::vector<int> present; // image numbers present, each at (10 + i) x (20 + i)
        std::string message;
        int texw, texh;
        bool bumpmapped;
    };
    // Each image has its own size, so texw and texh tell which one was loaded last: image 11 gives
    // 21 x 31, image 5 gives 15 x 25. A missing colour image is reported but leaves bump mapping
    // on; a missing normal map is not reported but turns it off, as all six are needed.
    const row rows[] = {
        {"all twelve: the last sets the size",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         "",
         21,
         31,
         true},
        {"colours only", {0, 1, 2, 3, 4, 5}, "", 15, 25, false},
        {"one colour missing",
         {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         "Failed to create data/ships/7/2.png\n",
         21,
         31,
         true},
        {"one normal map missing", {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11}, "", 21, 31, false},
        {"no images keep 16 x 16",
         {},
         "Failed to create data/ships/7/0.png\nFailed to create data/ships/7/1.png\n"
         "Failed to create data/ships/7/2.png\nFailed to create data/ships/7/3.png\n"
         "Failed to create data/ships/7/4.png\nFailed to create data/ships/7/5.png\n",
         16,
         16,
         false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new directory for each row, so that images written for an earlier row cannot stand in
        // for a missing one.
        TempDir dir;
        for (int i : r.present)
            writeimage(dir, "data/ships/7/" + std::to_string(i) + ".png", 10 + i, 20 + i);
        std::string out;
        const ship s = readship(dir, join(shiptokens()), &out);
        EXPECT_EQ(out, r.message);
        EXPECT_EQ(s.texw, r.texw);
        EXPECT_EQ(s.texh, r.texh);
        EXPECT_EQ(s.bumpmapped, r.bumpmapped);
        for (int i : r.present) {
            // The width is asked back from GL because the ship keeps just one size for all its
            // images. It shows that tex[i] holds image i, and that a gap in the row does not shift
            // the ones after it.
            glBindTexture(GL_TEXTURE_2D, s.tex[i]);
            GLint w = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
            EXPECT_EQ(w, 10 + i) << "image " << i;
        }
    }
}

} // namespace
