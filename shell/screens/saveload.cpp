#include "shell/screens/saveload.h"

#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/core/sfxids.h"
#include "shell/core/text.h"
#include "shell/screens/wheellist.h"
#include "shell/saves/saveslots.h"
#include "world/keyslots.h"

#include <algorithm>

namespace {

// Moves the cursor round the list; true when the confirm key asks to act on
// the entry under it.
bool listframe(bool* keys, int& selindex, const std::vector<int>& fileships, std::list<int>& sfx) {
    movecursor(keys, selindex, sfx);
    wrapcursor(selindex, int(fileships.size()));
    return keys[keyp1fire1];
}

bool oncancel(int selindex, const std::vector<char*>& filedescs) {
    return selindex < 0 || selindex >= int(filedescs.size()) || !filedescs[selindex];
}

} // namespace

void dosave(int& gamephase, bool* keys, int& selindex, const char* key,
            const playercampaign& player, std::vector<int>& fileships,
            std::vector<char*>& filedescs, std::list<int>& sfx) {
    if (!listframe(keys, selindex, fileships, sfx)) return;
    if (oncancel(selindex, filedescs)) {
        sfx.push_back(sfxcancel);
    } else {
        // A save that did not reach its slot says so in sound as well as on
        // the console.
        sfx.push_back(saveslot(selindex, key, player) ? sfxconfirm : sfxrefuse);
    }
    freesavelist(fileships, filedescs);
    handover(gamephase, phasemainmenu, keys, selindex);
}

void doload(int& gamephase, bool* keys, int& selindex, const char* key, playercampaign& player,
            std::vector<bool>& newmissions, std::vector<int>& fileships,
            std::vector<char*>& filedescs, const std::vector<ship>& shipvec,
            const std::vector<gun>& gunvec, int playernumber, std::list<int>& sfx) {
    if (!listframe(keys, selindex, fileships, sfx)) return;
    bool corrupt = false;
    if (oncancel(selindex, filedescs)) {
        sfx.push_back(sfxcancel);
    } else {
        switch (loadslot(selindex, key, shipvec, gunvec, player, newmissions)) {
        case slotloaded:
            sfx.push_back(sfxconfirm);
            break;
        case slotdamaged:
            player.hangar.clear();
            corrupt = true;
            sfx.push_back(sfxconfirm);
            break;
        case slotgone:
            // The file went after the list was made: the campaign in memory
            // stays, and the player is sent back to where the list came from.
            sfx.push_back(sfxrefuse);
            break;
        }
    }
    freesavelist(fileships, filedescs);
    const int next = corrupt                                      ? phasecorruptsave
                     : playernumber == 1 && player.hangar.empty() ? phasetitle
                                                                  : phasemainmenu;
    handover(gamephase, next, keys, selindex);
}

void drawsave(int selindex, const std::vector<int>& fileships, const std::vector<char*>& filedescs,
              const std::vector<ship>& shipvec, const unsigned* font) {
    const int count = int(std::min(fileships.size(), filedescs.size()));
    wheellist(
        176, selindex, count, 23, menublue, [&](int e) { return filedescs[e] == nullptr; },
        [&](const wheelrow& r) {
            const int centre = wheelpicturey(r.row);
            setcolour(menuwhite, r.alpha);
            if (!shipvec.empty()) {
                const int id = fileships[r.entry];
                const ship& type = shipvec[id >= 0 && id < int(shipvec.size()) ? id : 0];
                drawmenupicture(type.tex[0], 176, centre, type.texw, type.texh);
            }
            // A slot's two lines sit 8 units above and below the row's text line.
            drawstring(filedescs[r.entry], 208, centre, font);
        },
        font);
}
