// Fuzzing the save reader with libFuzzer: any bytes at all are read, with the
// game's own key, into a campaign under three catalogue sizes (the game's
// content, a smaller and a larger one).  Every input must either be turned
// away with nothing of the campaign changed, or load a campaign that keeps
// every invariant and that, saved again and loaded again, stays the same.
// The sanitizers catch any read out of bounds, overflow or huge allocation.

#include "fuzzfiles.h"
#include "shell/core/globals.h"
#include "shell/saves/savefile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct shape {
    int ships, guns, missions;
};
// The game's content has 20 of each.
constexpr shape shapes[] = {{20, 20, 20}, {3, 4, 2}, {27, 31, 40}};

struct catalogue {
    std::vector<ship> ships;
    std::vector<gun> guns;
};

catalogue makecatalogue(const shape& s) {
    catalogue c;
    c.guns.push_back(gun(false));
    for (int id = 1; id < s.guns; ++id) {
        gun g(true);
        g.id = id;
        std::snprintf(g.name, sizeof g.name, "Gun%d", id);
        c.guns.push_back(g);
    }
    for (int id = 0; id < s.ships; ++id) {
        ship t;
        t.id = id;
        t.w = float(16 + id);
        t.h = float(12 + 2 * id);
        t.mods = id;
        t.texw = 16 + id;
        std::snprintf(t.name, sizeof t.name, "Ship%d", id);
        c.ships.push_back(ship(t));
    }
    return c;
}

// A campaign under way, as a load finds it.
struct store {
    std::vector<ship> hangar;
    std::vector<bool> shopships, shopguns, missions, newmissions;
    std::vector<float> rates;
    int cash = 321;
    int curship = 1;

    store(const catalogue& c, const shape& s) {
        hangar = {c.ships[0], c.ships[s.ships - 1]};
        shopships.assign(std::size_t(s.ships), true);
        shopguns.assign(std::size_t(s.guns), true);
        missions.assign(std::size_t(s.missions), true);
        newmissions.assign(std::size_t(s.missions), false);
        rates.assign(std::size_t(s.missions), 0.5f);
    }
    playercampaign view() { return {hangar, shopships, shopguns, missions, rates, cash, curship}; }
    // Everything a load may change.
    std::string state() {
        std::string s = encodesave(corrupttext, view());
        for (float r : rates) s.append(reinterpret_cast<const char*>(&r), sizeof r);
        for (bool b : newmissions) s.push_back(b ? 'y' : 'n');
        return s;
    }
    const char* load(const std::string& bytes, const catalogue& c) {
        playercampaign v = view();
        return decodesave(bytes, corrupttext, c.ships, c.guns, v, newmissions);
    }
};

void checkloaded(store& got, const shape& s, std::size_t filesize) {
    require(got.shopships.size() == std::size_t(s.ships), "the shop-ship list changed length");
    require(got.shopguns.size() == std::size_t(s.guns), "the shop-gun list changed length");
    require(got.missions.size() == std::size_t(s.missions), "the mission list changed length");
    require(got.rates.size() == std::size_t(s.missions), "the rate list changed length");
    require(got.newmissions.size() == std::size_t(s.missions), "newmissions changed length");
    require(got.hangar.size() <= filesize / shiprecordbytes, "more ships than the file holds");
    require(got.curship == 0 || (got.curship > 0 && got.curship < int(got.hangar.size())),
            "the flown ship is not in the hangar");
    for (const ship& sh : got.hangar) {
        for (const gun* g : {&sh.gun1, &sh.gun2})
            require(g->gunlevel >= 0 && g->gunlevel <= 9, "a gun level outside 0..9");
        require(strnlen(sh.name, sizeof sh.name) < sizeof sh.name, "an unterminated name");
        require(sh.ai == 0 && sh.armor == float(sh.maxarmor), "not a fresh player ship");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<catalogue> catalogues = [] {
        std::vector<catalogue> all;
        for (const shape& s : shapes) all.push_back(makecatalogue(s));
        return all;
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (std::size_t k = 0; k < catalogues.size(); ++k) {
        const catalogue& c = catalogues[k];
        store got(c, shapes[k]);
        const std::string before = got.state();
        if (got.load(bytes, c)) {
            require(got.state() == before, "a turned-away file changed the campaign");
            continue;
        }
        checkloaded(got, shapes[k], bytes.size());

        // Saved again and loaded into another campaign, it comes back the
        // same, and a second save gives the same bytes.
        const std::string again = encodesave(corrupttext, got.view());
        store second(c, shapes[k]);
        require(second.load(again, c) == nullptr, "a saved campaign is turned away");
        require(second.state() == got.state(), "a saved campaign comes back changed");
    }
    return 0;
}
