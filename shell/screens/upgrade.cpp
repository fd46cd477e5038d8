#include "shell/screens/upgrade.h"

#include "base/numeric.h"
#include "base/textf.h"
#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/core/sfxids.h"
#include "shell/core/text.h"
#include "shell/screens/gunchoice.h"
#include "shell/screens/upgraderules.h"
#include "world/keyslots.h"
#include "world/prices.h"

#include <string>

namespace {

// One step down of the row's value on the copy `c`; false when the row's
// limit refuses it.  No stat goes below the hangar ship's: only what this
// visit added can be taken back.  Gun levels may go below the hangar's,
// which is how a refund is made.
bool lowerrow(int row, ship& c, const ship& hangarship) {
    switch (row) {
    case upgradearmor:
        if (c.maxarmor <= 10 || c.maxarmor <= hangarship.maxarmor) return false;
        c.maxarmor -= 10;
        return true;
    case upgradeshield:
        if (c.maxshield <= 0 || c.maxshield <= hangarship.maxshield) return false;
        c.maxshield -= 10;
        return true;
    case upgradespeed:
        if (c.speed <= 0 || c.speed <= hangarship.speed) return false;
        c.speed -= 10.0f;
        return true;
    case upgradeagility:
        if (c.agility <= 0 || c.agility <= hangarship.agility) return false;
        c.agility -= 10.0f;
        return true;
    case upgradeslots:
        if (c.expslots <= 1 || c.expslots <= usedslots(c) || c.expslots <= hangarship.expslots)
            return false;
        c.expslots -= 1;
        return true;
    case upgradegun1:
        if (c.gun1.gunlevel <= 0) return false;
        c.gun1.gunlevel -= 1;
        return true;
    default: // upgradegun2
        if (c.gun2.id == 0 || c.gun2.gunlevel <= 0) return false;
        c.gun2.gunlevel -= 1;
        return true;
    }
}

// One step up of the row's value; false when refused.  A stat step takes one
// modification, so it needs Mods Left other than 0 (a budget already below 0
// does not block it); a gun level needs room in the expansion slots.
bool raiserow(int row, ship& c, long long modsleft) {
    const bool budget = modsleft != 0;
    switch (row) {
    case upgradearmor:
        if (!budget) return false;
        c.maxarmor = clampint((long long)c.maxarmor + 10);
        return true;
    case upgradeshield:
        if (!budget) return false;
        c.maxshield = clampint((long long)c.maxshield + 10);
        return true;
    case upgradespeed:
        if (!budget) return false;
        c.speed += 10.0f;
        return true;
    case upgradeagility:
        if (!budget) return false;
        c.agility += 10.0f;
        return true;
    case upgradeslots:
        if (!budget || c.expslots > 19) return false;
        c.expslots += 1;
        return true;
    case upgradegun1:
        if (c.gun1.gunlevel > 8 || c.gun1.gunlevel + 2LL > freeslots(c, true)) return false;
        c.gun1.gunlevel += 1;
        return true;
    default: // upgradegun2
        if (c.gun2.id == 0 || c.gun2.gunlevel > 8 || c.gun2.gunlevel + 2LL > freeslots(c, false))
            return false;
        c.gun2.gunlevel += 1;
        return true;
    }
}

// The working copy is deleted and the hangar returns, asking for `sound`.
void backtohangar(int& gamephase, bool* keys, int& selindex, ship*& selectedship, ship*& oldship,
                  int sound, std::list<int>& sfx) {
    delete selectedship;
    selectedship = nullptr;
    oldship = nullptr;
    sfx.push_back(sound);
    handover(gamephase, phasehangar, keys, selindex);
}

bool inhangar(const std::vector<ship>& p1hangar, int shipindex) {
    return shipindex >= 0 && shipindex < int(p1hangar.size());
}

// Confirm Changes: pays twice the rise in price (or refunds twice the fall)
// and writes the copy's specification into the hangar ship.  Refused when the
// copy's price cannot be used, the cash does not cover the cost, or the cash
// after it would not be an int.
bool confirmchanges(std::vector<ship>& p1hangar, ship& copy, int shipindex, int& p1cash) {
    if (!inhangar(p1hangar, shipindex)) return false;
    ship& hangarship = p1hangar[size_t(shipindex)];
    if (!priceusable(shipprice(&copy))) return false;
    const long long change = upgradechange(copy, hangarship);
    if ((long long)p1cash + change < 0 || !settlecash(p1cash, change)) return false;
    hangarship.respec(copy);
    return true;
}

// Sell: pays a quarter of the hangar ship's price as it stands (changes not
// confirmed count for nothing) and removes it; the ship flown next keeps its
// place, or becomes the flagship when it is the one sold.  The flagship is
// not for sale, and a sale the cash cannot hold is refused.
bool sell(std::vector<ship>& p1hangar, int shipindex, int& p1cash, int& p1ship) {
    if (shipindex == 0 || !inhangar(p1hangar, shipindex)) return false;
    const int sale = shipprice(&p1hangar[size_t(shipindex)]) / 4;
    if (!settlecash(p1cash, sale)) return false;
    if (p1ship == shipindex) p1ship = 0;
    if (shipindex < p1ship) p1ship -= 1;
    p1hangar.erase(p1hangar.begin() + shipindex);
    return true;
}

void confirmrow(int& gamephase, bool* keys, int& selindex, std::vector<ship>& p1hangar,
                std::vector<gun*>& gunselect, ship*& selectedship, ship*& oldship, int shipindex,
                const upgradeaccount& account, std::list<int>& sfx) {
    ship& copy = *selectedship;
    switch (selindex) {
    case upgradegun1:
    case upgradegun2: {
        const bool first = selindex == upgradegun1;
        gun& slot = first ? copy.gun1 : copy.gun2;
        freegunlist(gunselect);
        buildgunlist(account.gunvec, account.p1shopguns, slot, first, gunselect);
        account.oldgun = &slot;
        sfx.push_back(sfxselect);
        handover(gamephase, phasegunup, keys, selindex);
        return;
    }
    case upgradeconfirm:
        if (confirmchanges(p1hangar, copy, shipindex, account.p1cash)) {
            backtohangar(gamephase, keys, selindex, selectedship, oldship, sfxcash, sfx);
            return;
        }
        sfx.push_back(sfxrefuse);
        break;
    case upgradesell:
        if (sell(p1hangar, shipindex, account.p1cash, account.p1ship)) {
            backtohangar(gamephase, keys, selindex, selectedship, oldship, sfxcash, sfx);
            return;
        }
        sfx.push_back(sfxrefuse);
        break;
    case upgradeselect:
        account.p1ship = shipindex;
        backtohangar(gamephase, keys, selindex, selectedship, oldship, sfxconfirm, sfx);
        return;
    case upgradecancel:
        backtohangar(gamephase, keys, selindex, selectedship, oldship, sfxcancel, sfx);
        return;
    default: // a stat row: confirm does nothing there
        break;
    }
    keys[keyp1fire1] = false;
}

bool steprow(int row) {
    return row >= upgradearmor && row <= upgradegun2;
}

} // namespace

menucolour modsleftcolour(long long left, int mods) {
    // Without an allowance the share is taken at its limit: anything left is
    // all of it, nothing left is none, never the colour 0 / 0 would give.
    float f = mods != 0 ? float(left) / float(mods) : left > 0 ? 1.0f : 0.0f;
    if (!(f > 0)) f = 0;
    if (f > 1) f = 1;
    return {1, f, f};
}

void doupgrade(int& gamephase, bool* keys, int& selindex, std::vector<ship>& p1hangar,
               std::vector<gun*>& gunselect, ship*& selectedship, ship*& oldship, const ship& stock,
               int shipindex, const upgradeaccount& account, std::list<int>& sfx) {
    if (!selectedship || !oldship) return;
    ship& copy = *selectedship;
    // Measured once, before any key acts.
    const long long budget = modsleft(copy, stock);

    movecursor(keys, selindex, sfx);
    wrapcursor(selindex, upgraderows);

    if (keys[keyp1left]) {
        keys[keyp1left] = false;
        if (steprow(selindex))
            sfx.push_back(lowerrow(selindex, copy, *oldship) ? sfxlower : sfxrefuse);
    }
    // While the copy's price cannot be used the key waits, uncleared.
    if (keys[keyp1right] && priceusable(shipprice(&copy))) {
        keys[keyp1right] = false;
        if (steprow(selindex))
            sfx.push_back(raiserow(selindex, copy, budget) ? sfxraise : sfxrefuse);
    }
    if (keys[keyp1fire1])
        confirmrow(gamephase, keys, selindex, p1hangar, gunselect, selectedship, oldship, shipindex,
                   account, sfx);
}

namespace {

int rowy(int row) {
    return 352 - 32 * row;
}

// A stat's colour against the hangar ship's: light blue above, pink below.
template <class T> menucolour statcolour(T value, T hangarvalue) {
    return value > hangarvalue ? menuiceblue : value < hangarvalue ? menupink : menuwhite;
}

std::string gunlabel(const char* slot, const gun& g) {
    return textf("%s: %s (%i)", slot, g.name, g.id == 0 ? 0 : clampint(g.gunlevel + 1LL));
}

void drawrows(int selindex, const ship& c, ship& hangarship, int shipindex, const unsigned* font) {
    setcolour(statcolour(c.maxarmor, hangarship.maxarmor));
    drawstring(textf("Armor       %i", c.maxarmor).c_str(), 176, rowy(upgradearmor), font);
    setcolour(statcolour(c.maxshield, hangarship.maxshield));
    drawstring(textf("Shield      %i", c.maxshield).c_str(), 176, rowy(upgradeshield), font);
    setcolour(statcolour(c.speed, hangarship.speed));
    drawstring(textf("Speed       %i", truncint(c.speed)).c_str(), 176, rowy(upgradespeed), font);
    setcolour(statcolour(c.agility, hangarship.agility));
    drawstring(textf("Agility     %i", truncint(c.agility)).c_str(), 176, rowy(upgradeagility),
               font);
    setcolour(statcolour(c.expslots, hangarship.expslots));
    drawstring(textf("Exp. Slots  %i", c.expslots).c_str(), 176, rowy(upgradeslots), font);

    setcolour(menuwhite);
    drawstring(gunlabel("Gun1", c.gun1).c_str(), 176, rowy(upgradegun1), font);
    drawstring(gunlabel("Gun2", c.gun2).c_str(), 176, rowy(upgradegun2), font);

    setcolour(menuyellow);
    drawstring("Confirm Changes", 176, rowy(upgradeconfirm), font);
    if (shipindex == 0) {
        setcolour(menured);
        drawstring("Can't sell Flagship", 176, rowy(upgradesell), font);
    } else {
        setcolour(menuyellow);
        drawstring(textf("Sell ($%i)", shipprice(&hangarship) / 4).c_str(), 176, rowy(upgradesell),
                   font);
    }
    setcolour(menuyellow);
    drawstring("Select for Mission", 176, rowy(upgradeselect), font);
    setcolour(menupink);
    drawstring("CANCEL", 176, rowy(upgradecancel), font);

    // The keys that act on the row under the cursor.
    const char* hint = selindex <= upgradeslots  ? "Use { }"
                       : selindex <= upgradegun2 ? "Use {}/~"
                                                 : nullptr;
    if (hint && selindex >= 0) {
        setcolour(menublue);
        drawstring(hint, 16, rowy(selindex), font);
    }
}

} // namespace

void drawupgrade(int selindex, int p1cash, int p2cash, ship* selectedship, ship* oldship,
                 const ship& stock, int shipindex, const unsigned* font) {
    cashcorner(p1cash, p2cash, font, "$%i");
    if (!selectedship || !oldship) return;
    ship& copy = *selectedship;
    const int price = shipprice(&copy);
    if (!priceusable(price)) {
        setcolour(menured);
        drawstring("YOU FAIL AT LIFE", 368, 448, font);
        drawstring("AND EVERYTHING.", 384, 432, font);
    } else {
        const long long change = upgradechange(copy, *oldship);
        costreadout(clampint(change), clampint(p1cash + change), p1cash, "$%i", "=$%i", font);
    }

    setcolour(menuwhite);
    drawmenupicture(copy.tex[0], 176, 424, copy.texw, copy.texh);
    drawstring(textf("%s ($%i)", copy.name, price).c_str(), 208, 416, font);

    const long long left = modsleft(copy, stock);
    setcolour(modsleftcolour(left, copy.mods));
    drawstring(textf("Mods Left: %i", clampint(left)).c_str(), 208, 384, font);

    setcolour(menublue);
    drawhilight(std::string(24, ' ').c_str(), 176, rowy(selindex), font);
    drawrows(selindex, copy, *oldship, shipindex, font);
}
