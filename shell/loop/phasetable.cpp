/*
 * Maps the current phase to its logic, drawing and tune. idle enters through runphaselogic, which
 * finds the row of gamephase, keeps its tune, runs its logic and then compares the old phase with
 * the one the logic left; display enters through drawphase, which looks gamephase up again. The
 * rows hold little code themselves: they pass the shell's globals to the functions of the screens
 * and missions, and a change of gamephase is what moves the game to another screen.
 */
#include "shell/loop/phasetable.h"

#include "shell/core/globals.h"
#include "shell/core/phases.h"
#include "shell/core/screentune.h"
#include "shell/core/text.h"
#include "shell/mission/gameplaydraw.h"
#include "shell/mission/mission.h"
#include "shell/mission/missionend.h"
#include "shell/mission/missionframe.h"
#include "shell/screens/briefing.h"
#include "shell/screens/corruptsave.h"
#include "shell/screens/gunchoice.h"
#include "shell/screens/hangar.h"
#include "shell/screens/mainmenu.h"
#include "shell/screens/missionmenu.h"
#include "shell/screens/saveload.h"
#include "shell/screens/shop.h"
#include "shell/screens/shopcheckout.h"
#include "shell/screens/title.h"
#include "shell/screens/upgrade.h"
#include "shell/screens/upgraderules.h"

#include <cstring>

namespace {

// What the title's version line shows.
constexpr const char* gameversion = "1.1.62 beta";
constexpr const char* gamedate = "2008.6.10";

void flymissionframe() {
    // The mission is put together anew each frame and dropped afterwards, so whatever must last
    // has to live outside m.
    mission m = currentmission();
    domissionframe(m);
}

void endmissionframe() {
    mission m = currentmission();
    doendofmission(m);
}

// The three phases of a mission share one picture; only its texts differ.
void drawmission() {
    drawgameplay(p1cash, p2cash, playership, enemship, playershot, enemshot, p1ptr, p2ptr,
                 particles, level, paused, mouseplayer, transtime, cubemap, g_lightpos, GFX_LEVEL,
                 font);
}

// Each player's campaign, as the save files hold it.
playercampaign p1campaign() {
    return {p1hangar, p1shopships, p1shopguns, p1missions, p1missionrates, p1cash, p1ship};
}
// Initialised by position, so the order of the globals has to match that of p1campaign.
playercampaign p2campaign() {
    return {p2hangar, p2shopships, p2shopguns, p2missions, p2missionrates, p2cash, p2ship};
}

void drawslots() {
    // The four save and load rows share this picture; their phases differ in logic only.
    drawsave(selindex, fileships, filedescs, shipvec, font);
}

// A load that ends on the corrupt-save screen leaves both hangars empty.
void loadinto(playercampaign player, int playernumber, std::vector<ship>& otherhangar) {
    doload(gamephase, keys, selindex, corrupttext, player, newmissions, fileships, filedescs,
           shipvec, gunvec, playernumber, sfxreqs);
    // gamephase is read after doload, which may have changed it. Loading for player 1 passes
    // p2hangar here, and the other way round.
    if (gamephase == phasecorruptsave) otherhangar.clear();
}

} // namespace

// The lambdas capture nothing, as only such lambdas convert to the plain function pointers of
// phaserow; they reach the game's state through globals. A phase missing here neither runs nor
// draws.
const std::vector<phaserow> phasetable = {
    {phasetitle, tunetitle,
     [] {
         dotitle(gamephase, keys, selindex, p1shopships, shipselect, fileships, filedescs, shipvec,
                 sfxreqs);
     },
     [] { drawtitle(selindex, &screens, font, gametime, gameversion, gamedate); }},

    {phasemainmenu, tunemainmenu,
     [] {
         domainmenu(gamephase, keys, selindex, numlevels, p1missions, levselect, shipvec,
                    p1shopships, shipselect, p1hangar, p2hangar, p2cash, fileships, filedescs,
                    sfxreqs);
     },
     [] { drawmainmenu(selindex, p1cash, p2cash, font); }},

    {phasemissionmenu, tunemissions,
     [] { domissionmenu(gamephase, keys, selindex, shipvec, levselect, level, sfxreqs); },
     [] { drawmissionmenu(selindex, p1cash, p2cash, levselect, p1missionrates, font); }},

    {phasemconfirm, tunemissions,
     [] {
         doconfirm(gamephase, keys, selindex, p1hangar, p2hangar, p1ship, p2ship, p1ptr, p2ptr,
                   playership, levselect, g_lightpos, level,
                   missionstart{p1outship, p2outship, numlevelships, numlevelkills}, sfxreqs);
     },
     [] { drawmconfirm(selindex, p1cash, p2cash, level, p1missionrates, font); }},

    // A mission chooses its own music: the level's tune, the boss tune, the jingles.
    {phasegameplay, nullptr, flymissionframe, drawmission},
    {phasemissionclear, nullptr, endmissionframe, drawmission},
    {phasemissionfailed, nullptr, endmissionframe, drawmission},

    {phasehangar, tunehangar,
     [] {
         dohangar(gamephase, keys, selindex, p1hangar, selectedship, oldship, shipindex, sfxreqs);
     },
     [] { drawhangar(selindex, p1cash, p2cash, p1hangar, p1ship, font); }},

    // The upgrade screen runs on the working copy the hangar made; its stock
    // ship is looked up afresh each frame, as the copy's type decides it.
    {phaseupgrade, tunehangar,
     [] {
         // The call below dereferences selectedship for stockship, so null has to be turned away
         // first.
         if (!selectedship) return;
         doupgrade(gamephase, keys, selindex, p1hangar, gunselect, selectedship, oldship,
                   stockship(shipvec, *selectedship), shipindex,
                   upgradeaccount{p1cash, p1ship, oldgun, gunvec, p1shopguns}, sfxreqs);
     },
     [] {
         if (!selectedship) return;
         drawupgrade(selindex, p1cash, p2cash, selectedship, oldship,
                     stockship(shipvec, *selectedship), shipindex, font);
     }},

    {phasegunup, tunehangar,
     [] { dogunup(gamephase, keys, selindex, gunselect, selectedship, oldgun, sfxreqs); },
     [] {
         drawgunup(selindex, p1cash, p2cash, gunselect, gundescs, oldgun, selectedship, oldship,
                   font);
     }},

    {phaseshop, tuneshop,
     [] { doshop(gamephase, keys, selindex, shipindex, p1hangar, shipselect, sfxreqs); },
     [] { drawshop(selindex, p1cash, p2cash, shipselect, shipdescs, font); }},

    {phasecheckout, tuneshop,
     [] {
         docheckout(gamephase, keys, selindex, shipindex, p1cash, p1hangar, p2hangar, p1ship,
                    shipselect, gunvec, p1shopguns, p2shopguns, p1shopships, sfxreqs);
     },
     [] { drawcheckout(selindex, p1cash, p2cash, shipselect, shipindex, font); }},

    {phasesavep1, tunesaveload,
     [] {
         dosave(gamephase, keys, selindex, corrupttext, p1campaign(), fileships, filedescs,
                sfxreqs);
     },
     drawslots},

    {phaseloadp1, tunesaveload, [] { loadinto(p1campaign(), 1, p2hangar); }, drawslots},

    {phasecorruptsave, tunecorruptsave,
     [] {
         playercampaign p1 = p1campaign(), p2 = p2campaign();
         docorruptsave(gamephase, keys, selindex, numlevels, shipvec, gunvec, p1, p2, newmissions);
     },
     [] { drawmessage(corrupttext, 3, font); }},

    {phasesavep2, tunesaveload,
     [] {
         dosave(gamephase, keys, selindex, corrupttext, p2campaign(), fileships, filedescs,
                sfxreqs);
     },
     drawslots},

    {phaseloadp2, tunesaveload, [] { loadinto(p2campaign(), 2, p1hangar); }, drawslots},
};

const phaserow* findphase(int phase) {
    for (const phaserow& row : phasetable)
        if (row.phase == phase) return &row;
    return nullptr;
}

void runphaserow(const phaserow& row) {
    if (row.tune) screentune(music, source, row.tune);
    row.logic();
    // row.phase still names the phase that ran, while the logic may have changed gamephase. Going
    // from phasehangar to phaseupgrade keeps the music, as both have tunehangar; going from
    // phasemconfirm to phasegameplay sets tunemissions against null and stops it.
    handovertune(row.phase, gamephase, source);
}

void runphaselogic() {
    // The row is looked up once, so a phase set by its logic first runs in the next frame.
    if (const phaserow* row = findphase(gamephase)) runphaserow(*row);
}

void drawphase() {
    // Reads gamephase afresh: after a hand-over the new phase can be drawn before its own logic
    // has run once, so the old phase's logic must leave behind what the new picture needs.
    if (const phaserow* row = findphase(gamephase)) row->drawing();
}

const char* phasetune(int phase) {
    const phaserow* row = findphase(phase);
    return row ? row->tune : nullptr;
}

bool sharetune(int a, int b) {
    const char* ta = phasetune(a);
    const char* tb = phasetune(b);
    // Equal pointers cover two nulls as well as one shared constant. strcmp then matches equal
    // text at different addresses, and runs only when neither is null, so a tune against none
    // counts as different.
    return ta == tb || (ta && tb && std::strcmp(ta, tb) == 0);
}

void handovertune(int from, int to, unsigned source) {
    // In a frame that keeps its phase, from equals to, which counts as sharing, so the music plays
    // on.
    if (!sharetune(from, to)) stopmusic(source);
}
