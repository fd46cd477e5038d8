#pragma once
// Save-file bytes for the tests: 32-bit words in little-endian order, written
// and read back independently of the game's own stream.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::string savewords(const std::vector<int32_t>& words) {
    std::string bytes;
    for (int32_t w : words)
        for (int b = 0; b < 4; ++b) bytes.push_back(char((uint32_t(w) >> (8 * b)) & 0xff));
    return bytes;
}

// The word that starts at `offset`, which need not be a multiple of four.
inline int32_t wordat(const std::string& bytes, size_t offset) {
    uint32_t u = 0;
    for (int b = 0; b < 4; ++b) u |= uint32_t((unsigned char)bytes[offset + b]) << (8 * b);
    return int32_t(u);
}
