#pragma once
// A read-only table of rows looked up by a whole-number code.  The rows stand
// in code order with no gaps, so a code's row is found by its offset from the
// first, and the table's size is the count of codes it knows: adding a row is
// all it takes to teach the table a new code.
//
// A row is any type with an int member `code`.

#include <cstddef>

template <class Row> class codetable {
  public:
    // A view of a fixed array of rows; the array must outlive the view.
    template <std::size_t N>
    constexpr codetable(const Row (&rows)[N]) : rows_(rows), count_(int(N)) {}

    constexpr int size() const { return count_; }
    constexpr const Row* begin() const { return rows_; }
    constexpr const Row* end() const { return rows_ + count_; }

    // The row of `code`, or null for a code the table does not know.  Any int
    // is safe to ask about: the range is tested before the offset is taken.
    constexpr const Row* find(int code) const {
        if (code < rows_[0].code || code > rows_[count_ - 1].code) return nullptr;
        return rows_ + (code - rows_[0].code);
    }

    // Each row's code one above the row before it: what find relies on.
    constexpr bool consecutive() const {
        for (int i = 1; i < count_; ++i)
            if (rows_[i].code != rows_[i - 1].code + 1) return false;
        return true;
    }

  private:
    const Row* rows_;
    int count_;
};
