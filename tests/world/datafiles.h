#pragma once
// Fixture data directories for the gun and ship file tests: config files and
// small PNG images written into a TempDir.

#include "tests/support/pngwrite.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// An RGBA image of w x h pixels at `relative`.
inline void writeimage(const TempDir& dir, const std::string& relative, int w, int h) {
    dir.mkdirs(relative.substr(0, relative.rfind('/')));
    ASSERT_TRUE(
        writergba(dir.file(relative), w, h, std::vector<unsigned char>(size_t(w) * h * 4, 200)));
}

// Opens a config file of the fixture for reading; the caller closes it.
inline FILE* openconfig(const TempDir& dir, const std::string& relative) {
    FILE* f = std::fopen(dir.file(relative).c_str(), "r");
    EXPECT_NE(f, nullptr) << relative;
    return f;
}

// What is left in f after the reader stopped.
inline std::string rest(FILE* f) {
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;) out += char(c);
    return out;
}

// How many times `needle` occurs in `text`.
inline int occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}
