/*
 * Puts both campaigns back to their starting state once the player confirms. resetcampaigns writes
 * through the references inside each playercampaign, so the shell's own lists and numbers change;
 * the open missions and shop lists are then set for both players together.
 */
#include "shell/screens/corruptsave.h"

#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/core/startmissions.h"
#include "shell/screens/shopstock.h"
#include "world/keyslots.h"

void resetcampaigns(int numlevels, std::vector<ship>& shipvec, std::vector<gun>& gunvec,
                    playercampaign& p1, playercampaign& p2, std::vector<bool>& newmissions) {
    // A negative count would turn into a huge size_t, so it is taken as 0: -1 gives empty mission
    // lists.
    const std::size_t missions = std::size_t(numlevels > 0 ? numlevels : 0);
    for (playercampaign* p : {&p1, &p2}) {
        p->hangar.clear();
        p->cash = 0;
        p->curship = 0;
        p->rates.assign(missions, 0.0f);
    }
    newmissions.assign(missions, true);
    openstartmissions(numlevels, p1.missions, p2.missions);
    defaultships(shipvec, p1.shopships, p2.shopships);
    defaultguns(p1.hangar, p2.hangar, gunvec, p1.shopguns, p2.shopguns);
}

void docorruptsave(int& gamephase, bool* keys, int& selindex, int numlevels,
                   std::vector<ship>& shipvec, std::vector<gun>& gunvec, playercampaign& p1,
                   playercampaign& p2, std::vector<bool>& newmissions) {
    if (!keys[keyp1fire1]) return;
    resetcampaigns(numlevels, shipvec, gunvec, p1, p2, newmissions);
    handover(gamephase, phasetitle, keys, selindex);
}
