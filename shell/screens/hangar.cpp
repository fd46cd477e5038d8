#include "shell/screens/hangar.h"

#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/core/sfxids.h"
#include "shell/core/text.h"
#include "shell/screens/wheellist.h"
#include "world/keyslots.h"

void openhangar(std::vector<ship>& p1hangar) {
    p1hangar.emplace_back();
    p1hangar.back().id = -1;
}

bool hangarcancel(const std::vector<ship>& p1hangar, std::size_t entry) {
    // Its id alone does not tell it: a save file can bring back a ship of
    // type -1, which is an unknown type like any other.
    return entry + 1 == p1hangar.size() && p1hangar[entry].id == -1;
}

void dohangar(int& gamephase, bool* keys, int& selindex, std::vector<ship>& p1hangar,
              ship*& selectedship, ship*& oldship, int& shipindex, std::list<int>& sfx) {
    movecursor(keys, selindex, sfx);
    wrapcursor(selindex, int(p1hangar.size()));
    if (!keys[keyp1fire1]) return;

    if (p1hangar.empty()) {
        stayafterconfirm(keys, selindex);
    } else if (hangarcancel(p1hangar, size_t(selindex))) {
        p1hangar.pop_back();
        sfx.push_back(sfxcancel);
        handover(gamephase, phasemainmenu, keys, selindex);
    } else {
        ship& chosen = p1hangar[size_t(selindex)];
        // A copy left over would otherwise be lost with its pointer.
        delete selectedship;
        selectedship = new ship(chosen);
        oldship = &chosen;
        shipindex = selindex;
        sfx.push_back(sfxselect);
        handover(gamephase, phaseupgrade, keys, selindex);
    }
}

void drawhangar(int selindex, int p1cash, int p2cash, const std::vector<ship>& p1hangar, int p1ship,
                const unsigned* font) {
    wheellist(
        176, selindex, int(p1hangar.size()), 20, menuolive,
        [&](int e) { return hangarcancel(p1hangar, size_t(e)); },
        [&](const wheelrow& r) {
            const ship& s = p1hangar[size_t(r.entry)];
            setcolour(menuwhite, r.alpha);
            drawmenupicture(s.tex[0], 176, wheelpicturey(r.row), s.texw, s.texh);
            // The names do not fade: the whole hangar stays readable.
            setcolour(r.entry == p1ship ? menulightyellow : menuwhite);
            drawstring(s.name, 208, r.y, font);
        },
        font);
    cashcorner(p1cash, p2cash, font);
}
