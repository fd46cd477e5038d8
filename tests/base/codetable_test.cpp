// Tables looked up by code: every code from the first row's to the last row's
// finds its own row, every other int finds none, the code a new row would
// take is one the table does not know, and rows with a gap or out of order
// are told apart from good ones.

#include "base/codetable.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct row {
    int code;
    char name;
};

// Codes that do not start at 0, and one of them negative, so an offset taken
// from the wrong origin shows.
constexpr row rows[] = {{-1, 'a'}, {0, 'b'}, {1, 'c'}, {2, 'd'}};
constexpr auto table = codetable<row>::of<rows>();

constexpr row one[] = {{7, 'x'}};
constexpr auto single = codetable<row>::of<one>();

TEST(CodeTable, EveryCodeFindsItsOwnRow) {
    ASSERT_EQ(table.size(), 4);
    for (const row& r : table) {
        const row* found = table.find(r.code);
        ASSERT_NE(found, nullptr) << r.code;
        EXPECT_EQ(found->name, r.name) << r.code;
    }
    EXPECT_EQ(single.find(7), one);
}

TEST(CodeTable, CodesOutsideTheRowsFindNothing) {
    for (int code : {-2, 3, INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1})
        EXPECT_EQ(table.find(code), nullptr) << code;
    EXPECT_EQ(single.find(6), nullptr);
    EXPECT_EQ(single.find(8), nullptr);
}

TEST(CodeTable, TheNextCodeIsTheFirstAboveTheRows) {
    EXPECT_EQ(table.nextcode(), 3);
    EXPECT_EQ(table.find(table.nextcode()), nullptr);
    EXPECT_EQ(single.nextcode(), 8);
}

TEST(CodeTable, IteratesTheRowsInOrder) {
    std::string names;
    for (const row& r : table) names += r.name;
    EXPECT_EQ(names, "abcd");
    EXPECT_EQ(table.end() - table.begin(), 4);
}

// What `of` refuses to build a table from.
TEST(CodeTable, TellsConsecutiveRowsFromGapsAndDisorder) {
    constexpr row gap[] = {{1, 'a'}, {2, 'b'}, {4, 'c'}};
    constexpr row swapped[] = {{1, 'a'}, {3, 'b'}, {2, 'c'}};
    constexpr row repeated[] = {{1, 'a'}, {1, 'b'}};
    EXPECT_TRUE(codetable<row>::consecutive(rows));
    EXPECT_TRUE(codetable<row>::consecutive(one));
    EXPECT_FALSE(codetable<row>::consecutive(gap));
    EXPECT_FALSE(codetable<row>::consecutive(swapped));
    EXPECT_FALSE(codetable<row>::consecutive(repeated));
}

} // namespace
