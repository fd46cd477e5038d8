#pragma once
// Enemy behaviours: scripted manoeuvres chosen by a ship's behaviour code.

#include <list>

class ship;

// Runs the behaviour of s->ai for one frame of dt seconds, then keeps the ship
// within the bounds every behaving ship obeys.  `targets` are the player ships
// in flight.  Called only by ship::update, for ships whose ai is not 0.
void handleAi(double dt, ship* s, std::list<ship>* targets);
