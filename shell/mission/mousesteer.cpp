/*
 * Maps the pointer into a 640 by 480 field and overwrites the direction slots by comparing it with
 * the ship's centre.
 */
#include "shell/mission/mousesteer.h"

#include "world/keyslots.h"
#include "world/ship.h"

void domousecontrol(int player, bool* keys, int* mouse, int* window, std::list<ship>& ships) {
    // A minimised window has no size to map the pointer through.
    if (window[0] == 0 || window[1] == 0) return;
    const float mx = float(mouse[0]) / window[0] * 640;
    // Window y grows downwards and field y upwards: in a 1280 by 960 window, pixel (320, 240)
    // becomes (160, 360).
    const float my = 480 - float(mouse[1]) / window[1] * 480;
    for (const ship& s : ships) {
        if (s.player != player) continue;
        const float cx = s.x + s.w / 2;
        const float cy = s.y + s.h / 2;
        // Within 8 units of the centre both slots of an axis are false, so the ship rests there.
        keys[playerkey(player, keyp1left)] = mx < cx - 8;
        keys[playerkey(player, keyp1right)] = mx > cx + 8;
        keys[playerkey(player, keyp1down)] = my < cy - 8;
        keys[playerkey(player, keyp1up)] = my > cy + 8;
        return;
    }
}
