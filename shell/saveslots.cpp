/*
 * Builds and frees the two parallel lists behind the save and load screens. A scan first frees the
 * old texts, then reads a few header words from each slot file and pushes one icon and one text
 * together, so a file's index in the lists is its slot number. The lists own their texts until the
 * next scan or freesavelist.
 */
#include "shell/saveslots.h"

#include "base/textf.h"

#include <cstdint>
#include <cstdio>

namespace {

// The header words the slot list shows: the icon, the cash and the counts of
// ship types, gun types and missions, little-endian 32-bit words.
constexpr int slotwords = 5;

void readwords(std::FILE* f, int32_t* words) {
    unsigned char bytes[slotwords * 4] = {};
    std::fread(bytes, 1, sizeof bytes, f);
    for (int w = 0; w < slotwords; ++w) {
        const unsigned char* b = bytes + 4 * w;
        // Each byte is widened to unsigned before its shift, as a top byte of 128 or more shifted
        // by 24 would overflow an int. The bytes 10 27 00 00 (hex) give 10000.
        words[w] = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                           uint32_t(b[3]) << 24);
    }
}

char* newtext() {
    char* text = new char[slottextsize];
    text[0] = 0;
    return text;
}

} // namespace

int listsaves(bool savelist, const std::vector<ship>& hangar, std::vector<int>& fileships,
              std::vector<char*>& filedescs) {
    freesavelist(fileships, filedescs);
    int found = 0;
    for (;; ++found) {
        std::FILE* f = std::fopen(textf("data/saves/%i.qvs", found).c_str(), "rb");
        if (!f) break;
        int32_t words[slotwords];
        readwords(f, words);
        std::fclose(f);
        char* text = newtext();
        // The backslash breaks the line; bytes 0x80..0x82 are the count icons.
        copytext(text, slottextsize,
                 textf("$%i\\\x80: %i \x81: %i \x82: %i", int(words[1]), int(words[2]),
                       int(words[3]), int(words[4]))
                     .c_str());
        fileships.push_back(int(words[0]));
        filedescs.push_back(text);
    }
    if (savelist) {
        char* text = newtext();
        copytext(text, slottextsize, "New File");
        fileships.push_back(hangar.empty() ? 0 : hangar.front().id);
        filedescs.push_back(text);
    }
    fileships.push_back(0);
    filedescs.push_back(nullptr);
    return found;
}

void freesavelist(std::vector<int>& fileships, std::vector<char*>& filedescs) {
    // The CANCEL entry is null, which delete[] ignores.
    for (char* text : filedescs) delete[] text;
    filedescs.clear();
    fileships.clear();
}
