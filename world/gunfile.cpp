// The gun file: one word and 102 numbers, read as a stream of tokens (line
// breaks carry no meaning):
//   name  slotflags  pattern
//   shotw[10] shoth[10] shotvx[10] shotvy[10]   ("%f")
//   damage[10]                                 ("%i")
//   firedelay[10]                              ("%f", by level)
//   shotmotion[10]                             ("%i")
//   shotlife[10]                               ("%f")
//   nextkind[10] fx[10]                        ("%i", stored in 8 bits)
// Slot flags: bit 0 primary slot, bit 1 secondary slot.  What follows the last
// number (a description after '*') is the content loader's.
// Then the images "data/guns/<id>/<i>.png", i = 0..39: player-side kinds,
// enemy-side kinds, player-side normal maps, enemy-side normal maps.

#include "base/textf.h"
#include "world/configreader.h"
#include "world/gun.h"
#include "world/imageset.h"

#include <cmath>
#include <string>

namespace {

bool readreals(configreader& r, float (&to)[numshotkinds]) {
    for (float& v : to)
        if (!r.real(v)) return false;
    return true;
}

bool readints(configreader& r, int (&to)[numshotkinds]) {
    for (int& v : to)
        if (!r.integer(v)) return false;
    return true;
}

} // namespace

gun::gun(FILE* f, int gid) : gun() {
    readrecord(f, gid);
    // Each kind takes the size of the last of its four images that loaded, or
    // 8 x 8 when its enemy-side image is missing.
    shottables& t = edittables();
    const auto sizekind = [&t](int i, int w, int h) {
        t.texw[i % numshotkinds] = w;
        t.texh[i % numshotkinds] = h;
    };
    t.bumpmapped = loadimageset(textf("data/guns/%i/", gid), t.tex, numguntextures,
                                2 * numshotkinds, sizekind, [&](int i) { sizekind(i, 8, 8); });
}

void gun::readrecord(FILE* f, int gid) {
    id = gid;
    const std::string config = textf("data/guns/%i/config.txt", gid);
    shottables& t = edittables();

    configreader r(f);
    int slots = 3;
    int nextkinds[numshotkinds], fxs[numshotkinds];
    for (int k = 0; k < numshotkinds; ++k) {
        nextkinds[k] = t.nextkind[k];
        fxs[k] = t.fx[k];
    }
    // Each read stops at the first token that fails; the rest keep their defaults.
    (void)(r.word(name, gunnamelength) && r.integer(slots) && r.integer(pattern) &&
           readreals(r, t.shotw) && readreals(r, t.shoth) && readreals(r, t.shotvx) &&
           readreals(r, t.shotvy) && readints(r, t.damage) && readreals(r, firedelay) &&
           readints(r, t.shotmotion) && readreals(r, t.shotlife) && readints(r, nextkinds) &&
           readints(r, fxs));
    slot1 = (slots & 1) != 0;
    slot2 = (slots & 2) != 0;
    for (int k = 0; k < numshotkinds; ++k) {
        // Stored in 8 bits, so 255 reads as -1.  A kind that does not exist
        // ends the shot's stages.
        const std::int8_t n = std::int8_t(std::uint8_t(nextkinds[k]));
        t.nextkind[k] = n < -1 || n >= numshotkinds ? std::int8_t(-1) : n;
        t.fx[k] = std::uint8_t(fxs[k]);
    }
    if (!r.complete())
        std::printf(
            "Gun file %s ends early or holds a word that is not a number; the values from there "
            "on keep their defaults\n",
            config.c_str());
    // A delay that is not a positive number would grant volleys without end.
    bool baddelay = false;
    for (float& d : firedelay) {
        if (std::isfinite(d) && d > 0) continue;
        d = 0.2f;
        baddelay = true;
    }
    if (baddelay)
        std::printf("Gun file %s has a fire delay that is not above 0; using 0.2\n",
                    config.c_str());
    gunlevel = 0;
    cooldown = 0;
}
