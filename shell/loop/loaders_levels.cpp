/*
 * Counts consecutive mission files by trying to open each in turn, and grows five parallel lists
 * by one entry per file found, so that they stay as long as the count.
 */
#include "shell/loop/loaders.h"

#include "base/textf.h"
#include "shell/core/startmissions.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool levelfileexists(int n) {
    FILE* f = std::fopen(textf("data/levels/%d/config.txt", n).c_str(), "r");
    if (!f) return false;
    std::fclose(f);
    return true;
}

} // namespace

int detectlevels(std::vector<bool>& p1missions, std::vector<bool>& p2missions,
                 std::vector<bool>& newmissions, std::vector<float>& p1rates,
                 std::vector<float>& p2rates, bool unlimited) {
    p1missions.clear();
    p2missions.clear();
    newmissions.clear();
    p1rates.clear();
    p2rates.clear();
    int count = 0;
    while (unlimited || count < contentcap) {
        // The first gap ends the count: with files 0, 1, 2 and 4 the result is 3 and mission 4 is
        // not seen.
        if (!levelfileexists(count)) {
            if (count == 0) {
                std::printf("No level files found.  Game cannot proceed.\n");
                std::exit(exitnolevels);
            }
            break;
        }
        p1missions.push_back(false);
        p2missions.push_back(false);
        newmissions.push_back(true);
        p1rates.push_back(0);
        p2rates.push_back(0);
        ++count;
    }
    // Comes after the loop, when both lists already hold count entries.
    openstartmissions(count, p1missions, p2missions);
    return count;
}
