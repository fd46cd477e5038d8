/*
 * Runs and draws the list of open missions. The list holds light header levels, and confirming one
 * builds the full level for the briefing from its number. The header list stays alive through that
 * step and is freed when the player cancels.
 */
#include "shell/screens/missionmenu.h"

#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/core/sfxids.h"
#include "shell/core/text.h"
#include "shell/screens/wheellist.h"
#include "world/keyslots.h"
#include "base/numeric.h"

// Truncation keeps 100 for a finished mission: a rate of 0.995 shows as 99.
int ratepercent(float rate) {
    return truncint(rate * 100.0f);
}

float missionrate(const std::vector<float>& rates, int num) {
    return num >= 0 && num < int(rates.size()) ? rates[num] : 0.0f;
}

// The null CANCEL entry needs no test, since deleting a null pointer does nothing.
void freemissionlist(std::vector<Level*>& levselect) {
    while (!levselect.empty()) {
        delete levselect.back();
        levselect.pop_back();
    }
}

void domissionmenu(int& gamephase, bool* keys, int& selindex, std::vector<ship>& shipvec,
                   std::vector<Level*>& levselect, Level*& level, std::list<int>& sfx) {
    movecursor(keys, selindex, sfx);
    wrapcursor(selindex, int(levselect.size()));
    if (!keys[keyp1fire1]) return;

    // The size test comes first so that an empty list is never indexed; it then takes the CANCEL
    // path.
    Level* chosen = levselect.empty() ? nullptr : levselect[selindex];
    if (!chosen) {
        freemissionlist(levselect);
        sfx.push_back(sfxcancel);
        handover(gamephase, phasemainmenu, keys, selindex);
    } else {
        // `level` owns its object, so the previous mission is deleted before the pointer is
        // replaced. The new one is built from the header's own number, because the cursor row
        // differs from it once a closed mission is skipped.
        delete level;
        level = new Level(chosen->num, &shipvec);
        sfx.push_back(sfxselect);
        handover(gamephase, phasemconfirm, keys, selindex);
    }
}

void drawmissionmenu(int selindex, int p1cash, int p2cash, const std::vector<Level*>& levselect,
                     const std::vector<float>& rates, const unsigned* font) {
    wheellist(
        176, selindex, int(levselect.size()), 20, menuolive,
        [&](int e) { return levselect[e] == nullptr; },
        [&](const wheelrow& r) {
            const Level& l = *levselect[r.entry];
            const int percent = ratepercent(missionrate(rates, l.num));
            setcolour(percent == 0     ? menulightblue
                      : percent == 100 ? menulightyellow
                                       : menuwhite,
                      r.alpha);
            drawstring(l.name, 176, r.y, font);
        },
        font);
    cashcorner(p1cash, p2cash, font);
}
