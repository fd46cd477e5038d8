// The scrolling list: which entry each of the eleven rows shows, how the rows
// fade, and what the list draws for lists of 0, 1 and many entries.

#include "shell/core/text.h"
#include "shell/screens/wheellist.h"
#include "tests/shell/textfixture.h"
#include "tests/support/camera.h"
#include "tests/support/glcontext.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Tests the scrolling list in two layers: the arithmetic that maps a row to an entry, a fade and a
// height, and then wheellist, which draws with it. Eleven rows surround the cursor, which sits on
// row 5, so a row shows entry selindex + row - 5, wrapped by the count. In the drawing tests one
// callback says which entry is CANCEL, and wheellist draws that one itself. The other entries go
// to a second callback with their row, height and alpha.
std::vector<int> rowsof(int selindex, int count) {
    std::vector<int> rows;
    for (int row = 0; row < wheelrows; ++row) rows.push_back(wheelentry(selindex, row, count));
    return rows;
}

TEST(WheelEntry, RowsWrapRoundTheList) {
    struct Case {
        int selindex, count;
        std::vector<int> rows;
    };
    // For cursor 0 of 3, row 0 asks for entry -5, which wraps to 1. Lists shorter than eleven
    // entries therefore repeat on screen.
    const Case cases[] = {
        {0, 3, {1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}},
        {0, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {29, 30, {24, 25, 26, 27, 28, 29, 0, 1, 2, 3, 4}}, // cursor on the last entry
        {0, 30, {25, 26, 27, 28, 29, 0, 1, 2, 3, 4, 5}},
        {14, 30, {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        // A cursor outside the list still lands in it.
        {-7, 4, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2}},
        {10, 4, {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowsof(c.selindex, c.count), c.rows)
            << "cursor " << c.selindex << " of " << c.count;
    }
}

TEST(WheelEntry, EmptyListHasNoEntriesAndExtremeCursorsStayInRange) {
    // With nothing to show each row gives -1, which callers can tell from a valid entry; a
    // negative count is treated the same way.
    EXPECT_EQ(rowsof(0, 0), std::vector<int>(wheelrows, -1));
    EXPECT_EQ(rowsof(5, -3), std::vector<int>(wheelrows, -1));
    for (int sel : {INT_MIN, INT_MIN + 3, INT_MAX, INT_MAX - 2}) {
        for (int row = 0; row < wheelrows; ++row) {
            const int e = wheelentry(sel, row, 7);
            EXPECT_GE(e, 0);
            EXPECT_LT(e, 7);
            // The expected value is worked out in long long, because INT_MIN - 5 does not fit an
            // int. The added 7 lifts C++'s negative remainders into range: -5 gives 2.
            EXPECT_EQ(e, int(((long long)sel + row - 5) % 7 + 7) % 7);
        }
    }
}

TEST(WheelEntry, RowsFadeWithDistanceFromTheMiddle) {
    // The values follow 1 - 0.05 d² for a distance of d rows: two rows away gives 0.8, and five
    // rows away gives -0.25, which draws nothing.
    const float want[wheelrows] = {-0.25f, 0.2f, 0.55f, 0.8f, 0.95f, 1.0f,
                                   0.95f,  0.8f, 0.55f, 0.2f, -0.25f};
    for (int row = 0; row < wheelrows; ++row) EXPECT_FLOAT_EQ(wheelalpha(row), want[row]) << row;
    EXPECT_EQ(wheeltexty(0), 384);
    EXPECT_EQ(wheeltexty(5), 224);
    // Row 10 has its text at 384 - 320 = 64, and pictures are placed by their centre, 8 units
    // higher.
    EXPECT_EQ(wheelpicturey(10), 72);
}

class WheelList : public ::testing::Test {
  protected:
    void SetUp() override { font = preparedrawing(); }

    std::array<unsigned, 257> font{};
    const menucolour olive{0.5f, 0.5f, 0};
};

TEST_F(WheelList, EmptyListDrawsOnlyTheBarAndCallsNothing) {
    int calls = 0;
    // Both callbacks add to the same counter, so a single call to either would show.
    wheellist(
        176, 0, 0, 20, olive, [&](int) { return ++calls, false; },
        [&](const wheelrow&) { ++calls; }, font.data());
    EXPECT_EQ(calls, 0);
    // A bar for 20 characters is 320 units wide, so 160 units in is its middle.
    const auto bar = readplane(176 + 160, 232);
    EXPECT_EQ(bar[0], 128);
    EXPECT_EQ(bar[2], 0);
    for (int row : {1, 4, 6, 9}) EXPECT_TRUE(cellempty(176, wheeltexty(row))) << row;
}

TEST_F(WheelList, OneCancelEntryFillsEveryRowInFadingPink) {
    wheellist(
        176, 0, 1, 20, olive, [](int e) { return e == 0; },
        [](const wheelrow&) { ADD_FAILURE() << "no other entries"; }, font.data());
    // The middle row lies on the bar, fully opaque.
    const testcolour pink{1, 0.5f, 0.5f};
    EXPECT_TRUE(cellshows(176, 224, 'C', pink));
    // The sixth letter of CANCEL starts five cells in.
    EXPECT_TRUE(cellshows(176 + 80, 224, 'L', pink));
    for (int row : {1, 2, 3, 4, 6, 7, 8, 9})
        EXPECT_TRUE(cellshows(176, wheeltexty(row), 'C', pink, wheelalpha(row))) << row;
    EXPECT_TRUE(cellempty(176, wheeltexty(0))) << "outermost rows are invisible";
    EXPECT_TRUE(cellempty(176, wheeltexty(10)));
}

TEST_F(WheelList, ManyEntriesAreHandedOutRowByRowAroundTheCursor) {
    std::vector<wheelrow> seen;
    // Entry 19 is CANCEL and comes up on row 2, so the second callback gets ten rows instead of
    // eleven.
    wheellist(
        32, 2, 20, 16, olive, [](int e) { return e == 19; },
        [&](const wheelrow& r) {
            seen.push_back(r);
            // The callback has to apply the alpha itself; without this line its rows would not
            // fade.
            glColor4f(1, 1, 1, r.alpha);
            drawstring(r.entry < 10 ? "x" : "y", 32, r.y, font.data());
        },
        font.data());
    // Cursor 2: rows show 17, 18, 19 (CANCEL), 0, 1, 2, ... 7.
    ASSERT_EQ(seen.size(), 10u);
    // Row 0 asks for 2 - 5 = -3, which wraps to 17 of 20. Entry 19 and row 2 are absent from both
    // tables.
    const int entries[] = {17, 18, 0, 1, 2, 3, 4, 5, 6, 7};
    const int rows[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10};
    for (size_t k = 0; k < seen.size(); ++k) {
        EXPECT_EQ(seen[k].entry, entries[k]);
        EXPECT_EQ(seen[k].row, rows[k]);
        EXPECT_EQ(seen[k].y, 384 - 32 * rows[k]);
        EXPECT_FLOAT_EQ(seen[k].alpha, wheelalpha(rows[k]));
    }
    const testcolour white{1, 1, 1}, pink{1, 0.5f, 0.5f};
    EXPECT_TRUE(cellshows(32, wheeltexty(2), 'C', pink, wheelalpha(2)));
    EXPECT_TRUE(cellshows(32, wheeltexty(1), 'y', white, wheelalpha(1)));
    EXPECT_TRUE(cellshows(32, wheeltexty(5), 'x', white));
}

} // namespace
