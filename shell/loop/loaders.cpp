/*
 * Fills the gun and ship catalogues from numbered files, pushing each record and its description
 * together so that one index serves both lists. The record's constructor reads first and
 * readdescription goes on from where it left the file, so their order matters.
 */
#include "shell/loop/loaders.h"

#include "shell/loop/loaders_files.h"
#include "base/textf.h"

#include <cstdio>
#include <cstdlib>

void loadguns(std::vector<gun>& guns, std::vector<char*>& descs, bool unlimited) {
    guns.clear();
    descs.clear();
    // The empty gun takes index 0, so a gun's type equals its index.
    guns.push_back(gun(false));
    descs.push_back(nullptr);
    for (int n = 1; unlimited || n < contentcap; ++n) {
        FILE* f = std::fopen(textf("data/guns/%i/config.txt", n).c_str(), "r");
        if (!f) break;
        guns.push_back(gun(f, n));
        descs.push_back(readdescription(f));
        std::fclose(f);
    }
}

void loadships(std::vector<ship>& ships, std::vector<gun>& guns, std::vector<char*>& descs,
               bool unlimited) {
    ships.clear();
    // Cleared with the catalogue so that descs[i] always belongs to ships[i].
    descs.clear();
    FILE* f = std::fopen("data/ships/0/config.txt", "r");
    if (!f) {
        std::printf("Error loading ships- can't find first config.txt\n");
        std::exit(exitnoships);
    }
    for (int n = 0; f && (unlimited || n < contentcap); ++n) {
        ships.push_back(ship(f, n, guns));
        descs.push_back(readdescription(f));
        std::fclose(f);
        f = std::fopen(textf("data/ships/%i/config.txt", n + 1).c_str(), "r");
    }
    // With the cap, file 20 is already open when the loop stops at n = 20; it is closed here
    // unread.
    if (f) std::fclose(f);
}
