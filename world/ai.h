#pragma once
// Enemy behaviours: scripted manoeuvres chosen by a ship's behaviour code.

#include "base/codetable.h"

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
// ai is not 0, after it has zeroed ax and ay.  A code without a behaviour is
// reported on the console every frame and only the bounds apply.
void handleAi(double dt, ship* s, std::list<ship>* targets);

// One behaviour, run for one frame: it sets this frame's velocity change (ax,
// ay), and may set the velocity, its state, its timer and the triggers.  Every
// behaviour is handed the targets, though only some look at them.
using behaviourfn = void (*)(double dt, ship* s, std::list<ship>* targets);

struct behaviourrow {
    int code;        // the value of ship::ai that runs it
    behaviourfn run; // the behaviour itself
    bool randomrow;  // the schedule may give it to a whole row of ships at random
};

// Every behaviour, one row per code in code order, from aisimple on.  The
// table alone decides which codes have a behaviour.
codetable<behaviourrow> behaviours();
