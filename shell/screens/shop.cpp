/*
 * Builds, runs and frees the list of ships on sale. The list owns heap copies of catalogue types
 * and outlives a visit to the checkout, which reads the chosen entry from it by index. It is freed
 * on the way back to the main menu.
 */
#include "shell/screens/shop.h"

#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/core/sfxids.h"
#include "shell/core/text.h"
#include "shell/screens/wheellist.h"
#include "world/keyslots.h"

// Entries are appended, so the list must be empty beforehand. With only types 0 and 2 on sale,
// entry 1 is type 2, so a list position must not be used as a type id. The returned count leaves
// CANCEL out, which lets a caller see 0 when nothing is on sale.
int buildshoplist(const std::vector<ship>& shipvec, const std::vector<bool>& shopships,
                  std::vector<ship*>& shipselect, bool withcancel) {
    int ships = 0;
    for (size_t i = 0; i < shipvec.size() && i < shopships.size(); ++i) {
        if (!shopships[i]) continue;
        shipselect.push_back(new ship(shipvec[i]));
        ++ships;
    }
    if (withcancel) shipselect.push_back(nullptr);
    return ships;
}

void freeshoplist(std::vector<ship*>& shipselect) {
    while (!shipselect.empty()) {
        delete shipselect.back();
        shipselect.pop_back();
    }
}

void doshop(int& gamephase, bool* keys, int& selindex, int& shipindex, std::vector<ship>& p1hangar,
            std::vector<ship*>& shipselect, std::list<int>& sfx) {
    movecursor(keys, selindex, sfx);
    wrapcursor(selindex, int(shipselect.size()));
    if (!keys[keyp1fire1]) return;

    // False for an empty list as well, so that case passes both branches below and ends in the one
    // that stays.
    const bool oncancel = !shipselect.empty() && !shipselect[selindex];
    if (!shipselect.empty() && !oncancel) {
        // The checkout uses the cursor for its own two rows, so the pick has to travel in
        // `shipindex`. The list is not freed here because that index refers to it.
        shipindex = selindex;
        sfx.push_back(sfxselect);
        handover(gamephase, phasecheckout, keys, selindex);
    } else if (oncancel && !p1hangar.empty()) {
        freeshoplist(shipselect);
        sfx.push_back(sfxcancel);
        handover(gamephase, phasemainmenu, keys, selindex);
    } else {
        // A new campaign's shop cannot be left before its first purchase.
        stayafterconfirm(keys, selindex);
    }
}

void drawshop(int selindex, int p1cash, int p2cash, const std::vector<ship*>& shipselect,
              const std::vector<char*>& shipdescs, const unsigned* font) {
    const int count = int(shipselect.size());
    wheellist(
        32, selindex, count, 16, menublue, [&](int e) { return shipselect[e] == nullptr; },
        [&](const wheelrow& r) {
            const ship& s = *shipselect[r.entry];
            setcolour(menuwhite, r.alpha);
            drawmenupicture(s.tex[0], 32, wheelpicturey(r.row), s.texw, s.texh);
            drawstring(s.name, 64, r.y, font);
        },
        font);

    if (selindex >= 0 && selindex < count && shipselect[selindex]) {
        // Descriptions run by type id, not by list position; an id outside them gets the fallback
        // text, as does an empty description.
        const int id = shipselect[selindex]->id;
        const char* desc = id >= 0 && id < int(shipdescs.size()) ? shipdescs[id] : nullptr;
        setcolour(menulightyellow);
        drawstring(desc && *desc ? desc : "No Data Available", 320, 432, font);
    }
    cashcorner(p1cash, p2cash, font);
}
