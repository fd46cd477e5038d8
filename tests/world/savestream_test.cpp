// The save file's byte stream: little-endian words and one-byte flags, the
// keyed running checksum with its wrapping arithmetic, and reads that never
// run past the end.

#include "world/savestream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(SaveChecksum, KeyedTermsWorkedByHand) {
    // Each term is (key character x value, wrapped to 32 bits) % 65521, its
    // sign that of the product; the key index runs on and wraps.
    struct Step {
        int32_t value;
        int32_t sum; // after taking it in
    };
    const Step steps[] = {
        {1000, 20854 + 65000},    // 'A' 65: 65000
        {-70000, 85854 - 33530},  // 'B' 66: -4620000 % 65521 = -33530
        {INT_MAX, 52324 + 32808}, // 'A' again: 65 x (2^31 - 1) wraps to 2147483583
        {0, 85132},               // 'B': nothing
        {INT_MIN, 85132 - 32873}, // 'A': 65 x -2^31 wraps to -2^31; % 65521 = -32873
    };
    savechecksum sum("AB");
    EXPECT_EQ(sum.sum(), 20854) << "the start value";
    for (const Step& s : steps) {
        sum.takein(s.value);
        EXPECT_EQ(sum.sum(), s.sum) << "after " << s.value;
    }
}

TEST(SaveChecksum, KeyCharactersCountAsSignedBytes) {
    // 0xE9 is -23: -23 x -2^31 = 2^31 x 23, whose low 32 bits read -2^31.
    savechecksum sum("\xE9");
    sum.takein(INT_MIN);
    EXPECT_EQ(sum.sum(), 20854 - 32873);
    sum.takein(1000); // -23000
    EXPECT_EQ(sum.sum(), 20854 - 32873 - 23000);
}

TEST(SaveChecksum, TheSumWrapsAroundOn32Bits) {
    savechecksum sum("A");
    // 65 x 1008 = 65520, the largest term; 40000 of them pass 2^31.
    for (int i = 0; i < 40000; ++i) sum.takein(1008);
    EXPECT_EQ(sum.sum(), -1674146442) << "20854 + 40000 x 65520 - 2^32";
}

TEST(SaveStream, WordsAreLittleEndianAndFlagsOneByte) {
    savewriter out("key");
    out.word(0x04030201);
    out.word(-2);
    out.flag(true);
    out.flag(false);
    const std::string file = out.finish();
    ASSERT_EQ(file.size(), 4u + 4 + 1 + 1 + 4);
    EXPECT_EQ(file.substr(0, 10), std::string("\x01\x02\x03\x04\xfe\xff\xff\xff\x01\x00", 10));

    savechecksum sum("key");
    for (int32_t v : {0x04030201, -2, 1, 0}) sum.takein(v);
    const uint32_t s = uint32_t(sum.sum());
    EXPECT_EQ(file.substr(10), std::string({char(s & 0xff), char(s >> 8 & 0xff),
                                            char(s >> 16 & 0xff), char(s >> 24 & 0xff)}))
        << "the checksum ends the file, not taken into itself";
}

TEST(SaveStream, AReaderSumsWhatItReadsAndStopsAtTheEnd) {
    const std::string bytes("\x01\x02\x03\x84\x07\x00\x2a\x00\x00", 9);
    savereader in("key", bytes);
    int32_t v = 99;
    bool b = false;
    EXPECT_TRUE(in.word(v));
    EXPECT_EQ(v, -2080177663); // 0x84030201
    EXPECT_TRUE(in.flag(b));
    EXPECT_TRUE(b) << "any byte but 0 is true";
    EXPECT_TRUE(in.flag(b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.left(), 3u);

    // 7 is taken in as 1, like the flag the game writes.
    savechecksum sum("key");
    for (int32_t t : {-2080177663, 1, 0}) sum.takein(t);
    EXPECT_EQ(in.sum(), sum.sum());

    EXPECT_FALSE(in.word(v)) << "three bytes left";
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(in.ok());
    EXPECT_FALSE(in.flag(b));
    EXPECT_EQ(in.sum(), sum.sum()) << "a failed read takes nothing in";
}

TEST(SaveStream, TheStoredChecksumIsNotTakenIn) {
    const std::string bytes("\x05\x00\x00\x00", 4);
    savereader in("key", bytes);
    int32_t v = 0;
    EXPECT_TRUE(in.storedsum(v));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(in.sum(), savechecksumstart);
}

} // namespace
