#pragma once
// A read-only table of rows looked up by a whole-number code.  The rows stand
// in code order with no gaps, so a code's row is found by its offset from the
// first, and the table's size is the count of codes it knows: adding a row is
// all it takes to teach the table a new code.
//
// A row is any type with an int member `code`.  A table is made at compile
// time from a constexpr array of rows, by codetable<Row>::of<rows>(), which
// does not compile rows out of order or with a gap: every table checks its
// own order where it is made, and none can leave the check out.

#include <cstddef>

template <class Row> class codetable {
  public:
    // Each row's code one above the row before it: what find relies on.
    template <std::size_t N> static constexpr bool consecutive(const Row (&rows)[N]) {
        for (std::size_t i = 1; i < N; ++i)
            if (rows[i].code != rows[i - 1].code + 1) return false;
        return true;
    }

    // The table of `rows`, a constexpr array of rows that outlives the program.
    template <const auto& rows> static constexpr codetable of() {
        static_assert(consecutive(rows), "the rows of a code table stand in code order, no gaps");
        return codetable(rows);
    }

    constexpr int size() const { return count_; }
    constexpr const Row* begin() const { return rows_; }
    constexpr const Row* end() const { return rows_ + count_; }

    // The row of `code`, or null for a code the table does not know.  Any int
    // is safe to ask about: the range is tested before the offset is taken.
    constexpr const Row* find(int code) const {
        if (code < rows_[0].code || code > rows_[count_ - 1].code) return nullptr;
        return rows_ + (code - rows_[0].code);
    }

    // The code of a row appended to the table: the first code above the
    // table's, and so one it does not know.
    constexpr int nextcode() const { return rows_[count_ - 1].code + 1; }

  private:
    template <std::size_t N>
    constexpr explicit codetable(const Row (&rows)[N]) : rows_(rows), count_(int(N)) {}

    const Row* rows_;
    int count_;
};
