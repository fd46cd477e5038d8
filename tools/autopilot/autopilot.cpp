#include "tools/autopilot/autopilot.h"

#include "base/textf.h"
#include "shell/core/launch.h"
#include "shell/core/phases.h"
#include "shell/mission/missionframe.h"
#include "shell/mission/missionstore.h"
#include "world/keyslots.h"
#include "world/level.h"
#include "world/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

// How the pilot sees: how far ahead in time a threat counts, how much room
// it keeps around its hull, where it sits, how close it calls "there", and
// how finely it weighs the positions it could steer to.
constexpr float lookahead = 1.0f;
constexpr float margin = 6;
constexpr float cruisey = 24;
constexpr float deadband = 3;
constexpr float candidatestep = 4;

float centrex(float x, float w) {
    return x + w / 2;
}

// Presses toward `target` on one axis (position p, velocity v, the ship's
// agility a), letting go in time for the automatic brake to stop it there.
void seek(float p, float v, float a, float target, bool* keys, int less, int more) {
    const float d = target - p;
    const float stopping = v * v / (2 * std::max(a, 1.0f));
    if (d > deadband && !(v > 0 && stopping >= d)) keys[more] = true;
    if (d < -deadband && !(v < 0 && stopping >= -d)) keys[less] = true;
}

// Something crossing the ship's height soon: the span of the ship's centre x
// in which it would touch the hull, and the time window in which it passes.
struct threat {
    float lo, hi;
    float from, until;
};

// The threat a box (x, y, w, h) moving at (vx, vy) makes, if it reaches the
// ship's height within the look-ahead.  A box already level with the ship
// counts for as long as it takes to fall past, or half a second when it does
// not fall.
bool threatof(const ship& me, float x, float y, float w, float h, float vx, float vy, threat& out) {
    const float top = me.y + me.h;
    if (y + h < me.y) return false; // below the ship
    if (y > top) {
        if (vy >= 0) return false;
        out.from = (y - top) / -vy;
        out.until = (y + h - me.y) / -vy;
    } else {
        out.from = 0;
        out.until = vy < 0 ? (y + h - me.y) / -vy : 0.5f;
    }
    if (out.from > lookahead) return false;
    const float reach = w / 2 + me.w / 2 + margin;
    const float a = centrex(x, w) + vx * out.from, b = centrex(x, w) + vx * out.until;
    out.lo = std::min(a, b) - reach;
    out.hi = std::max(a, b) + reach;
    return true;
}

// Seconds the ship needs to cover `d` units sideways from a standstill:
// speeding up at its agility, then at its top speed.
float traveltime(const ship& me, float d) {
    const float v = std::max(me.speed, 1.0f), a = std::max(me.agility, 1.0f);
    return d < v * v / (2 * a) ? std::sqrt(2 * d / a) : d / v + v / (2 * a);
}

// How long steering from the ship's centre to `to` keeps the hull in the
// threat's span while the threat passes; 0 when it does not meet it.
float meets(const ship& me, float from, float to, const threat& t) {
    float enter, leave;
    if (from >= t.lo && from <= t.hi) {
        enter = 0;
        leave =
            to >= t.lo && to <= t.hi ? 1e9f : traveltime(me, to > from ? t.hi - from : from - t.lo);
    } else {
        const bool right = to > from;
        const float nearedge = right ? t.lo : t.hi, faredge = right ? t.hi : t.lo;
        const bool reaches = right ? to >= t.lo && from < t.lo : to <= t.hi && from > t.hi;
        if (!reaches) return 0;
        enter = traveltime(me, std::fabs(nearedge - from));
        leave = to >= t.lo && to <= t.hi ? 1e9f : traveltime(me, std::fabs(faredge - from));
    }
    const float overlap = std::min(leave, t.until) - std::max(enter, t.from);
    return overlap >= 0 ? overlap + 0.1f : 0;
}

} // namespace

void steerpilot(const ship& me, const std::list<ship>& enemies, const std::list<shot>& enemyshots,
                bool* keys) {
    for (int k = keyp1left; k <= keyp1fire2; ++k) keys[k] = false;
    keys[keyp1fire1] = keys[keyp1fire2] = true;

    const float mx = centrex(me.x, me.w), my = me.y + me.h / 2;
    const ship* nearest = nullptr;
    float best = 1e30f;
    std::vector<threat> threats;
    threat t;
    for (const ship& e : enemies) {
        if (!(e.armor > 0)) continue; // a wreck rams for nothing
        if (threatof(me, e.x, e.y, e.w, e.h, e.vx, e.vy, t)) threats.push_back(t);
        if (e.y >= schedulespawny) continue;
        const float dx = centrex(e.x, e.w) - mx, dy = e.y + e.h / 2 - my;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &e;
        }
    }
    for (const shot& s : enemyshots)
        if (!s.hit && threatof(me, s.x, s.y, s.w, s.h, s.vx, s.vy, t)) threats.push_back(t);

    // Under the nearest enemy, or the nearest place to it the threats leave
    // free; when none is free, the one that spends least time in their way.
    const float chase = nearest ? centrex(nearest->x, nearest->w) : 320;
    const float lo = me.minx + me.w / 2, hi = me.maxx + me.w / 2;
    float target = mx, cost = 1e30f;
    for (float x = lo; x <= hi; x += candidatestep) {
        float c = std::fabs(x - chase);
        for (const threat& th : threats) c += 10000 * meets(me, mx, x, th);
        if (c < cost) {
            cost = c;
            target = x;
        }
    }
    seek(mx, me.vx, me.agility, target, keys, keyp1left, keyp1right);
    seek(me.y, me.vy, me.agility, cruisey, keys, keyp1down, keyp1up);
}

catalogue loadcatalogue(const std::string& root) {
    catalogue c;
    const fs::path old = fs::current_path();
    fs::current_path(root);
    c.guns.emplace_back(false);
    for (int n = 1;; ++n) {
        std::FILE* f = std::fopen(textf("data/guns/%d/config.txt", n).c_str(), "r");
        if (!f) break;
        c.guns.emplace_back(f, n);
        std::fclose(f);
    }
    for (int n = 0;; ++n) {
        std::FILE* f = std::fopen(textf("data/ships/%d/config.txt", n).c_str(), "r");
        if (!f) break;
        c.ships.emplace_back(f, n, c.guns);
        std::fclose(f);
    }
    fs::current_path(old);
    return c;
}

headlessmissions::headlessmissions(const std::string& r) : root(fs::absolute(r).string()) {
    cat = loadcatalogue(root);
    char pattern[] = "/tmp/autopilot.XXXXXX";
    if (const char* made = mkdtemp(pattern)) scratch = made;
    for (;; ++nummissions) {
        const fs::path config = fs::path(root) / textf("data/levels/%d/config.txt", nummissions);
        if (!fs::exists(config) || scratch.empty()) break;
        const fs::path dir = fs::path(scratch) / textf("data/levels/%d", nummissions);
        fs::create_directories(dir);
        fs::create_symlink(config, dir / "config.txt");
    }
}

headlessmissions::~headlessmissions() {
    std::error_code ignored;
    if (!scratch.empty()) fs::remove_all(scratch, ignored);
}

std::string headlessmissions::name(int n) const {
    const fs::path old = fs::current_path();
    fs::current_path(scratch);
    const Level level(n);
    fs::current_path(old);
    return level.name;
}

int headlessmissions::bounty(int n) const {
    const fs::path old = fs::current_path();
    fs::current_path(scratch);
    const Level level(n, &cat.ships);
    fs::current_path(old);
    return level.bounty;
}

flightoutcome headlessmissions::fly(int n, const ship& flown, unsigned seed, double limit) const {
    flightoutcome out;
    std::srand(seed);
    const fs::path old = fs::current_path();
    // The particle kinds come from the real data (their images are no
    // textures here); the level from the scratch copy without tiles.
    fs::current_path(root);
    auto pool = std::make_unique<ParticleSystem>();
    pool->lastemit.push_back(0);
    fs::current_path(scratch);

    auto store = std::make_unique<missionstore>();
    missionstore& st = *store;
    st.level = new Level(n, &cat.ships);
    fs::current_path(old);
    st.particles = pool.get();
    st.shipvec = cat.ships;
    st.dt = 1.0 / 60;
    st.numlevels = nummissions;
    st.newmissions.assign(size_t(nummissions), false);
    for (playerstore& c : st.p) {
        c.shopships.assign(cat.ships.size(), false);
        c.shopguns.assign(cat.guns.size(), false);
        c.rates.assign(size_t(nummissions), 0.0f);
        c.missions.assign(size_t(nummissions), false);
    }
    st.musicvolume = 0; // no sound: the tunes are never chosen

    // Launched as the briefing launches the flagship.
    playerstore& p1 = st.p[0];
    p1.hangar = {flown};
    p1.hangar[0].player = 1;
    st.playership.push_back(p1.hangar[0]);
    ship& s = st.playership.back();
    s.player = 1;
    s.x = launchx;
    s.y = launchy;
    s.ai = 0;
    s.armor = float(s.maxarmor);
    s.shield = float(s.maxshield);
    p1.outship = s.id;
    p1.ptr = &s;
    st.numlevelships = st.level->schedule.empty() ? 1 : int(st.level->schedule.size());
    st.numlevelkills = 0;
    out.scheduled = st.numlevelships;

    while (st.gamephase == phasegameplay && st.level->leveltime < limit) {
        if (p1.ptr)
            steerpilot(*p1.ptr, st.enemship, st.enemshot, st.keys);
        else
            for (bool& k : st.keys) k = false;
        st.musicvolume = 0;
        mission m = st.state();
        domissionframe(m);
        st.gametime += st.dt;
    }
    out.cleared = st.gamephase == phasemissionclear;
    out.decided = st.gamephase != phasegameplay;
    out.kills = st.numlevelkills;
    out.seconds = st.level->leveltime;
    delete st.level;
    st.level = nullptr;
    return out;
}
