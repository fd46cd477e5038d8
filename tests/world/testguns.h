#pragma once
// Guns and ships with recognisable tables for the world tests: every per-kind
// value tells its kind apart.

#include "world/gun.h"
#include "world/ship.h"

// Kind k: vx k, vy 100 + 10 k, size (2 + k) x (4 + k), damage 1 + k, images
// 1000 + i, image size (20 + k) x (40 + k), straight and unlimited, no next kind.
inline gun tablegun() {
    gun g;
    shottables& t = g.edittables();
    for (int k = 0; k < numshotkinds; ++k) {
        t.shotvx[k] = float(k);
        t.shotvy[k] = float(100 + 10 * k);
        t.shotw[k] = float(2 + k);
        t.shoth[k] = float(4 + k);
        t.shotmotion[k] = 0;
        t.shotlife[k] = 0;
        t.damage[k] = 1 + k;
        t.texw[k] = 20 + k;
        t.texh[k] = 40 + k;
        t.nextkind[k] = -1;
        t.fx[k] = std::uint8_t(k);
        g.firedelay[k] = 0.2f;
    }
    for (int i = 0; i < numguntextures; ++i) t.tex[i] = 1000u + unsigned(i);
    t.bumpmapped = true;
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
