#include "world/ship.h"

#include "base/numeric.h"
#include "base/textf.h"
#include "world/savestream.h"

#include <cstdlib>

namespace {

// The catalogue entry of type `id`, or null when the catalogue lacks it.
template <class T> const T* catalogueentry(const std::vector<T>& catalogue, std::int32_t id) {
    return id >= 0 && id < std::int64_t(catalogue.size()) ? &catalogue[std::size_t(id)] : nullptr;
}

// A mounted gun from its stored id and level.
void readgun(gun& slot, std::int32_t id, std::int32_t level, const std::vector<gun>& gunvec) {
    if (const gun* type = catalogueentry(gunvec, id)) slot = *type;
    // The game writes levels 0..9 only; the tables indexed by the level have
    // ten entries.
    slot.gunlevel = clamplevel(level);
}

} // namespace

void ship::write(savewriter& out) const {
    out.word(id);
    out.word(maxarmor);
    out.word(maxshield);
    out.word(truncint(speed));
    out.word(truncint(agility));
    out.word(expslots);
    out.word(gun1.id);
    out.word(gun1.gunlevel);
    out.word(gun2.id);
    out.word(gun2.gunlevel);
}

void ship::read(savereader& in, const std::vector<ship>& shipvec, const std::vector<gun>& gunvec) {
    std::int32_t w[10];
    for (std::int32_t& v : w) in.word(v);

    const ship* type = catalogueentry(shipvec, w[0]);
    agility = float(w[4]);
    speed = float(w[3]);
    if (type) {
        this->w = type->w;
        h = type->h;
    }
    ai = 0;
    tag = std::rand();
    maxarmor = w[1];
    maxshield = w[2];
    armor = float(maxarmor);
    shield = float(maxshield);
    hitcool = 0;
    if (type) mods = type->mods;
    expslots = w[5];
    readgun(gun1, w[6], w[7], gunvec);
    readgun(gun2, w[8], w[9], gunvec);
    id = w[0];
    if (type) {
        for (int i = 0; i < numshiptextures; ++i) tex[i] = type->tex[i];
        texw = type->texw;
        texh = type->texh;
        bumpmapped = type->bumpmapped;
        copytext(name, type->name);
    }
    computederived();
}
