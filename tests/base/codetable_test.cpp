// Tables looked up by code: every code from the first row's to the last row's
// finds its own row, every other int finds none, and a table with a gap or a
// row out of order is told apart from a good one.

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
constexpr codetable<row> table(rows);

TEST(CodeTable, EveryCodeFindsItsOwnRow) {
    ASSERT_EQ(table.size(), 4);
    for (const row& r : table) {
        const row* found = table.find(r.code);
        ASSERT_NE(found, nullptr) << r.code;
        EXPECT_EQ(found->name, r.name) << r.code;
    }
}

TEST(CodeTable, CodesOutsideTheRowsFindNothing) {
    for (int code : {-2, 3, INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1})
        EXPECT_EQ(table.find(code), nullptr) << code;
}

TEST(CodeTable, IteratesTheRowsInOrder) {
    std::string names;
    for (const row& r : table) names += r.name;
    EXPECT_EQ(names, "abcd");
    EXPECT_EQ(table.end() - table.begin(), 4);
}

TEST(CodeTable, TellsConsecutiveRowsFromGapsAndDisorder) {
    constexpr row one[] = {{7, 'x'}};
    constexpr row gap[] = {{1, 'a'}, {2, 'b'}, {4, 'c'}};
    constexpr row swapped[] = {{1, 'a'}, {3, 'b'}, {2, 'c'}};
    constexpr row repeated[] = {{1, 'a'}, {1, 'b'}};
    static_assert(table.consecutive(), "the fixture itself");
    EXPECT_TRUE(codetable<row>(one).consecutive());
    EXPECT_FALSE(codetable<row>(gap).consecutive());
    EXPECT_FALSE(codetable<row>(swapped).consecutive());
    EXPECT_FALSE(codetable<row>(repeated).consecutive());
    EXPECT_EQ(codetable<row>(one).find(7), one);
    EXPECT_EQ(codetable<row>(one).find(6), nullptr);
}

} // namespace
