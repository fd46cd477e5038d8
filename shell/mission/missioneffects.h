#pragma once
// The particles of a mission: what shots leave where they hit and behind
// them, and the smoke, fire and final burst of damaged ships.  Every random
// value is drawn from the C library generator in a fixed order per particle,
// so a seeded mission repeats itself exactly.
//
// `fall` is the downward scroll speed of the level's top tile layer: puffs
// settle into drifting down at 0.75 to 1.25 times it.

#include "world/particles.h"
#include "world/ship.h"
#include "world/shot.h"

// A uniform random value in [0, 1).
double unitrand();

// The particle effect bits of the shot's current kind (none without a gun).
unsigned shotfx(const shot& s);

// What a shot leaves in this frame: where it hit, a puff, a flash and three
// sparks as its gun's effect bits ask; then, hit or not, one trail puff
// while the trail pulse is open.
void shoteffects(const shot& s, ParticleSystem& ps, float fall, bool trailpulse);

// The trail pulse: all trail puffs of a frame come together, and two pulses
// lie more than 0.05 s of game time apart.  lastemit[0] holds the last pulse.
bool trailpulseopen(ParticleSystem& ps, double gametime);
void closetrailpulse(ParticleSystem& ps, double gametime);

// A ship below a quarter of its armour smokes, faster the lower it is; a
// wreck (armour below 0) smokes and burns, loses 50 armour a second, and
// bursts into sparks once its armour is below minus its maximum.  Puffs owed
// since smoketime all come at once, however long ago that was.
void damageeffects(ship& s, ParticleSystem& ps, double gametime, double dt, float fall);

// A spark that starts at (x, y) with velocity (basex + a, basey + b) and
// brakes to (basex, basey) within t seconds, its frames t / 8 long.  A
// braking time of 0 (from a random draw of exactly 0) would make its braking
// and its frame length infinite: a spark that has no time to live is not
// made.
void addspark(ParticleSystem& ps, float x, float y, float a, float b, float basex, float basey,
              float t);

// The burst of a wreck: trunc(w x h) / 16 sparks that brake to the ship's
// velocity within up to a sixty-fourth of their number in seconds.
void explode(const ship& s, ParticleSystem& ps);
