// Gives a saved campaign cash, and optionally ship types on sale, for the
// end-to-end tests that need a campaign with money: a new campaign spends
// all it has on its first ship.  The slot is read and written back with the
// game's own save stream and key, so the rewritten file is one the game
// accepts; a slot the game itself would turn away is left alone.
//   setcash FILE CASH [SHIPTYPE...]

#include "shell/core/globals.h"
#include "shell/saves/savefile.h"
#include "world/savestream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int fail(const char* what, const char* path) {
    std::fprintf(stderr, "setcash: %s: %s\n", path, what);
    return 1;
}

// A whole decimal number within the 32-bit range, or false.
bool number(const char* text, std::int32_t& value) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end || v < INT32_MIN || v > INT32_MAX) return false;
    value = std::int32_t(v);
    return true;
}

// Reads `n` flags.
std::vector<bool> readflags(savereader& in, std::int32_t n) {
    std::vector<bool> flags(std::size_t(n), false);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        bool b = false;
        in.flag(b);
        flags[i] = b;
    }
    return flags;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: setcash FILE CASH [SHIPTYPE...]\n");
        return 2;
    }
    const char* path = argv[1];
    std::int32_t cash = 0;
    if (!number(argv[2], cash)) return fail("the cash is not a 32-bit number", argv[2]);

    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return fail("cannot read", path);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The file field by field, in the order the game writes it.
    savereader in(corrupttext, bytes);
    std::int32_t head[saveheaderwords];
    for (std::int32_t& w : head) in.word(w);
    // The size the counts describe, checked before anything is made from
    // them; as the game reads a slot, counts below 0 count as 0, and bytes
    // after the checksum are no part of it (nor of the file written back).
    for (int c : {headnumhangar, headnumshopships, headnumshopguns, headnummissions})
        if (head[c] < 0) head[c] = 0;
    if (!in.ok() || describedsavebytes(head) > std::int64_t(bytes.size()))
        return fail("it ends before its counts are met", path);
    std::vector<std::int32_t> hangar(std::size_t(head[headnumhangar]) * shiprecordbytes /
                                     savewordbytes);
    for (std::int32_t& w : hangar) in.word(w);
    std::vector<bool> shopships = readflags(in, head[headnumshopships]);
    const std::vector<bool> shopguns = readflags(in, head[headnumshopguns]);
    std::vector<bool> missions(static_cast<std::size_t>(head[headnummissions]));
    std::vector<std::int32_t> rates(missions.size());
    for (std::size_t i = 0; i < missions.size(); ++i) {
        bool b = false;
        in.flag(b);
        missions[i] = b;
        in.word(rates[i]);
    }
    std::int32_t stored = 0;
    if (!in.storedsum(stored) || !in.ok()) return fail("it ends before its checksum", path);
    if (stored != in.sum()) return fail("its checksum does not match", path);

    for (int a = 3; a < argc; ++a) {
        std::int32_t type = 0;
        if (!number(argv[a], type) || type < 0 || type >= std::int32_t(shopships.size()))
            return fail("no such ship type in the file", argv[a]);
        shopships[std::size_t(type)] = true;
    }
    head[headcash] = cash;
    std::int32_t onsale = 0;
    for (bool b : shopships) onsale += b ? 1 : 0;
    head[headships] = onsale;

    savewriter out(corrupttext);
    for (std::int32_t w : head) out.word(w);
    for (std::int32_t w : hangar) out.word(w);
    for (bool b : shopships) out.flag(b);
    for (bool b : shopguns) out.flag(b);
    for (std::size_t i = 0; i < missions.size(); ++i) {
        out.flag(missions[i]);
        out.word(rates[i]);
    }
    const std::string file = out.finish();
    std::ofstream outfile(path, std::ios::binary | std::ios::trunc);
    if (!outfile.write(file.data(), std::streamsize(file.size())) || !outfile.flush())
        return fail("cannot write", path);
    return 0;
}
