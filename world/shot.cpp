/*
 * Creates, moves and retires the shots that guns fire. A new shot takes velocity, look, motion and
 * damage from its gun's tables by kind; update then steers it, moves it and, when its life runs
 * out, may turn it into a next kind through the same flyas, lookas and moveas. A nonzero side
 * marks a player's shot and decides flight direction and images, so it must be set before those
 * helpers run. takehit marks a shot as spent, and shotgone tells which shots can be removed.
 */
#include "world/shot.h"
#include "world/ship.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double pi = 3.1415926535;
constexpr double twopi = 2 * pi;

// A kind as an index into the ten-entry tables.
int kindindex(int k) {
    return k < 0 ? 0 : k >= numshotkinds ? numshotkinds - 1 : k;
}

float centrex(float x, float w) {
    return x + w / 2;
}
float centrey(float y, float h) {
    return y + h / 2;
}

} // namespace

shot::shot()
    : x(0), y(0), vx(0), vy(300), w(8), h(16), age(0), life(0), motion(0), damage(10), tex(0),
      bumptex(0), texw(16), texh(16), bumpmapped(false), hit(false), kind(0), side(0) {}

shot::shot(float cx, float cy, gun* g, int k, int s)
    : shot(cx, cy, g, std::array<int, 5>{k, k, k, k, s}.data()) {}

// kinds holds separate kinds for flight, look, motion with life, and damage, then the side. g must
// not be null.
shot::shot(float cx, float cy, gun* g, const int* kinds) : owner(g->sharedtables()) {
    const shottables& t = *owner;
    side = kinds[4];
    flyas(t, kindindex(kinds[0]));
    lookas(t, kindindex(kinds[1]));
    // Centring needs the w and h that lookas has just set.
    x = cx - w / 2;
    y = cy - h / 2;
    moveas(t, kindindex(kinds[2]));
    damage = t.damage[kindindex(kinds[3])];
    age = 0;
    hit = false;
    bumpmapped = t.bumpmapped;
}

shot::shot(float x, float y, float vx, float vy, float w, float h, int motion, int damage,
           unsigned tex, unsigned bumptex, int texw, int texh, bool bumpmapped, int side,
           float life)
    : x(x), y(y), vx(vx), vy(vy), w(w), h(h), age(0), life(life), motion(motion), damage(damage),
      tex(tex), bumptex(bumptex), texw(texw), texh(texh), bumpmapped(bumpmapped), hit(false),
      kind(0), side(side) {}

shot::shot(const shot& o) {
    *this = o;
    // A copy starts its life afresh and unspent, whatever the state of o.
    age = 0;
    hit = false;
}

void shot::update(double dt, std::list<ship>* targets) {
    age = float(age + dt);
    // Taken before any steering, so that aiming, scattering and homing change the direction but
    // keep the speed.
    const float s = std::sqrt(vx * vx + vy * vy);
    // Accelerating kinds speed up in their own direction of flight.
    const double thrust = side != 0 ? 400 * dt : -400 * dt;
    switch (motion) {
    case motionaim:
        if (targets && !targets->empty()) {
            const ship& t = targets->front();
            const float dx = centrex(t.x, t.w) - centrex(x, w);
            const float dy = centrey(t.y, t.h) - centrey(y, h);
            const float d = std::sqrt(dx * dx + dy * dy);
            // A target centred on the shot gives no direction: keep flying.
            if (d > 0) {
                // With an offset of (30, 40) and speed 300, d is 50 and the velocity becomes (180,
                // 240).
                vx = dx * s / d;
                vy = dy * s / d;
            }
        }
        // Aiming happens once, on the first update, even when there was no target.
        motion = motionstraight;
        break;
    case motionaccel:
        vy = float(vy + thrust);
        break;
    case motionsettle:
        vy = float(vy + thrust);
        // Sideways speed fades by 200 per second and is stopped at 0 rather than reversed; 100
        // takes half a second. From then on the shot only accelerates.
        if (vx > 0) {
            vx = float(vx - 200 * dt);
            if (vx < 0) {
                vx = 0;
                motion = motionaccel;
            }
        } else {
            vx = float(vx + 200 * dt);
            if (vx > 0) {
                vx = 0;
                motion = motionaccel;
            }
        }
        break;
    case motionveerleft:
        vy = float(vy + thrust);
        vx = float(vx - 400 * dt);
        break;
    case motionveerright:
        vy = float(vy + thrust);
        vx = float(vx + 400 * dt);
        break;
    case motionscatter1:
    case motionscatter2:
    case motionscatter3: {
        const double spread = motion == motionscatter1   ? pi / 16
                              : motion == motionscatter2 ? pi / 8
                                                         : pi / 4;
        // Turns the flight by at most half the spread to either side, pi / 32 for motionscatter1.
        const double a =
            std::atan2(double(vy), double(vx)) + (std::rand() / 2147483648.0 - 0.5) * spread;
        vx = float(s * std::cos(a));
        vy = float(s * std::sin(a));
        motion = motionstraight;
        break;
    }
    case motionhoming: {
        if (!targets) break;
        const ship* best = nullptr;
        // Ships 1000 or more away are ignored, and only the first five in the list are looked at.
        float bestd = 1000;
        int n = 0;
        for (const ship& t : *targets) {
            if (n++ == 5) break;
            const float dx = centrex(t.x, t.w) - centrex(x, w);
            const float dy = centrey(t.y, t.h) - centrey(y, h);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < bestd) {
                best = &t;
                bestd = d;
            }
        }
        if (!best) break;
        const float dx = centrex(best->x, best->w) - centrex(x, w);
        const float dy = centrey(best->y, best->h) - centrey(y, h);
        const double a = std::atan2(double(vy), double(vx));
        const double b = std::atan2(double(dy), double(dx));
        double e = a - b;
        if (e < 0)
            e += twopi;
        else if (e >= twopi)
            e -= twopi;
        // e now lies between -pi and pi, and is positive when the target is counterclockwise of
        // the flight. Flying up (a = pi / 2) with the target to the right (b = 0) gives -pi / 2,
        // so the shot turns clockwise.
        e -= pi;
        // Always a full turn rate: a shot on target swings to and fro across it.
        const double turn = e > 0 ? pi * dt : -pi * dt;
        vx = float(s * std::cos(a + turn));
        vy = float(s * std::sin(a + turn));
        break;
    }
    default:
        break;
    }
    x = float(x + vx * dt);
    y = float(y + vy * dt);

    // Change of stage.  The corner stays, so a larger next kind grows up and
    // to the right.
    if (life != 0 && age >= life && owner && kind >= 0 && kind < numshotkinds) {
        // The look's kind picks the successor. Without a valid one the shot flies on unchanged
        // until shotgone sees its age exceed its life.
        const int n = owner->nextkind[kind];
        if (n >= 0 && n < numshotkinds) {
            flyas(*owner, n);
            lookas(*owner, n);
            moveas(*owner, n);
            // The new stage's life counts from here, and the reset keeps shotgone from removing
            // the shot now. Damage and side carry over.
            age = 0;
        }
    }
}

void shot::flyas(const shottables& t, int k) {
    // Player shots fly up, enemy shots down.
    vx = t.shotvx[k];
    vy = side != 0 ? t.shotvy[k] : -t.shotvy[k];
}

void shot::lookas(const shottables& t, int k) {
    // Player shots wear the player-side images, enemy shots the enemy-side ones.
    const int image = side != 0 ? 0 : numshotkinds;
    w = t.shotw[k];
    h = t.shoth[k];
    tex = t.tex[image + k];
    bumptex = t.tex[image + 2 * numshotkinds + k];
    texw = t.texw[k];
    texh = t.texh[k];
    kind = k;
}

void shot::moveas(const shottables& t, int k) {
    motion = t.shotmotion[k];
    life = t.shotlife[k];
}

void shot::takehit(ship* s) {
    s->shield -= damage;
    // Damage 10 on a shield of 4 leaves -6, which shieldoverflow takes out of the armour, less
    // what plating guns absorb.
    if (s->shield < 0) s->shieldoverflow();
    hit = true;
}

bool shotgone(const shot& t) {
    if (t.hit) return true;
    // A life of 0 means the shot never expires by age.
    if (t.life > 0 && t.age > t.life) return true;
    // The whole box must be past the bounds, so a shot partly inside them stays.
    return t.x + t.w < -32 || t.x > 672 || t.y + t.h < -32 || t.y > 512;
}
