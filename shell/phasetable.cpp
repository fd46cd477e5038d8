#include "shell/phasetable.h"

#include "shell/briefing.h"
#include "shell/globals.h"
#include "shell/mainmenu.h"
#include "shell/missionmenu.h"
#include "shell/phases.h"
#include "shell/shop.h"
#include "shell/shopcheckout.h"
#include "shell/title.h"

namespace {

// What the title's version line shows.
constexpr const char* gameversion = "1.1.62 beta";
constexpr const char* gamedate = "2008.6.10";

} // namespace

void runphaselogic() {
    switch (gamephase) {
    case phasetitle:
        dotitle(gamephase, keys, selindex, p1shopships, shipselect, fileships, filedescs, shipvec,
                sfxreqs, music, source);
        break;
    case phasemainmenu:
        domainmenu(gamephase, keys, selindex, numlevels, p1missions, levselect, shipvec,
                   p1shopships, shipselect, p2hangar, p2cash, sfxreqs, music, source);
        break;
    case phasemissionmenu:
        domissionmenu(gamephase, keys, selindex, shipvec, levselect, level, sfxreqs, music, source);
        break;
    case phasemconfirm:
        doconfirm(gamephase, keys, selindex, p1hangar, p2hangar, p1ship, p2ship, p1ptr, p2ptr,
                  playership, levselect, g_lightpos, level,
                  missionstart{p1outship, p2outship, numlevelships, numlevelkills}, sfxreqs, music,
                  source);
        break;
    case phaseshop:
        doshop(gamephase, keys, selindex, shipindex, p1hangar, shipselect, sfxreqs, music, source);
        break;
    case phasecheckout:
        docheckout(gamephase, keys, selindex, shipindex, p1cash, p1hangar, p2hangar, p1ship,
                   shipselect, gunvec, p1shopguns, p2shopguns, p1shopships, sfxreqs, music, source);
        break;
    default:
        break;
    }
}

void drawphase() {
    switch (gamephase) {
    case phasetitle:
        drawtitle(selindex, &screens, font, gametime, gameversion, gamedate);
        break;
    case phasemainmenu:
        drawmainmenu(selindex, p1cash, p2cash, font);
        break;
    case phasemissionmenu:
        drawmissionmenu(selindex, p1cash, p2cash, levselect, p1missionrates, font);
        break;
    case phasemconfirm:
        drawmconfirm(selindex, p1cash, p2cash, level, p1missionrates, font);
        break;
    case phaseshop:
        drawshop(selindex, p1cash, p2cash, shipselect, shipdescs, font);
        break;
    case phasecheckout:
        drawcheckout(selindex, p1cash, p2cash, shipselect, shipindex, font);
        break;
    default:
        break;
    }
}
