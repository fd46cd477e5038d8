// Bounded text: formatted texts and paths of any length, and copies into
// fixed fields that never run past them.

#include "base/textf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

TEST(Textf, FilledTextsAndPathsAreNeverCut) {
    // INT_MIN prints as eleven characters, the most an int can take, so the first result runs to
    // 315 characters.
    const std::string name(300, 'N');
    EXPECT_EQ(textf("%s - %d%%", name.c_str(), INT_MIN), name + " - -2147483648%");
    EXPECT_EQ(textf("$%i", 250), "$250");
    EXPECT_EQ(textf("%s", ""), "");
    EXPECT_EQ(textf("data/ships/%i/config.txt", 12), "data/ships/12/config.txt");
    EXPECT_EQ(textf("data/guns/%i/%i.png", INT_MIN, 39), "data/guns/-2147483648/39.png");
    const std::string longname(5000, 'n');
    EXPECT_EQ(textf("%s/%d", longname.c_str(), 7), longname + "/7");
}

TEST(CopyText, FillsTheFieldAndNeverPassesIt) {
    struct Case {
        const char* what;
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        {"a short text is copied whole", "Pulse", "Pulse"},
        {"a text that just fits", "abcdefg", "abcdefg"},
        {"a longer text is cut to the room", "abcdefghijk", "abcdefg"},
        {"an empty text", "", ""},
        {"a null text leaves the field empty", nullptr, ""},
    };
    for (const Case& c : cases) {
        // Only the first 8 of the 10 bytes are offered to copytext; the last two are guards. Seven
        // characters and the terminator fill the room exactly.
        char field[10];
        // Filling with a non-zero byte means the string comparison passes only if copytext writes
        // the terminator itself, even for empty or null text.
        std::memset(field, '#', sizeof field);
        copytext(field, 8, c.text);
        EXPECT_STREQ(field, c.want) << c.what;
        EXPECT_EQ(field[8], '#') << c.what << ": wrote past the field";
        EXPECT_EQ(field[9], '#') << c.what << ": wrote past the field";
    }
}

TEST(CopyText, TakesTheRoomOfAnArrayAndAcceptsItsOwnText) {
    char name[6];
    // The room comes from the array type: 6 bytes hold five characters and the terminator.
    copytext(name, "emanon shot");
    EXPECT_STREQ(name, "emano");
    // Source and destination overlap here, so the copy must tolerate that, as memmove does and
    // memcpy does not.
    copytext(name, name + 2); // a text inside the field itself
    EXPECT_STREQ(name, "ano");
    char untouched = 'x';
    // With no room, not even a terminator may be written.
    copytext(&untouched, 0, "abc");
    EXPECT_EQ(untouched, 'x') << "a field of no bytes is left alone";
}

} // namespace
