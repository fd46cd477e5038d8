/*
 * Runs and draws the hub menu. A confirm on a row first prepares the list that the next screen
 * works on, then hands the phase over, so that screen never opens on an unprepared list. The
 * mission and shop lists are appended to without being cleared, so both must arrive empty.
 */
#include "shell/screens/mainmenu.h"

#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/core/sfxids.h"
#include "shell/core/text.h"
#include "shell/saves/saveslots.h"
#include "shell/screens/hangar.h"
#include "shell/screens/shop.h"
#include "world/keyslots.h"

// The order must follow the row enum, because drawmainmenu indexes the labels by row number. A row
// added to the enum without a label here would leave a null pointer to draw.
const char* const mainlabels[mainentries] = {"Missions", "Hangar",  "Shop",    "Save P1",
                                             "Load P1",  "Save P2", "Load P2", "P2 Off"};

namespace {

// Rows go downwards while y grows upwards: row 0 lies at 352 and row 7 at 352 - 224 = 128.
int rowy(int row) {
    return 352 - 32 * row;
}

// Position in the list is not the mission number, as closed missions are skipped: open flags
// {true, false, true} give levels 0 and 2, then null. The levels are on the heap and belong to the
// list until freemissionlist deletes them.
void listmissions(int numlevels, const std::vector<bool>& p1missions,
                  std::vector<Level*>& levselect) {
    for (int i = 0; i < numlevels && i < int(p1missions.size()); ++i)
        if (p1missions[i]) levselect.push_back(new Level(i));
    levselect.push_back(nullptr);
}

} // namespace

void domainmenu(int& gamephase, bool* keys, int& selindex, int numlevels,
                const std::vector<bool>& p1missions, std::vector<Level*>& levselect,
                const std::vector<ship>& shipvec, const std::vector<bool>& p1shopships,
                std::vector<ship*>& shipselect, std::vector<ship>& p1hangar,
                std::vector<ship>& p2hangar, int& p2cash, std::vector<int>& fileships,
                std::vector<char*>& filedescs, std::list<int>& sfx) {
    // Opens a save or load list: the slots scanned, then the list's screen.
    const auto openslots = [&](int next, bool savelist, const std::vector<ship>& hangar) {
        listsaves(savelist, hangar, fileships, filedescs);
        sfx.push_back(sfxselect);
        handover(gamephase, next, keys, selindex);
    };
    movecursor(keys, selindex, sfx);
    wrapcursor(selindex, mainentries);
    if (!keys[keyp1fire1]) return;
    // "P2 Off" and a refused "Save P2" stay on this menu without a handover, so a flag left set
    // would make them act again in the next frame.
    keys[keyp1fire1] = false;

    switch (selindex) {
    case mainmissions:
        listmissions(numlevels, p1missions, levselect);
        sfx.push_back(sfxselect);
        handover(gamephase, phasemissionmenu, keys, selindex);
        break;
    case mainhangar:
        openhangar(p1hangar);
        sfx.push_back(sfxselect);
        handover(gamephase, phasehangar, keys, selindex);
        break;
    case mainshop:
        buildshoplist(shipvec, p1shopships, shipselect, true);
        sfx.push_back(sfxselect);
        handover(gamephase, phaseshop, keys, selindex);
        break;
    case mainsavep1:
        openslots(phasesavep1, true, p1hangar);
        break;
    case mainloadp1:
        openslots(phaseloadp1, false, p1hangar);
        break;
    case mainsavep2:
        // An empty hangar is what marks player 2 as absent, which is also why "P2 Off" clears it.
        // Loading has no such test, so a save can bring player 2 in.
        if (p2hangar.empty())
            sfx.push_back(sfxrefuse);
        else
            openslots(phasesavep2, true, p2hangar);
        break;
    case mainloadp2:
        openslots(phaseloadp2, false, p2hangar);
        break;
    case mainp2off:
        p2hangar.clear();
        p2cash = 0;
        sfx.push_back(sfxselect);
        break;
    default:
        break;
    }
}

void drawmainmenu(int selindex, int p1cash, int p2cash, const unsigned* font) {
    cashcorner(p1cash, p2cash, font);
    setcolour(menuolive);
    // The bar goes first so that the label is drawn over it; its eight blanks match the longest
    // label, "Missions".
    drawhilight("        ", 176, rowy(selindex), font);
    setcolour(menuwhite);
    for (int row = 0; row < mainentries; ++row) drawstring(mainlabels[row], 176, rowy(row), font);
}
