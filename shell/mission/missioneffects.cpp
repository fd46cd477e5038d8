/*
 * Turns the state of shots and ships into particles in the shared pool. Shots leave puffs, flashes
 * and sparks chosen by their gun's effect bits; damaged ships owe smoke by a clock kept in
 * smoketime, and a wreck loses armour here until it bursts. A puff that settles gets an
 * acceleration of (target - start) / settle, which brings it to the drift after 0.8 s. The trail
 * pulse is tested before a frame's shots and closed after them.
 */
#include "shell/mission/missioneffects.h"

#include "base/numeric.h"

#include <cstdlib>

namespace {

// Seconds in which a puff settles into the drift.
constexpr float settle = 0.8f;

// The drift speed of a puff, downward with the scroll.
float drift(double u, float fall) {
    return float((0.75 + 0.5 * u) * fall);
}

// A hit puff or hit flash at the shot's centre.
void hitpuff(ParticleSystem& ps, float cx, float cy, float fall, int kind) {
    const float vx = float((unitrand() - 0.5) * 50);
    const float ay = drift(unitrand(), fall) / settle;
    ps.add(cx, cy, vx, 0, -vx / settle, ay, kind, 0.15f, true);
}

// Each spark starts up to 0.1 s of flight further along the shot's path and brakes within 0.25 s,
// so the sparks of one hit spread out.
void hitspark(ParticleSystem& ps, const shot& s, float cx, float cy) {
    const float t = float(0.1 * unitrand());
    const float x = cx + s.vx * t, y = cy + s.vy * t;
    const float a = float((unitrand() - 0.5) * 300);
    const float b = float((unitrand() - 0.5) * 300);
    const float brake = float(0.25 * unitrand());
    addspark(ps, x, y, a, b, 0, 0, brake);
}

void trailpuff(ParticleSystem& ps, const shot& s, float cx, float cy, float fall) {
    const float vx = -0.5f * s.vx, vy = -0.5f * s.vy;
    // Starting at vy, the puff needs only the difference to the drift: with vy -100 and a drift of
    // -40, ay is 60 / 0.8 = 75.
    const float ay = (drift(unitrand(), fall) - vy) / settle;
    ps.add(cx, cy, vx, vy, -vx / settle, ay, particlepuff, 0.05f, true);
}

// A point drawn inside the ship's box.
void inside(const ship& s, float& x, float& y) {
    x = float(s.x + unitrand() * s.w);
    y = float(s.y + unitrand() * s.h);
}

void smokepuff(const ship& s, ParticleSystem& ps, float fall) {
    float x, y;
    inside(s, x, y);
    const float vx = float((unitrand() - 0.5) * 50);
    const float ay = (drift(unitrand(), fall) - s.vy) / settle;
    ps.add(x, y, vx, s.vy, -vx / settle, ay, particlesmoke, 0.1f, true);
}

void burn(const ship& s, ParticleSystem& ps) {
    float x, y;
    inside(s, x, y);
    const float vx = float((unitrand() - 0.5) * 50);
    ps.add(x, y, vx, s.vy, 0, 0, particleburn, 0.05f, true);
}

void smoking(ship& s, ParticleSystem& ps, double gametime, float fall) {
    // A smoketime of 0 or less means the clock has not started; starting it at now makes the first
    // puff fall due in a later frame.
    if (s.smoketime <= 0) s.smoketime = gametime;
    // Lower armour, denser smoke: 0.145 s apart at a quarter, 0.02 s at none.
    const double interval = (s.armor / s.maxarmor) / 2.0 + 0.02;
    // Armour is at least 0 here, so the interval is at least 0.02 and the loop ends.
    while (gametime > s.smoketime) {
        smokepuff(s, ps, fall);
        s.smoketime += interval;
    }
}

void burning(ship& s, ParticleSystem& ps, double gametime, double dt, float fall) {
    if (s.smoketime <= 0) s.smoketime = gametime;
    while (gametime > s.smoketime) {
        smokepuff(s, ps, fall);
        burn(s, ps);
        s.smoketime += 0.02;
    }
    // At 50 a second, a wreck with a maximum of 100 burns for about 2 s from 0 to its burst.
    s.armor = float(s.armor - 50 * dt);
    // Compared in double: the lowest int has no int negative.
    if (s.armor < -double(s.maxarmor)) explode(s, ps);
}

} // namespace

double unitrand() {
    return std::rand() / 2147483648.0;
}

unsigned shotfx(const shot& s) {
    if (!s.owner || s.kind < 0 || s.kind >= numshotkinds) return 0;
    return s.owner->fx[s.kind];
}

void shoteffects(const shot& s, ParticleSystem& ps, float fall, bool trailpulse) {
    const unsigned fx = shotfx(s);
    const float cx = s.x + s.w / 2, cy = s.y + s.h / 2;
    if (s.hit) {
        if (fx & fxpuff) hitpuff(ps, cx, cy, fall, particlepuff);
        if (fx & fxhit) hitpuff(ps, cx, cy, fall, particlehit);
        if (fx & fxsparks)
            for (int i = 0; i < 3; ++i) hitspark(ps, s, cx, cy);
    }
    if (trailpulse && (fx & fxtrail)) trailpuff(ps, s, cx, cy, fall);
}

bool trailpulseopen(ParticleSystem& ps, double gametime) {
    // The pool is made with its throttle time at the start of the game.
    if (ps.lastemit.empty()) ps.lastemit.push_back(0);
    return gametime - ps.lastemit[0] > 0.05;
}

void closetrailpulse(ParticleSystem& ps, double gametime) {
    if (ps.lastemit.empty()) ps.lastemit.push_back(0);
    ps.lastemit[0] = gametime;
}

void damageeffects(ship& s, ParticleSystem& ps, double gametime, double dt, float fall) {
    // Passing this test needs a maxarmor above 0, so smoking never divides by zero; a ship at
    // exactly 0 armour smokes but does not burn yet.
    if (s.armor >= 0 && s.armor < 0.25 * s.maxarmor)
        smoking(s, ps, gametime, fall);
    else if (s.armor < 0)
        burning(s, ps, gametime, dt, fall);
}

void addspark(ParticleSystem& ps, float x, float y, float a, float b, float basex, float basey,
              float t) {
    // Written as a negation so that a NaN time is refused too.
    if (!(t > 0)) return;
    ps.add(x, y, basex + a, basey + b, -a / t, -b / t, particlespark, t / 8, true);
}

void explode(const ship& s, ParticleSystem& ps) {
    // A 32 x 32 ship gives 1024 / 16 = 64 sparks with braking times up to 1 s; a box of less than
    // 16 square units gives none.
    const int n = truncint(s.w * s.h) / 16;
    const double life = n / 64.0;
    for (int i = 0; i < n; ++i) {
        float x, y;
        inside(s, x, y);
        const float a = float((unitrand() - 0.5) * 300);
        const float b = float((unitrand() - 0.5) * 300);
        const float t = float(life * unitrand());
        addspark(ps, x, y, a, b, s.vx, s.vy, t);
    }
}
