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

// Writes `text` as the config file at `relative` and reads it with `read(f)`
// from the fixture directory, as the game reads "data/..."; the console output
// goes to *out and what the reader left in the file to *left.
template <class Read>
auto readconfig(const TempDir& dir, const std::string& relative, const std::string& text,
                std::string* out, std::string* left, Read read) {
    dir.write(relative, text);
    ScopedChdir here(dir.path());
    FILE* f = openconfig(dir, relative);
    testing::internal::CaptureStdout();
    auto record = read(f);
    const std::string printed = testing::internal::GetCapturedStdout();
    if (out) *out = printed;
    if (left) *left = rest(f);
    std::fclose(f);
    return record;
}

// How many times `needle` occurs in `text`.
inline int occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}
