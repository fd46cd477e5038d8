#pragma once
// The game's own data directory, loaded once per test program through the
// game's own classes, the way start-up loads it.

#include "tests/support/glcontext.h"
#include "tests/support/tempdir.h"
#include "world/gun.h"
#include "world/level.h"
#include "world/ship.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// How many of each the game reads: ship types 0..19, gun types 1..19 (with
// the empty gun 0 before them), missions 0..19.
constexpr int shippedships = 20;
constexpr int shippedguns = 20;
constexpr int shippedmissions = 20;

struct Shipped {
    std::vector<gun> guns;                      // the gun catalogue, empty gun first
    std::vector<ship> ships;                    // the ship catalogue
    std::vector<std::unique_ptr<Level>> levels; // every mission, read in full
    std::string printed;                        // everything the loaders printed
};

// Path of a file of the data directory.
inline std::string datapath(const std::string& relative) {
    return std::string(QV_SOURCE_DIR) + "/data/" + relative;
}

// The lines of a file of the data directory.
inline std::vector<std::string> datalines(const std::string& relative) {
    std::vector<std::string> out;
    std::istringstream in(readfile(datapath(relative)));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The description a data file carries: the rest of the line after its first
// '*', or "" when there is none.
inline std::string description(const std::string& relative) {
    const std::string text = readfile(datapath(relative));
    const size_t star = text.find('*');
    if (star == std::string::npos) return "";
    const size_t end = text.find('\n', star);
    return text.substr(star + 1, end == std::string::npos ? std::string::npos : end - star - 1);
}

// The lines of a text as the game draws it: a backslash or line feed breaks it.
inline std::vector<std::string> screenlines(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\\' || c == '\n') {
            out.emplace_back();
        } else if (c != '\r') {
            out.back() += c;
        }
    }
    return out;
}

// Loads the data under QV_SOURCE_DIR as start-up does (needs the GL context
// for the images), catching what the loaders print.
inline Shipped loadshipped() {
    Shipped s;
    ensureglcontext();
    ScopedChdir cwd(QV_SOURCE_DIR);
    testing::internal::CaptureStdout();
    s.guns.emplace_back(false);
    for (int n = 1; n < shippedguns; ++n) {
        const std::string path = "data/guns/" + std::to_string(n) + "/config.txt";
        std::FILE* f = std::fopen(path.c_str(), "r");
        if (!f) break;
        s.guns.emplace_back(f, n);
        std::fclose(f);
    }
    for (int n = 0; n < shippedships; ++n) {
        const std::string path = "data/ships/" + std::to_string(n) + "/config.txt";
        std::FILE* f = std::fopen(path.c_str(), "r");
        if (!f) break;
        s.ships.emplace_back(f, n, s.guns);
        std::fclose(f);
    }
    for (int n = 0; n < shippedmissions; ++n)
        s.levels.push_back(std::make_unique<Level>(n, &s.ships));
    std::fflush(stdout);
    s.printed = testing::internal::GetCapturedStdout();
    return s;
}

// The shipped data, loaded on first use; later calls return the same objects.
inline const Shipped& shipped() {
    static const Shipped s = loadshipped();
    return s;
}
