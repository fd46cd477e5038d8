#pragma once
// What the save tests share: one player's campaign held in its own lists, and
// the raw bytes of a slot file's header.

#include "shell/savefile.h"

#include <cstdint>
#include <string>
#include <vector>

// A campaign's lists and numbers, with the view the save code takes.
struct campaignstore {
    std::vector<ship> hangar;
    std::vector<bool> shopships, shopguns, missions;
    std::vector<float> rates;
    int cash = 0;
    int curship = 0;
    playercampaign view() { return {hangar, shopships, shopguns, missions, rates, cash, curship}; }
};

// Little-endian 32-bit words, as a save file stores them.
inline std::string savewords(const std::vector<int32_t>& words) {
    std::string bytes;
    for (int32_t w : words)
        for (int b = 0; b < 4; ++b) bytes.push_back(char((uint32_t(w) >> (8 * b)) & 0xff));
    return bytes;
}

// The first bytes of a slot file: the header words the slot list reads, then
// more that it does not.
inline std::string slotheader(const std::vector<int32_t>& words) {
    return savewords(words) + std::string(20, '\x7f');
}
