/*
 * Builds a Level from each mission number just to read its alwaysopen flag, and opens those
 * missions for both players alike.
 */
#include "shell/core/startmissions.h"

#include "world/level.h"

void openstartmissions(int count, std::vector<bool>& p1missions, std::vector<bool>& p2missions) {
    // Clamped before the cast, since a negative count would turn into a huge size.
    p1missions.assign(std::size_t(count > 0 ? count : 0), false);
    p2missions.assign(p1missions.size(), false);
    for (int i = 0; i < count; ++i) {
        const Level header(i);
        if (header.alwaysopen) {
            p1missions[i] = true;
            p2missions[i] = true;
        }
    }
}
