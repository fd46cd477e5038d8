#pragma once
// Guns and ships with recognisable tables for the world tests: every per-kind
// value tells its kind apart.

#include "world/gun.h"
#include "world/ship.h"

// Kind k: vx k, vy 100 + 10 k, size (2 + k) x (4 + k), damage 1 + k, images
// 1000 + i, image size (20 + k) x (40 + k), straight and unlimited, no next kind.
inline gun tablegun() {
    gun g;
    for (int k = 0; k < numshotkinds; ++k) {
        g.shotvx[k] = float(k);
        g.shotvy[k] = float(100 + 10 * k);
        g.shotw[k] = float(2 + k);
        g.shoth[k] = float(4 + k);
        g.shotmotion[k] = 0;
        g.shotlife[k] = 0;
        g.damage[k] = 1 + k;
        g.texw[k] = 20 + k;
        g.texh[k] = 40 + k;
        g.nextkind[k] = -1;
        g.fx[k] = std::uint8_t(k);
        g.firedelay[k] = 0.2f;
    }
    for (int i = 0; i < numguntextures; ++i) g.tex[i] = 1000u + unsigned(i);
    g.bumpmapped = true;
    return g;
}

// A ship of the given box, full armour and shield of 100, no plating.
inline ship boxship(float x, float y, float w, float h, int player = 0) {
    ship s;
    s.w = w;
    s.h = h;
    s.player = player;
    ship copy(s); // the derived fields follow the size on copy
    copy.x = x;
    copy.y = y;
    return copy;
}
