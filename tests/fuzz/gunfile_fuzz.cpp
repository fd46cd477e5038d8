// Fuzzing the gun file reader: any bytes at all are read as gun type 3's
// record, then as the content loader does, the description after it.  The
// gun that comes out must keep what the rest of the game relies on: a
// terminated name, fire delays that are positive numbers, shot stages that
// name a kind that exists or end.

#include "fuzzfiles.h"
#include "shell/loaders_files.h"
#include "world/gun.h"

#include <cmath>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = openbytes(data, size);
    require(f != nullptr, "the input could not be opened");
    gun g;
    g.readrecord(f, 3);
    std::unique_ptr<char[]> description(readdescription(f));
    std::fclose(f);

    require(g.id == 3, "the gun lost its type");
    require(strnlen(g.name, sizeof g.name) < sizeof g.name, "an unterminated name");
    require(g.gunlevel == 0 && g.cooldown == 0, "not a fresh gun");
    for (float d : g.firedelay) require(std::isfinite(d) && d > 0, "a fire delay not above 0");
    const shottables& t = g.tables();
    for (int k = 0; k < numshotkinds; ++k)
        require(t.nextkind[k] >= -1 && t.nextkind[k] < numshotkinds, "a stage names no kind");
    if (description)
        require(strnlen(description.get(), descriptionsize) < std::size_t(descriptionsize),
                "an unterminated description");
    return 0;
}
