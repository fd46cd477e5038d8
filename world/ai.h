#pragma once
// Enemy behaviours: scripted manoeuvres chosen by a ship's behaviour code.

#include <list>

class ship;

// Behaviour codes, the values of ship::ai.  0 is a ship steered by its
// player's keys; handleAi is never called for it.
enum aicode : int {
    ainone = 0,
    aisimple = 1,
    aicoswav = 2,
    aicircle = 3,
    aiwait = 4,
    aifake = 5,
    aicomplex = 6,
    aiinvade = 7,
    aihangout = 8,
    ainasty = 9,
    ailightning = 10,
    aidogfight = 11,
    aicircleshoot = 12,
    aisteadyhangout = 13,
    aiassault = 14,
    aibuzzandescape = 15,
};

// Runs the behaviour of s->ai for one frame of dt seconds, then keeps the ship
// within the bounds every behaving ship obeys.  `targets` are the player ships
// in flight; null counts as none.  Called only by ship::update, for ships whose
// ai is not 0, after it has zeroed ax and ay.
void handleAi(double dt, ship* s, std::list<ship>* targets);

// The behaviours themselves.  They live in a namespace of their own because a
// free function named `wait` would sit beside the POSIX wait(int*) that system
// headers declare globally.  Each sets this frame's velocity change (ax, ay),
// and may set the velocity, its state, its timer and the triggers.
namespace behaviour {
void simpleAi(double dt, ship* s);
void cosWav(double dt, ship* s);
void circle(double dt, ship* s);
void wait(double dt, ship* s);
void fake(double dt, ship* s);
void complex(double dt, ship* s);
void invade(double dt, ship* s);
void hangout(double dt, ship* s);
void nasty(double dt, ship* s);
void lightning(double dt, ship* s);
void dogfight(double dt, ship* s);
void circleShoot(double dt, ship* s);
void steadyHangout(double dt, ship* s);
void assault(double dt, ship* s);
void buzzAndEscape(double dt, ship* s, std::list<ship>* targets);
} // namespace behaviour
