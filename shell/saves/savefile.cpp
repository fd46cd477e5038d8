#include "shell/saves/savefile.h"

#include "base/numeric.h"
#include "world/savestream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

std::int32_t counttrue(const std::vector<bool>& list, std::size_t from = 0) {
    std::int32_t n = 0;
    for (std::size_t i = from; i < list.size(); ++i) n += list[i] ? 1 : 0;
    return n;
}

std::int32_t length(std::size_t n) {
    return std::int32_t(std::min<std::size_t>(n, INT32_MAX));
}

// A stored count as the reader uses it: below 0 counts as 0.
std::int64_t count(std::int32_t stored) {
    return stored < 0 ? 0 : stored;
}

// Reads up to `stored` flags into a list of the list's own length, all false
// first.
std::vector<bool> readflags(savereader& in, std::int32_t stored, std::size_t length) {
    std::vector<bool> flags(length, false);
    const std::int64_t n = std::min<std::int64_t>(count(stored), std::int64_t(length));
    for (std::int64_t i = 0; i < n; ++i) {
        bool b = false;
        in.flag(b);
        flags[std::size_t(i)] = b;
    }
    return flags;
}

// The number a rate is stored as: trunc(rate x 100), formed from the float
// in double precision and never rounded back to float, so a rate held just
// below a whole hundredth loses it (0.57 is kept as 56).
std::int32_t ratenumber(float rate) {
    return truncint(double(rate) * 100.0);
}

// The rate a stored number stands for: r / 100, moved to the neighbouring
// float when that is what is written back as r.  r / 100 as a float often
// lies just below the hundredth (0.01 is 0.00999999977...), and would be
// written back one lower: each save and load would take a hundredth off the
// best rates, down to 0, where a mission counts as new again.
float storedrate(std::int32_t r) {
    float rate = float(double(r) / 100.0);
    for (int step = 0; step < 4; ++step) {
        const std::int32_t written = ratenumber(rate);
        if (written == r) break;
        rate = std::nextafter(rate, written < r ? HUGE_VALF : -HUGE_VALF);
    }
    return rate;
}

} // namespace

std::int64_t describedsavebytes(const std::int32_t (&head)[saveheaderwords]) {
    return saveheaderbytes + shiprecordbytes * count(head[headnumhangar]) +
           count(head[headnumshopships]) + count(head[headnumshopguns]) +
           savemissionbytes * count(head[headnummissions]) + savechecksumbytes;
}

std::string encodesave(const char* key, const playercampaign& player) {
    // Filled by the names the reader reads them by, so any order of the
    // names writes what it reads.
    std::int32_t head[saveheaderwords] = {};
    head[headicon] = player.hangar.empty() ? 0 : player.hangar.front().id;
    head[headcash] = player.cash;
    head[headships] = counttrue(player.shopships);
    head[headguns] = counttrue(player.shopguns, 1); // the empty gun is not counted
    head[headmissions] = counttrue(player.missions);
    head[headnumshopships] = length(player.shopships.size());
    head[headnumshopguns] = length(player.shopguns.size());
    head[headnummissions] = length(player.missions.size());
    head[headnumhangar] = length(player.hangar.size());
    head[headcurship] = player.curship;

    savewriter out(key);
    for (std::int32_t w : head) out.word(w);
    for (const ship& s : player.hangar) s.write(out);
    for (bool b : player.shopships) out.flag(b);
    for (bool b : player.shopguns) out.flag(b);
    for (std::size_t i = 0; i < player.missions.size(); ++i) {
        out.flag(player.missions[i]);
        out.word(ratenumber(i < player.rates.size() ? player.rates[i] : 0.0f));
    }
    return out.finish();
}

const char* decodesave(const std::string& bytes, const char* key, const std::vector<ship>& shipvec,
                       const std::vector<gun>& gunvec, playercampaign& player,
                       std::vector<bool>& newmissions) {
    savereader in(key, bytes);
    std::int32_t head[saveheaderwords];
    for (std::int32_t& w : head)
        if (!in.word(w)) return "it is shorter than its header";

    // The size the counts describe, checked before anything is made from
    // the counts, so nothing is allocated or looped beyond what the file
    // holds.  Bytes after the checksum are not part of the save: a newline
    // that a text tool or a copy added must not cost the player his campaign.
    if (std::int64_t(bytes.size()) < describedsavebytes(head))
        return "it ends before its counts are met";
    const std::int64_t numhangar = count(head[headnumhangar]);

    std::vector<ship> hangar;
    hangar.reserve(std::size_t(numhangar));
    for (std::int64_t i = 0; i < numhangar; ++i) {
        hangar.emplace_back();
        hangar.back().read(in, shipvec, gunvec);
    }
    std::vector<bool> shopships = readflags(in, head[headnumshopships], player.shopships.size());
    std::vector<bool> shopguns = readflags(in, head[headnumshopguns], player.shopguns.size());

    std::vector<bool> missions(player.missions.size(), false);
    std::vector<float> rates = player.rates;
    std::vector<bool> fresh = newmissions;
    const std::int64_t nummissions =
        std::min<std::int64_t>(count(head[headnummissions]), std::int64_t(missions.size()));
    for (std::int64_t m = 0; m < nummissions; ++m) {
        const std::size_t i = std::size_t(m);
        bool open = false;
        std::int32_t rate = 0;
        in.flag(open);
        in.word(rate);
        missions[i] = open;
        if (i < rates.size()) rates[i] = storedrate(rate);
        if (i < fresh.size()) fresh[i] = rate == 0;
    }

    std::int32_t stored = 0;
    if (!in.storedsum(stored) || !in.ok()) return "it ends before its checksum";
    if (stored != in.sum()) return "its checksum does not match";

    const std::int32_t curship = head[headcurship];
    player.curship = curship >= 0 && curship < std::int64_t(hangar.size()) ? curship : 0;
    player.cash = head[headcash];
    player.hangar.swap(hangar);
    player.shopships.swap(shopships);
    player.shopguns.swap(shopguns);
    player.missions.swap(missions);
    player.rates.swap(rates);
    newmissions.swap(fresh);
    return nullptr;
}
