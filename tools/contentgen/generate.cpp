/*
 * Hands the same root to a table of generators, one after another, and stops at the first that
 * reports failure, naming it on standard output. Images written before that point stay on disk.
 */
#include "tools/contentgen/generate.h"

#include "tools/contentgen/font.h"
#include "tools/contentgen/particles.h"
#include "tools/contentgen/ships.h"
#include "tools/contentgen/shots.h"
#include "tools/contentgen/tiles.h"
#include "tools/contentgen/title.h"

#include <cstdio>

namespace cg {

bool generateall(const std::string& root) {
    struct Part {
        const char* name;
        bool (*make)(const std::string&);
    };
    // A new row needs a function that takes the root and returns false on failure.
    const Part parts[] = {
        {"ships", genships},         {"guns", genguns}, {"levels", genlevels},
        {"particles", genparticles}, {"font", genfont}, {"title", gentitle},
    };
    for (const Part& part : parts) {
        if (!part.make(root)) {
            std::printf("contentgen: could not make the %s\n", part.name);
            return false;
        }
    }
    return true;
}

} // namespace cg
