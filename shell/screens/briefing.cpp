#include "shell/screens/briefing.h"

#include "base/textf.h"
#include "platform/gl.h"
#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/core/sfxids.h"
#include "shell/core/text.h"
#include "shell/screens/missionmenu.h"
#include "world/keyslots.h"

namespace {

// Copies the hangar ship at `index` into play for `player` and returns it in
// the list; null when the hangar is empty.
ship* launchship(std::vector<ship>& hangar, int& index, int player, std::list<ship>& playership,
                 int& outship) {
    if (hangar.empty()) return nullptr;
    const int i = index >= 0 && index < int(hangar.size()) ? index : 0;
    playership.push_back(hangar[i]);
    // The flagship stays home and flies as a copy; any other ship is in play
    // only, until it comes back at the end of the mission.
    if (i != 0) hangar.erase(hangar.begin() + i);
    index = 0;
    ship& s = playership.back();
    placeatstart(s, player);
    s.ai = 0;
    s.armor = float(s.maxarmor);
    s.shield = float(s.maxshield);
    outship = s.id;
    return &s;
}

} // namespace

void placeatstart(ship& s, int player) {
    s.player = player;
    s.x = launchx;
    s.y = launchy;
    s.vx = s.vy = 0;
    s.ax = s.ay = 0;
}

void launchmission(const Level& level, std::vector<ship>& p1hangar, std::vector<ship>& p2hangar,
                   int& p1ship, int& p2ship, ship*& p1ptr, ship*& p2ptr,
                   std::list<ship>& playership, std::vector<Level*>& levselect, float* lightpos,
                   const missionstart& start) {
    p1ptr = launchship(p1hangar, p1ship, 1, playership, start.p1outship);
    p2ptr = launchship(p2hangar, p2ship, 2, playership, start.p2outship);
    freemissionlist(levselect);
    for (int i = 0; i < 3; ++i) lightpos[i] = float(level.lightpos[i]);
    glLightfv(GL_LIGHT0, GL_POSITION, lightpos);
    start.numlevelships = level.schedule.empty() ? 1 : int(level.schedule.size());
    start.numlevelkills = 0;
}

void doconfirm(int& gamephase, bool* keys, int& selindex, std::vector<ship>& p1hangar,
               std::vector<ship>& p2hangar, int& p1ship, int& p2ship, ship*& p1ptr, ship*& p2ptr,
               std::list<ship>& playership, std::vector<Level*>& levselect, float* lightpos,
               Level*& level, const missionstart& start, std::list<int>& sfx) {
    togglecursor(keys, selindex, sfx);
    if (!keys[keyp1fire1]) return;

    if (selindex == 0 && level) {
        launchmission(*level, p1hangar, p2hangar, p1ship, p2ship, p1ptr, p2ptr, playership,
                      levselect, lightpos, start);
        sfx.push_back(sfxconfirm);
        handover(gamephase, phasegameplay, keys, selindex);
    } else {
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
        drawstring(title.c_str(), 320 - 8 * int(title.size()), 432, font);
        drawstring(level->description, 128, 400, font);
    }
    drawtworowchoice({176, 192, 14, menuolive, "Accept Mission", menuwhite, "CANCEL", menupink},
                     selindex, font);
}
