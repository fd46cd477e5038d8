#include "shell/core/launch.h"

#include "platform/gl.h"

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
                   std::list<ship>& playership, float* lightpos, const missionstart& start) {
    p1ptr = launchship(p1hangar, p1ship, 1, playership, start.p1outship);
    p2ptr = launchship(p2hangar, p2ship, 2, playership, start.p2outship);
    for (int i = 0; i < 3; ++i) lightpos[i] = float(level.lightpos[i]);
    glLightfv(GL_LIGHT0, GL_POSITION, lightpos);
    start.numlevelships = level.schedule.empty() ? 1 : int(level.schedule.size());
    start.numlevelkills = 0;
}
