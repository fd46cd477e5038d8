#include "world/ai.h"

#include "base/numeric.h"

#include <cmath>
#include <cstdlib>

#include "world/ship.h"

namespace {

// The angles are written out as the double constants the paths were tuned with.
constexpr double pi = 3.141592653589793;
constexpr double twopi = 6.283185307179586;
constexpr double fourpi = 12.566370614359172;
constexpr double twentypi = 62.83185307179586;

// Milliseconds a timer gains in a frame: whole milliseconds only, so at 60
// frames a second a frame adds 16.
int framems(double dt) {
    return static_cast<int>(1000.0 * dt);
}

// A sideways jolt in (-125, 125] from one value of the C library generator.
double sidejolt() {
    return -50.0 * (5.0 * std::rand() / 2147483648.0 - 2.5);
}

// Falls to the middle of the screen, then loops on its own position.
void circlemotion(ship* s) {
    if (s->aistate == 0) {
        s->ay = -50;
        if (s->y < 240) s->aistate = 1;
    } else if (s->aistate == 1) {
        s->ay = -50.0 * std::sin(fourpi * s->x / 640.0);
        s->ax = -50.0 * std::cos(fourpi * s->y / 480.0);
    }
}

// Rows of invaders: h is the ship's height truncated, modulo 100 with the sign
// of the height.  At 50 the ship halts and is pushed left until it nears the
// left edge, at 0 pushed right until it nears the right edge; elsewhere it falls.
void invaderows(ship* s, int h) {
    if (h == 50) {
        s->vx = s->vy = 0;
        s->ay = 0;
        s->ax = -200;
        if (s->x < 50) {
            s->ay = -50;
            s->ax = 0;
        }
    } else if (h == 0) {
        s->vx = s->vy = 0;
        s->ay = 0;
        s->ax = 200;
        if (s->x > 590) {
            s->ay = -50;
            s->ax = 0;
        }
    } else {
        s->ay = -50;
    }
}

int rowheight(const ship* s) {
    // Saturating: a ship flung far off the field by a huge speed from its
    // file must not overflow the int.
    return truncint(s->y) % 100;
}

// Falls until below `height`, then stops thrusting and sways on its timer; the
// first gun is held all the while.
void hangabout(double dt, ship* s, float height, bool sinesway) {
    s->aitimer += framems(dt);
    if (s->aistate == 0) {
        s->ay = -50;
        if (s->y < height) s->aistate = 1;
    } else if (s->aistate == 1) {
        s->ay = 0;
        double phase = 0.001 * s->aitimer;
        s->ax = -100.0 * (sinesway ? std::sin(phase) : std::cos(phase));
    }
    s->fire1 = true;
}

} // namespace

// The behaviours live in a namespace of their own because a free function named
// `wait` would sit beside the POSIX wait(int*) that system headers declare
// globally.  Only handleAi runs them, through the table below.
namespace behaviour {
namespace {

void simpleAi(double, ship* s, std::list<ship>*) {
    s->ay = -s->agility;
}

void cosWav(double, ship* s, std::list<ship>*) {
    s->ay = -50;
    s->ax = -100.0 * std::cos(twopi * s->y / 480.0);
}

void circle(double, ship* s, std::list<ship>*) {
    circlemotion(s);
}

// aistate is a millisecond count here: 0 while falling, from 1 while halted.
void wait(double dt, ship* s, std::list<ship>*) {
    if (s->aistate == 0) {
        s->ay = -50;
        if (s->y < 240) s->aistate = 1;
    } else if (s->aistate < 500) {
        s->aistate += framems(dt);
        s->ay = -s->vy;
    } else {
        s->ay = -100;
    }
}

void fake(double, ship* s, std::list<ship>*) {
    s->ay = -50;
    if (s->y > 230 && s->y < 250) s->ax = sidejolt();
}

void complex(double, ship* s, std::list<ship>*) {
    s->ay = -25.0 * std::cos(twentypi * s->y / 480.0) - 50.0;
    s->ax = -100.0 * std::cos(twopi * s->y / 480.0) - 25.0 * std::sin(twentypi * s->y / 480.0);
}

void invade(double, ship* s, std::list<ship>*) {
    invaderows(s, rowheight(s));
}

// tag is a value of rand(), never negative, so the height is 0 to 479.
void hangout(double dt, ship* s, std::list<ship>*) {
    hangabout(dt, s, static_cast<float>(s->tag % 480), false);
}

void nasty(double, ship* s, std::list<ship>*) {
    s->ay = -50;
    if (s->y < 240) {
        s->ay = 0;
        s->vy = 0;
    }
}

void lightning(double dt, ship* s, std::list<ship>*) {
    s->aitimer += framems(dt);
    if (s->aitimer > 1000) {
        s->aitimer = 0;
        s->ay = -50 - 50 * (std::rand() % 5);
        s->ax = sidejolt();
    }
}

void dogfight(double dt, ship* s, std::list<ship>*) {
    s->aitimer += framems(dt);
    if (s->aistate == 0) {
        s->vy = -150;
        if (s->y < 30) s->aistate = 1;
    } else if (s->aistate == 1) {
        s->vy = -50.0 * std::cos(s->aitimer * pi * 0.0001);
    }
}

void circleShoot(double dt, ship* s, std::list<ship>*) {
    circlemotion(s);
    s->aitimer += framems(dt);
    bool volley = s->aitimer > 3000;
    if (volley) s->aitimer = 0;
    s->fire1 = s->fire2 = volley;
}

void steadyHangout(double dt, ship* s, std::list<ship>*) {
    hangabout(dt, s, 360, true);
}

void assault(double dt, ship* s, std::list<ship>*) {
    int h = rowheight(s);
    s->aitimer += framems(dt);
    invaderows(s, h);
    s->fire1 = s->aitimer > 500;
    if (s->aitimer > 1000) s->aitimer = 0;
}

// Approach the point 200 units above the nearest player ship, hover there for
// a second with both guns firing, then escape through the bottom edge.
void buzzAndEscape(double dt, ship* s, std::list<ship>* targets) {
    const ship* best = nullptr;
    float bestd = 640000; // 800 units squared: farther ships are ignored
    if (targets) {
        for (const ship& t : *targets) {
            float dx = s->x - t.x;
            float dy = s->y - t.y;
            float d = dx * dx + dy * dy;
            if (d < bestd) {
                best = &t;
                bestd = d;
            }
        }
    }

    if (s->aistate == 0) {
        if (!best) {
            s->aistate = 2;
        } else {
            s->vx = best->x - s->x;
            s->vy = (best->y + 200) - s->y;
            if (s->vx >= -20 && s->vx <= 20 && s->vy >= -20 && s->vy <= 20) {
                s->aistate = 1;
                s->aitimer = 0;
            }
        }
        s->fire1 = s->fire2 = true;
    } else if (s->aistate == 1) {
        s->aitimer = static_cast<int>(s->aitimer + 1000.0 * dt);
        s->vx = s->vy = 0;
        s->fire1 = s->fire2 = true;
        if (s->aitimer > 999) s->aistate = 2;
    } else if (s->aistate == 2) {
        s->vx = 0;
        s->vy = -s->speed < 0 ? -s->speed : -100.0f;
        s->fire1 = s->fire2 = false;
    }

    // Full speed while far; within `speed` units of the point the offset is
    // slow enough to be flown as it is, so the ship eases in.
    float lensq = s->vx * s->vx + s->vy * s->vy;
    if (lensq > s->speed * s->speed) {
        float k = s->speed / std::sqrt(lensq);
        s->vx *= k;
        s->vy *= k;
    }
}

// One row per behaviour code, in code order.  A row of ships whose behaviour
// the schedule draws at random gets one of the rows marked for it, by its
// share of one value of the generator among them in table order: a row
// marked for it, added or moved, re-deals the random rows of every mission.
// So a new behaviour is marked only to re-deal them on purpose; unmarked, it
// is flown by the ships whose own files name its code, as assault and
// buzzAndEscape are.
constexpr behaviourrow rows[] = {
    {aisimple, simpleAi, true},
    {aicoswav, cosWav, true},
    {aicircle, circle, true},
    {aiwait, wait, true},
    {aifake, fake, true},
    {aicomplex, complex, true},
    {aiinvade, invade, true},
    {aihangout, hangout, true},
    {ainasty, nasty, true},
    {ailightning, lightning, true},
    {aidogfight, dogfight, true},
    {aicircleshoot, circleShoot, true},
    {aisteadyhangout, steadyHangout, true},
    {aiassault, assault, false},
    {aibuzzandescape, buzzAndEscape, false},
};

} // namespace
} // namespace behaviour

codetable<behaviourrow> behaviours() {
    return codetable<behaviourrow>::of<behaviour::rows>();
}
