#include "world/shot.h"
#include "world/ship.h"

shot::shot()
    : x(0), y(0), vx(0), vy(300), w(8), h(16), age(0), life(0), motion(0), damage(10), tex(0),
      bumptex(0), texw(16), texh(16), bumpmapped(false), hit(false), kind(0), side(0) {}

shot::shot(float cx, float cy, gun* g, int k, int s) {
    const int spec[5] = {k, k, k, k, s};
    *this = shot(cx, cy, g, spec);
}

shot::shot(float, float, gun*, const int*) : shot() {}

shot::shot(float x, float y, float vx, float vy, float w, float h, int motion, int damage,
           unsigned tex, unsigned bumptex, int texw, int texh, bool bumpmapped, int side,
           float life)
    : x(x), y(y), vx(vx), vy(vy), w(w), h(h), age(0), life(life), motion(motion), damage(damage),
      tex(tex), bumptex(bumptex), texw(texw), texh(texh), bumpmapped(bumpmapped), hit(false),
      kind(0), side(side) {}

shot::shot(const shot& o) {
    *this = o;
    age = 0;
    hit = false;
}

void shot::update(double, std::list<ship>*) {}

bool shot::hitship(ship*) {
    return false;
}

bool shotgone(const shot& t) {
    return t.hit;
}
