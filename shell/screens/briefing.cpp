/*
 * Runs and draws the briefing of the chosen mission. On a confirm, doconfirm either launches the
 * level or deletes it, then hands over to the next phase; drawmconfirm changes none of the state
 * it is given and only paints it.
 */
#include "shell/screens/briefing.h"

#include "base/textf.h"
#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/core/sfxids.h"
#include "shell/core/text.h"
#include "shell/screens/missionmenu.h"
#include "world/keyslots.h"

void doconfirm(int& gamephase, bool* keys, int& selindex, std::vector<ship>& p1hangar,
               std::vector<ship>& p2hangar, int& p1ship, int& p2ship, ship*& p1ptr, ship*& p2ptr,
               std::list<ship>& playership, std::vector<Level*>& levselect, float* lightpos,
               Level*& level, const missionstart& start, std::list<int>& sfx) {
    togglecursor(keys, selindex, sfx);
    if (!keys[keyp1fire1]) return;

    if (selindex == 0 && level) {
        launchmission(*level, p1hangar, p2hangar, p1ship, p2ship, p1ptr, p2ptr, playership,
                      lightpos, start);
        // The flight needs the full level only; the list's headers go.
        freemissionlist(levselect);
        sfx.push_back(sfxconfirm);
        handover(gamephase, phasegameplay, keys, selindex);
    } else {
        // Accept with a null level ends here too, and delete ignores the null. The pointer is the
        // caller's own, so clearing it keeps later frames from using the freed level.
        delete level;
        level = nullptr;
        sfx.push_back(sfxcancel);
        handover(gamephase, phasemissionmenu, keys, selindex);
    }
}

void drawmconfirm(int selindex, int p1cash, int p2cash, const Level* level,
                  const std::vector<float>& rates, const unsigned* font) {
    cashcorner(p1cash, p2cash, font);
    if (level) {
        const std::string title =
            textf("%s - %d%%", level->name, ratepercent(missionrate(rates, level->num)));
        // Starting 8 left of 320 per character, half of a 16-wide glyph, centres the title: 11
        // characters start at 232.
        drawstring(title.c_str(), 320 - 8 * int(title.size()), 432, font);
        drawstring(level->description, 128, 400, font);
    }
    drawtworowchoice({176, 192, 14, menuolive, "Accept Mission", menuwhite, "CANCEL", menupink},
                     selindex, font);
}
