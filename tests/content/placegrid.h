#pragma once
// The places of a grid along one axis, and the shift that moves every grid.
//
// A grid's places along a span stand `spacing` apart from the span's low
// end; the shift moves each of them by that many units, wrapping round
// within the span, so a shifted grid still covers the whole span with no gap
// wider than the spacing.  Every shift from 0 to spacing - 1 together
// reaches every place of the span.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The places from lo to hi, both ends included, where the low corner of a
// picture may be.
struct Span {
    int lo, hi;
};

// The grid's places along a span, each moved by `shift` and wrapped within
// the span, in the order of the unmoved grid.
inline std::vector<int> gridalong(Span span, int spacing, int shift) {
    const int length = span.hi - span.lo + 1;
    std::vector<int> out;
    for (int at = 0; at < length; at += spacing)
        out.push_back(span.lo + ((at + shift) % length + length) % length);
    return out;
}

// How far every grid is moved across and up: QV_INPLAY_SHIFT="dx dy",
// 0 0 when it is not set.  A value that is not two whole numbers fails the
// calling test.
struct GridShift {
    int dx = 0, dy = 0;
};
inline GridShift gridshift() {
    GridShift s;
    const char* env = std::getenv("QV_INPLAY_SHIFT");
    if (!env || !*env) return s;
    char rest = 0;
    const int got = std::sscanf(env, "%d %d %c", &s.dx, &s.dy, &rest);
    EXPECT_EQ(got, 2) << "QV_INPLAY_SHIFT=\"" << env << "\" is not \"dx dy\"";
    return got == 2 ? s : GridShift{};
}
