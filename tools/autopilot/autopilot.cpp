#include "tools/autopilot/autopilot.h"

#include "base/textf.h"
#include "shell/briefing.h"
#include "shell/missionframe.h"
#include "shell/phases.h"
#include "tests/support/missionstore.h"
#include "world/keyslots.h"
#include "world/level.h"
#include "world/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// How the pilot sees: how far ahead in time a threat counts, how much room
// it keeps around its hull, where it sits, and how close it calls "there".
constexpr float lookahead = 0.9f;
constexpr float margin = 8;
constexpr float cruisey = 24;
constexpr float deadband = 3;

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

// Something coming down on the ship: where its centre will be and when.
struct threat {
    float cx = 0;   // centre x at the moment it reaches the ship's height
    float half = 0; // half its width
    float t = 1e9f; // seconds until then
};

// When the box (x, y, w, h) moving at (vx, vy) reaches the top of the ship
// within the look-ahead and then overlaps its span widened by the margin,
// the threat it makes; t stays huge otherwise.
threat threatof(const ship& me, float x, float y, float w, float h, float vx, float vy) {
    threat out;
    const float gap = y - (me.y + me.h);
    float t;
    if (gap <= 0) {
        if (y + h < me.y) return out; // below the ship already
        t = 0;
    } else {
        if (vy >= 0) return out;
        t = gap / -vy;
    }
    if (t > lookahead) return out;
    const float cx = centrex(x, w) + vx * t;
    const float mine = centrex(me.x, me.w);
    if (std::fabs(cx - mine) > (w + me.w) / 2 + margin) return out;
    out.cx = cx;
    out.half = w / 2;
    out.t = t;
    return out;
}

} // namespace

void steerpilot(const ship& me, const std::list<ship>& enemies, const std::list<shot>& enemyshots,
                bool* keys) {
    for (int k = keyp1left; k <= keyp1fire2; ++k) keys[k] = false;
    keys[keyp1fire1] = keys[keyp1fire2] = true;

    const float mx = centrex(me.x, me.w), my = me.y + me.h / 2;
    const ship* nearest = nullptr;
    float best = 1e30f;
    threat danger;
    for (const ship& e : enemies) {
        if (!(e.armor > 0) || e.y >= schedulespawny) continue;
        const float dx = centrex(e.x, e.w) - mx, dy = e.y + e.h / 2 - my;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &e;
        }
        const threat t = threatof(me, e.x, e.y, e.w, e.h, e.vx, e.vy);
        if (t.t < danger.t) danger = t;
    }
    for (const shot& s : enemyshots) {
        if (s.hit) continue;
        const threat t = threatof(me, s.x, s.y, s.w, s.h, s.vx, s.vy);
        if (t.t < danger.t) danger = t;
    }

    float target = nearest ? centrex(nearest->x, nearest->w) : 320;
    if (danger.t < 1e9f) {
        // Step to the side of the threat the ship is on, or the other side
        // when a wall is in the way.
        const float clear = danger.half + me.w / 2 + 2 * margin;
        const float lo = me.minx + me.w / 2, hi = me.maxx + me.w / 2;
        const float right = danger.cx + clear, left = danger.cx - clear;
        const bool goright = mx >= danger.cx ? right <= hi : left < lo;
        target = goright ? right : left;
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
    for (campaignstore& c : st.p) {
        c.shopships.assign(cat.ships.size(), false);
        c.shopguns.assign(cat.guns.size(), false);
        c.rates.assign(size_t(nummissions), 0.0f);
        c.missions.assign(size_t(nummissions), false);
    }
    st.musicvolume = 0; // no sound: the tunes are never chosen

    // Launched as the briefing launches the flagship.
    campaignstore& p1 = st.p[0];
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
