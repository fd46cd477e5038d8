#include "world/gun.h"

#include "base/textf.h"

gun::gun() : gun(true) {}

gun::gun(bool b) : gundata{}, tables_(std::make_shared<shottables>()) {
    id = b ? 1 : 0;
    slot1 = true;
    slot2 = true;
    gunlevel = 0;
    cooldown = 0;
    pattern = patternstaggered;
    copytext(name, b ? "emanon shot" : "No Equip");
    for (float& d : firedelay) d = 0.2f;
    shottables& t = *tables_;
    for (int k = 0; k < numshotkinds; ++k) {
        t.shotvx[k] = 0;
        t.shotvy[k] = 300;
        t.shotw[k] = 8;
        t.shoth[k] = 16;
        t.shotmotion[k] = 1;
        t.shotlife[k] = 0;
        t.damage[k] = 10 * k;
        t.texw[k] = 16;
        t.texh[k] = 16;
        t.nextkind[k] = -1;
        t.fx[k] = 0;
    }
    for (unsigned& tex : t.tex) tex = 1;
    t.bumpmapped = false;
}

gun::gun(const gun& o) : gundata(o), tables_(o.tables_) {
    cooldown = 0;
}

gun& gun::operator=(const gun& o) {
    gundata::operator=(o);
    tables_ = o.tables_;
    cooldown = 0;
    return *this;
}

shottables& gun::edittables() {
    if (tables_.use_count() > 1) tables_ = std::make_shared<shottables>(*tables_);
    return *tables_;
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
