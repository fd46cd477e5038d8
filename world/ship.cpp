#include "world/ship.h"
#include "world/ai.h"

#include <cstdlib>
#include <cstring>

ship::ship()
    : x(0), y(0), vx(0), vy(0), ax(0), ay(0), agility(1), speed(1), w(16), h(16), ai(0),
      tag(std::rand()), aistate(0), aitimer(0), smoketime(0), spawntime(0), fire1(false),
      fire2(false), armor(100), shield(100), maxarmor(100), maxshield(100), mods(0), hitcool(0),
      gun1(true), gun2(false), expslots(10), unlock(0), id(0), player(0), texw(16), texh(16),
      bumpmapped(false) {
    for (unsigned& t : tex) t = 0;
    std::snprintf(name, sizeof name, "%s", "emanon tluafed");
    computederived();
}

ship::ship(FILE*, int sid, const std::vector<gun>&) : ship() {
    id = sid;
}

ship::ship(float, float, float, float, float, float, int, int, int, int, int, const gun&,
           const gun&, int, int, int, const unsigned*, int, int, const char*)
    : ship() {}

ship::ship(const ship& o) : gun1(false), gun2(false) {
    *this = o;
}

ship& ship::operator=(const ship&) {
    return *this;
}

bool ship::operator==(const ship& o) const {
    return id == o.id && x == o.x && y == o.y && tag == o.tag;
}

void ship::update(double, const bool*, std::list<ship>*) {}

bool ship::hitship(ship*) {
    return false;
}

void ship::shieldoverflow() {}

void ship::respec(const ship&) {}

int ship::getSpecDiff(const ship&) const {
    return 0;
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
    return s.y + s.h < 0 || s.armor < -s.maxarmor;
}
