#include "world/ship.h"

#include "base/numeric.h"
#include "base/textf.h"
#include "world/ai.h"
#include "world/keyslots.h"

#include <cmath>
#include <cstdlib>

namespace {

// Holds v within lo..hi; a range whose top lies below its bottom (a ship
// taller than the play field) holds v at the bottom.
float clampto(float v, float lo, float hi) {
    if (hi < lo) hi = lo;
    return v < lo ? lo : v > hi ? hi : v;
}

// Scales (a, b) down to length `cap` when it is longer.
void capLength(float& a, float& b, float cap) {
    const float len = std::sqrt(a * a + b * b);
    if (len > cap && len > 0) {
        const double k = double(cap) / len;
        a = float(a * k);
        b = float(b * k);
    }
}

// Braking along one axis: slows v by `step` towards 0 and stops exactly there.
float brake(float v, float step) {
    if (v < 0) return v + step > 0 ? -v : step;
    return v - step < 0 ? -v : -step;
}

} // namespace

ship::ship() {
    tag = std::rand();
    computederived();
}

ship::ship(float x, float y, float agility, float speed, float w, float h, int ai, int maxarmor,
           int maxshield, int mods, int expslots, const gun& gun1, const gun& gun2, int id,
           int player, int unlock, const unsigned* tex, int texw, int texh, const char* name) {
    this->x = x;
    this->y = y;
    this->agility = agility;
    this->speed = speed;
    this->w = sanesize(w);
    this->h = sanesize(h);
    this->ai = ai;
    tag = std::rand();
    armor = float(maxarmor);
    shield = float(maxshield);
    this->maxarmor = maxarmor;
    this->maxshield = maxshield;
    this->mods = mods;
    this->gun1 = gun1;
    this->gun2 = gun2;
    this->expslots = expslots;
    this->unlock = unlock;
    this->id = id;
    this->player = player;
    for (int i = 0; i < numshiptextures; ++i) this->tex[i] = tex ? tex[i] : 0;
    this->texw = texw;
    this->texh = texh;
    copytext(this->name, name);
    computederived();
}

ship::ship(const ship& o) : shipdata(o) {
    copyfixups();
}

ship& ship::operator=(const ship& o) {
    shipdata::operator=(o);
    copyfixups();
    return *this;
}

void ship::copyfixups() {
    // A copy is a ship of its own: its own random constant, its box from its
    // own size, no smoke due, no ram cooldown and no trigger held.
    tag = std::rand();
    computederived();
    smoketime = 0;
    hitcool = 0;
    fire1 = false;
    fire2 = false;
}

bool ship::operator==(const ship& o) const {
    return id == o.id && x == o.x && y == o.y && tag == o.tag;
}

void ship::update(double dt, const bool* keys, std::list<ship>* targets) {
    ax = 0;
    ay = 0;
    if (ai != 0) {
        handleAi(dt, this, targets);
    } else if (keys && (player == 1 || player == 2)) {
        const bool left = keys[playerkey(player, keyp1left)];
        const bool up = keys[playerkey(player, keyp1up)];
        const bool right = keys[playerkey(player, keyp1right)];
        const bool down = keys[playerkey(player, keyp1down)];
        const float a = float(agility * dt);
        if (left) ax = -a;
        if (up) ay = a;
        if (right) ax += a;
        if (down) ay -= a;
        if (vx != 0 && !left && !right) ax = brake(vx, a);
        if (vy != 0 && !up && !down) ay = brake(vy, a);
    }
    capLength(ax, ay, agility);
    vx += ax;
    vy += ay;
    capLength(vx, vy, speed);
    x = float(x + vx * dt);
    y = float(y + vy * dt);
    if (player != 0) {
        x = clampto(x, minx, maxx);
        y = clampto(y, miny, maxy);
    }

    if (player == 1) {
        gun1.update(dt, keys && keys[keyp1fire1]);
        gun2.update(dt, keys && keys[keyp1fire2]);
    } else if (player > 0) {
        gun1.update(dt, keys && keys[keyp2fire1]);
        gun2.update(dt, keys && keys[keyp2fire2]);
    } else {
        gun1.update(dt, fire1);
        gun2.update(dt, fire2);
    }

    if (hitcool > 0) {
        hitcool = float(hitcool - dt);
        if (hitcool < 0) hitcool = 0;
    }
    if (armor > 0) shield = float(shield + 0.1 * maxshield * dt);
    if (shield > maxshield) shield = float(maxshield);
}

bool ship::hitship(ship* other) {
    ship& o = *other;
    // This ship's whole box against the other's inset box.
    if (!o.insetoverlaps(x, y, w, h)) return false;
    // Both blows use the armour from before the collision.
    const float mine = armor, theirs = o.armor;
    if (mine > 0 && o.hitcool == 0) o.shield -= mine;
    if (theirs > 0 && hitcool == 0) shield -= theirs;
    if (o.shield < 0) o.shieldoverflow();
    if (shield < 0) shieldoverflow();
    if (hitcool == 0) hitcool = 0.25f;
    if (o.hitcool == 0) o.hitcool = 0.25f;
    return true;
}

void ship::shieldoverflow() {
    if (!(shield < 0)) return;
    float e = shield;
    // Plating guns soak up part of what the shield let through.
    for (const gun* g : {&gun1, &gun2}) {
        if (g->pattern != patternarmor) continue;
        e += g->tables().damage[clamplevel(g->gunlevel)];
        if (e > 0) e = 0;
    }
    armor += e;
    shield = 0;
}

void ship::respec(const ship& o) {
    agility = o.agility;
    speed = o.speed;
    maxarmor = o.maxarmor;
    maxshield = o.maxshield;
    gun1 = o.gun1;
    gun2 = o.gun2;
    mods = o.mods;
    expslots = o.expslots;
}

int ship::getSpecDiff(const ship& base) const {
    const long long armorsteps = ((long long)maxarmor - base.maxarmor) / 10;
    const long long shieldsteps = ((long long)maxshield - base.maxshield) / 10;
    const double steps = (agility - base.agility) / 10.0 + (speed - base.speed) / 10.0 +
                         armorsteps + shieldsteps + ((long long)expslots - base.expslots);
    return truncint(steps);
}

float ship::sanesize(float v) {
    return std::isfinite(v) && v > 0 ? v : 16.0f;
}

void ship::computederived() {
    insety = float(0.1 * h);
    insetx = float(0.1 * w);
    minx = 16 - w / 2;
    maxx = 624 - w / 2;
    miny = 0;
    maxy = 480 - h;
}

bool shipgone(const ship& s) {
    // Negated in double: -maxarmor would overflow for the lowest int.
    return s.y + s.h < 0 || s.armor < -double(s.maxarmor);
}
