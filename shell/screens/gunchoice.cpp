#include "shell/screens/gunchoice.h"

#include "base/numeric.h"
#include "base/textf.h"
#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/core/sfxids.h"
#include "shell/core/text.h"
#include "shell/screens/wheellist.h"
#include "shell/screens/upgraderules.h"
#include "world/keyslots.h"
#include "world/prices.h"

void buildgunlist(const std::vector<gun>& gunvec, const std::vector<bool>& p1shopguns,
                  const gun& mounted, bool firstslot, std::vector<gun*>& gunselect) {
    for (size_t i = firstslot ? 1 : 0; i < p1shopguns.size() && i < gunvec.size(); ++i) {
        const gun& type = gunvec[i];
        if (!p1shopguns[i] || !(firstslot ? type.slot1 : type.slot2)) continue;
        gun* offered = new gun(type);
        // The mounted type is offered as it is mounted.
        if (offered->id == mounted.id) offered->gunlevel = mounted.gunlevel;
        gunselect.push_back(offered);
    }
    gunselect.push_back(nullptr);
}

void freegunlist(std::vector<gun*>& gunselect) {
    while (!gunselect.empty()) {
        delete gunselect.back();
        gunselect.pop_back();
    }
}

namespace {

// The gun under the cursor, or null on CANCEL (and in an empty list).
gun* undercursor(const std::vector<gun*>& gunselect, int selindex) {
    if (selindex < 0 || selindex >= int(gunselect.size())) return nullptr;
    return gunselect[size_t(selindex)];
}

// The slots free for the gun in the slot `oldgun` of the copy.
long long freefor(const ship& copy, const gun* oldgun) {
    return freeslots(copy, oldgun == &copy.gun1);
}

// Whether the copy, with a slot to fill, has a price that can be used.
bool canchange(ship* copy, gun* oldgun) {
    return copy && oldgun && priceusable(shipprice(copy));
}

} // namespace

void dogunup(int& gamephase, bool* keys, int& selindex, std::vector<gun*>& gunselect,
             ship* selectedship, gun* oldgun, std::list<int>& sfx) {
    movecursor(keys, selindex, sfx);
    wrapcursor(selindex, int(gunselect.size()));
    gun* g = undercursor(gunselect, selindex);

    if (keys[keyp1left]) {
        keys[keyp1left] = false;
        if (!g || g->id == 0 || g->gunlevel <= 0) {
            sfx.push_back(sfxrefuse);
        } else {
            g->gunlevel -= 1;
            sfx.push_back(sfxlower);
        }
    }
    // While the copy's price cannot be used the key waits, uncleared.
    if (keys[keyp1right] && canchange(selectedship, oldgun)) {
        keys[keyp1right] = false;
        if (!g || g->id == 0 || g->gunlevel > 8 ||
            g->gunlevel + 1LL >= freefor(*selectedship, oldgun)) {
            sfx.push_back(sfxrefuse);
        } else {
            g->gunlevel += 1;
            sfx.push_back(sfxraise);
        }
    }
    if (!keys[keyp1fire1]) return;

    if (!g || !canchange(selectedship, oldgun)) {
        sfx.push_back(sfxcancel);
    } else {
        // A gun that does not fit the free slots leaves the slot as it was.
        if (g->gunlevel + 1LL <= freefor(*selectedship, oldgun)) *oldgun = *g;
        sfx.push_back(sfxselect);
    }
    freegunlist(gunselect);
    handover(gamephase, phaseupgrade, keys, selindex);
}

void drawgunup(int selindex, int p1cash, int p2cash, const std::vector<gun*>& gunselect,
               const std::vector<char*>& gundescs, gun* oldgun, ship* selectedship, ship* oldship,
               const unsigned* font) {
    wheellist(
        32, selindex, int(gunselect.size()), 20, menublue,
        [&](int e) { return gunselect[size_t(e)] == nullptr; },
        [&](const wheelrow& r) {
            const gun& g = *gunselect[size_t(r.entry)];
            if (g.id == 0) {
                setcolour(menupink, r.alpha);
                drawstring("No Equip", 32, r.y, font);
                return;
            }
            const shottables& t = g.tables();
            setcolour(menuwhite, r.alpha);
            drawmenupicture(t.tex[0], 32, wheelpicturey(r.row), t.texw[0], t.texh[0]);
            drawstring(textf("%s (%i)", g.name, clampint(g.gunlevel + 1LL)).c_str(), 48, r.y, font);
        },
        font);

    gun* g = undercursor(gunselect, selindex);
    if (g) {
        const char* desc =
            g->id >= 0 && g->id < int(gundescs.size()) ? gundescs[size_t(g->id)] : nullptr;
        setcolour(menulightyellow);
        drawstring(desc && *desc ? desc : "No Data\\Available", 384, 400, font);
    }

    // The cash that would be left after the changes already made to the copy.
    const long long pending = selectedship && oldship ? upgradechange(*selectedship, *oldship) : 0;
    cashcorner(clampint(p1cash + pending), p2cash, font);

    if (!g || !selectedship) return;
    if (!priceusable(shipprice(selectedship))) {
        setcolour(menured);
        drawstring("Why do you even", 384, 448, font);
        drawstring("NEED a gun now?", 384, 432, font);
        return;
    }
    const long long change = oldgun ? 2 * ((long long)gunprice(oldgun) - gunprice(g)) : 0;
    costreadout(clampint(change), clampint(change + pending + p1cash), p1cash, "($%i)", "=($%i)",
                font);
}
