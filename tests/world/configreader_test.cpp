// The token reader of the ship and gun files: the word rule (a name word is
// cut to its field and the rest of it skipped, so the numbers after it stay in
// step), the C integer forms, and the first failure ending the record.

#include "world/configreader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A stream over `text` for the reader; closed by the caller.
FILE* streamof(const std::string& text) {
    FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    return f;
}

TEST(ConfigReader, AWordIsCutToItsRoomAndTheRestOfItSkipped) {
    struct Case {
        const char* what;
        std::string text;
        int room;
        std::string want; // the field afterwards
        bool read;        // the word was read, and so was the number after it
    };
    const Case cases[] = {
        {"a short word", "Pulse 7", 22, "Pulse", true},
        {"a word that just fits", "ABCDEFGHIJKLMNOPQRSTUV 7", 22, "ABCDEFGHIJKLMNOPQRSTUV", true},
        {"one character over", "ABCDEFGHIJKLMNOPQRSTUVW 7", 22, "ABCDEFGHIJKLMNOPQRSTUV", true},
        {"far over", std::string(300, 'x') + "1 7", 22, std::string(22, 'x'), true},
        {"over, with the number on the next line", "Longername\n7", 4, "Long", true},
        {"blanks and line ends before the word", " \n\t Dart 7", 22, "Dart", true},
        {"a room of one", "Dart 7", 1, "D", true},
        {"no room at all", "Dart 7", 0, "untouched", false},
        {"nothing to read", "", 22, "untouched", false},
        {"only blanks", " \n \n", 22, "untouched", false},
    };
    for (const Case& c : cases) {
        FILE* f = streamof(c.text);
        configreader r(f);
        char field[400];
        std::strcpy(field, "untouched");
        EXPECT_EQ(r.word(field, c.room), c.read) << c.what;
        EXPECT_EQ(std::string(field), c.want) << c.what;
        int number = -1;
        EXPECT_EQ(r.integer(number), c.read) << c.what;
        EXPECT_EQ(number, c.read ? 7 : -1) << c.what << ": the numbers stay in step";
        EXPECT_EQ(r.complete(), c.read) << c.what;
        std::fclose(f);
    }
}

TEST(ConfigReader, IntegersTakeTheCFormsAndRealsTheDecimalOnes) {
    FILE* f = streamof("0x10 010 -0x2 7 2.5 -1e2");
    configreader r(f);
    int a = 0, b = 0, c = 0, d = 0;
    float x = 0, y = 0;
    EXPECT_TRUE(r.integer(a) && r.integer(b) && r.integer(c) && r.integer(d) && r.real(x) &&
                r.real(y));
    EXPECT_EQ(a, 16);
    EXPECT_EQ(b, 8);
    EXPECT_EQ(c, -2);
    EXPECT_EQ(d, 7);
    EXPECT_EQ(x, 2.5f);
    EXPECT_EQ(y, -100.0f);
    EXPECT_TRUE(r.complete());
    std::fclose(f);
}

TEST(ConfigReader, TheFirstTokenThatFailsEndsTheRecord) {
    FILE* f = streamof("5 quick 10 20");
    configreader r(f);
    int a = 0, b = -1, c = -1;
    char name[8] = "kept";
    EXPECT_TRUE(r.integer(a));
    EXPECT_FALSE(r.integer(b)) << "a word where a number belongs";
    EXPECT_FALSE(r.integer(c)) << "nothing more is read once a token failed";
    EXPECT_FALSE(r.word(name, 7));
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, -1);
    EXPECT_STREQ(name, "kept");
    EXPECT_FALSE(r.complete());
    std::fclose(f);

    configreader none(nullptr);
    EXPECT_FALSE(none.integer(a)) << "no file";
    EXPECT_FALSE(none.complete());
}

} // namespace
