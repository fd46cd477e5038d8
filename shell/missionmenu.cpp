/*
 * Runs and draws the mission list, a vector of owned Level pointers in which a null entry is the
 * way back to the main menu. The cursor is moved and wrapped before fire is looked at, because the
 * selection then indexes the list. Choosing a mission builds a separate Level from the entry's
 * number and keeps the list; going back frees it.
 */
#include "shell/missionmenu.h"

#include "platform/gl.h"
#include "shell/menucursor.h"
#include "shell/phases.h"
#include "shell/screentune.h"
#include "shell/sfxids.h"
#include "shell/text.h"
#include "shell/wheellist.h"
#include "world/keyslots.h"
#include "base/numeric.h"

int ratepercent(float rate) {
    // Truncated, not rounded: 0.999 gives 99, so a nearly full clear does not show as 100.
    return truncint(rate * 100.0f);
}

float missionrate(const std::vector<float>& rates, int num) {
    return num >= 0 && num < int(rates.size()) ? rates[num] : 0.0f;
}

void freemissionlist(std::vector<Level*>& levselect) {
    while (!levselect.empty()) {
        delete levselect.back();
        levselect.pop_back();
    }
}

void domissionmenu(int& gamephase, bool* keys, int& selindex, std::vector<ship>& shipvec,
                   std::vector<Level*>& levselect, Level*& level, std::list<int>& sfx,
                   chiptune*& music, unsigned source) {
    screentune(music, source, tunemissions);
    movecursor(keys, selindex, sfx);
    wrapcursor(selindex, int(levselect.size()));
    if (!keys[keyp1fire1]) return;

    // An empty list counts as the way back, which also keeps the index from reading past its end.
    Level* chosen = levselect.empty() ? nullptr : levselect[selindex];
    if (!chosen) {
        freemissionlist(levselect);
        gamephase = phasemainmenu;
        sfx.push_back(sfxcancel);
        stopmusic(source);
    } else {
        // The chosen entry must be a different object from level, since its number is read after
        // this delete.
        delete level;
        level = new Level(chosen->num, &shipvec);
        sfx.push_back(sfxselect);
        gamephase = phasemconfirm;
    }
    // Uses up the press, so the next phase does not take it as its own.
    keys[keyp1fire1] = false;
    selindex = 0;
}

void drawmissionmenu(int selindex, int p1cash, int p2cash, const std::vector<Level*>& levselect,
                     const std::vector<float>& rates, const unsigned* font) {
    static const float olive[4] = {0.5f, 0.5f, 0, 1};
    wheellist(
        176, selindex, int(levselect.size()), 20, olive,
        [&](int e) { return levselect[e] == nullptr; },
        [&](const wheelrow& r) {
            // Relies on wheellist drawing the entries marked null above by itself, since the
            // pointer is dereferenced here.
            const Level& l = *levselect[r.entry];
            const int percent = ratepercent(missionrate(rates, l.num));
            if (percent == 0)
                glColor4f(0.5f, 0.5f, 1, r.alpha);
            else if (percent == 100)
                glColor4f(1, 1, 0.5f, r.alpha);
            else
                glColor4f(1, 1, 1, r.alpha);
            drawstring(l.name, 176, r.y, font);
        },
        font);
    cashcorner(p1cash, p2cash, font);
}
