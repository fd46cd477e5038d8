/*
 * Ties phase values to a tune, a logic function and a drawing function, and dispatches on
 * gamephase. The lambdas capture nothing, so they convert to plain function pointers, and they
 * adapt handlers with different parameters by passing the shell's globals. The logic's row is
 * looked up before it runs, so a handler that changes gamephase takes effect at the next lookup. A
 * phase without a row yields null, which the callers here accept.
 */
#include "shell/phasetable.h"

#include "shell/briefing.h"
#include "shell/corruptsave.h"
#include "shell/globals.h"
#include "shell/mainmenu.h"
#include "shell/missionmenu.h"
#include "shell/phases.h"
#include "shell/saveload.h"
#include "shell/screentune.h"
#include "shell/shop.h"
#include "shell/shopcheckout.h"
#include "shell/text.h"
#include "shell/title.h"

namespace {

// What the title's version line shows.
constexpr const char* gameversion = "1.1.62 beta";
constexpr const char* gamedate = "2008.6.10";

// Each player's campaign, as the save files hold it.
playercampaign p1campaign() {
    // Filled by position. The ship, gun and mission lists are all vectors of bool, so two of them
    // swapped would still compile and would mix up the campaign.
    return {p1hangar, p1shopships, p1shopguns, p1missions, p1missionrates, p1cash, p1ship};
}
playercampaign p2campaign() {
    return {p2hangar, p2shopships, p2shopguns, p2missions, p2missionrates, p2cash, p2ship};
}

// Shared by the save and load rows of both players, whose pictures differ only in the state of
// these globals.
void drawslots() {
    drawsave(selindex, fileships, filedescs, shipvec, font);
}

// A load that ends on the corrupt-save screen leaves both hangars empty.
void loadinto(playercampaign player, int playernumber, std::vector<ship>& otherhangar) {
    doload(gamephase, keys, selindex, corrupttext, player, newmissions, fileships, filedescs,
           shipvec, gunvec, playernumber, sfxreqs, source);
    // Tested after the call because doload can change gamephase. It is given only the loading
    // player's campaign, so the other player's hangar has to be emptied here.
    if (gamephase == phasecorruptsave) otherhangar.clear();
}

} // namespace

// The globals inside the lambdas are read when a row runs, not when the table is built, so a row
// sees their current values. Rows may stand in any order, since they are found by their phase
// value.
const std::vector<phaserow> phasetable = {
    {phasetitle, tunetitle,
     [] {
         dotitle(gamephase, keys, selindex, p1shopships, shipselect, fileships, filedescs, shipvec,
                 sfxreqs, source);
     },
     [] { drawtitle(selindex, &screens, font, gametime, gameversion, gamedate); }},

    {phasemainmenu, tunemainmenu,
     [] {
         domainmenu(gamephase, keys, selindex, numlevels, p1missions, levselect, shipvec,
                    p1shopships, shipselect, p1hangar, p2hangar, p2cash, fileships, filedescs,
                    sfxreqs, source);
     },
     [] { drawmainmenu(selindex, p1cash, p2cash, font); }},

    {phasemissionmenu, tunemissions,
     [] { domissionmenu(gamephase, keys, selindex, shipvec, levselect, level, sfxreqs, source); },
     [] { drawmissionmenu(selindex, p1cash, p2cash, levselect, p1missionrates, font); }},

    {phasemconfirm, tunemissions,
     [] {
         doconfirm(gamephase, keys, selindex, p1hangar, p2hangar, p1ship, p2ship, p1ptr, p2ptr,
                   playership, levselect, g_lightpos, level,
                   missionstart{p1outship, p2outship, numlevelships, numlevelkills}, sfxreqs,
                   source);
     },
     [] { drawmconfirm(selindex, p1cash, p2cash, level, p1missionrates, font); }},

    {phaseshop, tuneshop,
     [] { doshop(gamephase, keys, selindex, shipindex, p1hangar, shipselect, sfxreqs, source); },
     [] { drawshop(selindex, p1cash, p2cash, shipselect, shipdescs, font); }},

    {phasecheckout, tuneshop,
     [] {
         docheckout(gamephase, keys, selindex, shipindex, p1cash, p1hangar, p2hangar, p1ship,
                    shipselect, gunvec, p1shopguns, p2shopguns, p1shopships, sfxreqs, source);
     },
     [] { drawcheckout(selindex, p1cash, p2cash, shipselect, shipindex, font); }},

    {phasesavep1, tunesaveload,
     [] {
         // The campaign is put together anew on each frame of the logic, so a change to player 1's
         // globals is seen by the next one.
         dosave(gamephase, keys, selindex, corrupttext, p1campaign(), fileships, filedescs, sfxreqs,
                source);
     },
     drawslots},

    {phaseloadp1, tunesaveload, [] { loadinto(p1campaign(), 1, p2hangar); }, drawslots},

    {phasecorruptsave, tunecorruptsave,
     [] {
         // Both campaigns are handed over, since a load that fails empties the hangars of both
         // players.
         playercampaign p1 = p1campaign(), p2 = p2campaign();
         docorruptsave(gamephase, keys, selindex, numlevels, shipvec, gunvec, p1, p2, newmissions,
                       source);
     },
     [] { drawmessage(corrupttext, 3, font); }},

    {phasesavep2, tunesaveload,
     [] {
         dosave(gamephase, keys, selindex, corrupttext, p2campaign(), fileships, filedescs, sfxreqs,
                source);
     },
     drawslots},

    {phaseloadp2, tunesaveload, [] { loadinto(p2campaign(), 2, p1hangar); }, drawslots},
};

// With the table's rows these cover every value of the phase enum. A phase that gains a row must
// leave this list.
const std::vector<int> unbuiltphases = {
    phasegameplay, phasemissionclear, phasemissionfailed, // mission
    phasehangar,   phaseupgrade,      phasegunup,         // hangar
};

const phaserow* findphase(int phase) {
    // Searched rather than indexed because the phase values have gaps, such as 24 to 30. If two
    // rows shared a phase, the first would win.
    for (const phaserow& row : phasetable)
        if (row.phase == phase) return &row;
    return nullptr;
}

void runphaselogic() {
    const phaserow* row = findphase(gamephase);
    if (!row) return;
    // The tune rule runs before the logic: a handler that stops the music as it leaves, as
    // domissionmenu does, would otherwise have the old screen's tune started again in the same
    // frame.
    if (row->tune) screentune(music, source, row->tune);
    row->logic();
}

void drawphase() {
    // Looked up afresh, so once the logic has changed the phase the next picture is the new
    // screen's.
    if (const phaserow* row = findphase(gamephase)) row->drawing();
}

const char* phasetune(int phase) {
    const phaserow* row = findphase(phase);
    // Null covers both a phase without a row and a row without a tune; a caller that must tell
    // them apart needs findphase.
    return row ? row->tune : nullptr;
}
