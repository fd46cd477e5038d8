#pragma once
// A save file holds one player's campaign.  Slots are shared by the two
// players: either campaign can be written to any slot and any slot read into
// either player.  Layout (words and flags as world/savestream.h writes them):
//
//   header, ten words: icon (id of the first hangar ship), cash, ship types
//     on sale, gun types mountable from type 1 on, missions open, then the
//     lengths of the shop-ship, shop-gun and mission lists, the number of
//     hangar ships and the index of the ship flown next;
//   one 40-byte ship record per hangar ship (ship::write);
//   one flag per ship type (may be bought), then one per gun type (may be
//     mounted);
//   per mission: a flag (open) and a word (the best rate times 100,
//     truncated; read back as the float that is written back the same);
//   the checksum over everything before it.
//
// The slot list reads only the first five header words.

#include "world/gun.h"
#include "world/ship.h"

#include <cstdint>
#include <string>
#include <vector>

// The header's words, in the order they are written; both the writer and
// the reader take each word by its name.  The count of the words stays last.
enum {
    headicon,
    headcash,
    headships,
    headguns,
    headmissions,
    headnumshopships,
    headnumshopguns,
    headnummissions,
    headnumhangar,
    headcurship,
    saveheaderwords
};

constexpr int savewordbytes = 4;
constexpr int saveheaderbytes = saveheaderwords * savewordbytes;
constexpr int shiprecordbytes = 40;
constexpr int savemissionbytes = 5;
constexpr int savechecksumbytes = savewordbytes;

// The bytes of a save whose header is `head`, up to and including its
// checksum, in 64 bits so that no count can overflow it.  Counts below 0
// count as 0, as the reader takes them.
std::int64_t describedsavebytes(const std::int32_t (&head)[saveheaderwords]);

// One player's campaign: the shell's lists and numbers of that player.
struct playercampaign {
    std::vector<ship>& hangar;
    std::vector<bool>& shopships; // per ship type: may be bought
    std::vector<bool>& shopguns;  // per gun type: may be mounted
    std::vector<bool>& missions;  // per mission: open
    std::vector<float>& rates;    // per mission: best destruction rate
    int& cash;
    int& curship; // hangar index of the ship flown next
};

// The bytes of the save file of `player`, keyed by `key`.
std::string encodesave(const char* key, const playercampaign& player);

// Reads a whole save file into `player` and the shared `newmissions`, all or
// nothing: null when it was loaded, else why it was turned away, with nothing
// changed.  A file is turned away when it is shorter than its counts
// describe or its checksum does not match; bytes after the checksum are
// ignored, so the campaign saved again gives the file up to its checksum.
// The lists keep their lengths: entries beyond a smaller stored count are
// false (missions keep their rate and new mark); a larger stored count is not
// skipped, so what follows is read from the wrong place and the checksum
// decides.  Counts below 0 count as 0.  A flown-ship index outside the hangar
// becomes 0.
const char* decodesave(const std::string& bytes, const char* key, const std::vector<ship>& shipvec,
                       const std::vector<gun>& gunvec, playercampaign& player,
                       std::vector<bool>& newmissions);
