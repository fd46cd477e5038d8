#pragma once
// What the save tests share: one player's campaign held in its own lists, and
// the raw bytes of a slot file's header.

#include "shell/saves/savefile.h"
#include "tests/support/savebytes.h"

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

// The first bytes of a slot file: the header words the slot list reads, then
// more that it does not.
inline std::string slotheader(const std::vector<int32_t>& words) {
    return savewords(words) + std::string(20, '\x7f');
}
