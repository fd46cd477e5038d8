#include "world/gun.h"

#include "base/textf.h"

#include <cstring>

gun::gun() : gun(true) {}

gun::gun(bool b)
    : id(b ? 1 : 0), slot1(true), slot2(true), gunlevel(0), cooldown(0), pattern(1),
      bumpmapped(false) {
    for (int k = 0; k < numshotkinds; ++k) {
        firedelay[k] = 0.2f;
        shotvx[k] = 0;
        shotvy[k] = 300;
        shotw[k] = 8;
        shoth[k] = 16;
        shotmotion[k] = 1;
        shotlife[k] = 0;
        damage[k] = 10 * k;
        texw[k] = 16;
        texh[k] = 16;
        nextkind[k] = -1;
        fx[k] = 0;
    }
    for (unsigned& t : tex) t = 1;
    copytext(name, b ? "emanon shot" : "No Equip");
}

gun::gun(const gun& o) {
    *this = o;
}

gun& gun::operator=(const gun& o) {
    if (this == &o) {
        cooldown = 0;
        return *this;
    }
    id = o.id;
    slot1 = o.slot1;
    slot2 = o.slot2;
    gunlevel = o.gunlevel;
    std::memcpy(firedelay, o.firedelay, sizeof firedelay);
    cooldown = 0;
    pattern = o.pattern;
    std::memcpy(shotvx, o.shotvx, sizeof shotvx);
    std::memcpy(shotvy, o.shotvy, sizeof shotvy);
    std::memcpy(shotw, o.shotw, sizeof shotw);
    std::memcpy(shoth, o.shoth, sizeof shoth);
    std::memcpy(shotmotion, o.shotmotion, sizeof shotmotion);
    std::memcpy(shotlife, o.shotlife, sizeof shotlife);
    std::memcpy(damage, o.damage, sizeof damage);
    std::memcpy(tex, o.tex, sizeof tex);
    std::memcpy(texw, o.texw, sizeof texw);
    std::memcpy(texh, o.texh, sizeof texh);
    bumpmapped = o.bumpmapped;
    std::memcpy(nextkind, o.nextkind, sizeof nextkind);
    std::memcpy(fx, o.fx, sizeof fx);
    std::memcpy(name, o.name, sizeof name);
    tables_ = o.tables_;
    return *this;
}

bool gun::fire() {
    // The empty gun never fires, and neither does a gun at a level that has
    // no fire delay.
    if (id == 0 || gunlevel < 0 || gunlevel >= numgunlevels) return false;
    if (cooldown > 0) return false;
    cooldown += firedelay[gunlevel];
    return true;
}

void gun::update(double dt, bool firing) {
    cooldown -= dt;
    // A released trigger drops what the clock owes: no volleys are banked.
    if (cooldown < 0 && !firing) cooldown = 0;
}

namespace {

template <class T, size_t N> bool same(const T (&a)[N], const T (&b)[N]) {
    return std::memcmp(a, b, sizeof a) == 0;
}

template <class T, size_t N> void copyinto(T (&to)[N], const T (&from)[N]) {
    std::memcpy(to, from, sizeof to);
}

} // namespace

std::shared_ptr<const shottables> gun::tables() {
    // Bitwise comparison: a table counts as changed when any byte differs.
    if (tables_) {
        const shottables& t = *tables_;
        if (same(t.shotvx, shotvx) && same(t.shotvy, shotvy) && same(t.shotw, shotw) &&
            same(t.shoth, shoth) && same(t.shotmotion, shotmotion) && same(t.shotlife, shotlife) &&
            same(t.damage, damage) && same(t.tex, tex) && same(t.texw, texw) &&
            same(t.texh, texh) && t.bumpmapped == bumpmapped && same(t.nextkind, nextkind) &&
            same(t.fx, fx))
            return tables_;
    }
    auto t = std::make_shared<shottables>();
    copyinto(t->shotvx, shotvx);
    copyinto(t->shotvy, shotvy);
    copyinto(t->shotw, shotw);
    copyinto(t->shoth, shoth);
    copyinto(t->shotmotion, shotmotion);
    copyinto(t->shotlife, shotlife);
    copyinto(t->damage, damage);
    copyinto(t->tex, tex);
    copyinto(t->texw, texw);
    copyinto(t->texh, texh);
    t->bumpmapped = bumpmapped;
    copyinto(t->nextkind, nextkind);
    copyinto(t->fx, fx);
    tables_ = std::move(t);
    return tables_;
}
