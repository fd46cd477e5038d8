// A ship's save record: ten words written from the ship, read back into a
// default ship with the rest brought back from the catalogues.

#include "base/textf.h"
#include "tests/support/savebytes.h"
#include "tests/world/testguns.h"
#include "world/savestream.h"
#include "world/ship.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Starts from the shared table gun, so the entry has filled tables; id, name and pattern are set
// to tell one catalogue gun from another after a read.
gun cataloguegun(int id, const char* name, int pattern) {
    gun g = tablegun();
    g.id = id;
    g.pattern = pattern;
    copytext(g.name, name);
    return g;
}

class ShipRecord : public ::testing::Test {
  protected:
    ShipRecord() {
        // A gun's place in this list equals its id, so the gun numbers stored in a record can be
        // looked up here; 0 to 2 exist and 3 is the first that does not.
        gunvec = {gun(false), cataloguegun(1, "Pulse", 0), cataloguegun(2, "Spray", 7)};
        // Ship type 1 of the catalogue: its own size, images, mods and name.
        const unsigned tex[numshiptextures] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
        ship type(0, 0, 50, 90, 40, 24, 0, 120, 60, 7, 5, gunvec[1], gunvec[0], 1, 0, 0, tex, 40,
                  24, "Lance");
        type.bumpmapped = true;
        // The default ship fills place 0 so that the type under test sits at place 1, matching its
        // id. Id 2 is then the first one past the end.
        shipvec = {ship(), type};
    }
    // Reads one record from `bytes` into a default ship.
    ship readrecord(const std::string& bytes) {
        savereader in("key", bytes);
        ship s;
        s.read(in, shipvec, gunvec);
        // Both checks matter: the reader must not have failed, and the ten words must be used up
        // exactly, since a field read twice or skipped would shift what follows it.
        EXPECT_TRUE(in.ok());
        EXPECT_EQ(in.left(), 0u);
        return s;
    }

    std::vector<gun> gunvec;
    std::vector<ship> shipvec;
};

TEST_F(ShipRecord, WritesTenWordsWithSpeedAndAgilityTruncated) {
    ship s = shipvec[1];
    s.maxarmor = 140;
    s.maxshield = -5;
    s.speed = 2.9f;
    s.agility = 1.5f;
    s.expslots = 6;
    s.gun1 = gunvec[2];
    s.gun1.gunlevel = 3;
    s.gun2 = gunvec[1];
    s.gun2.gunlevel = 9;
    s.armor = 3; // current damage is not stored
    savewriter out("key");
    s.write(out);
    const std::string file = out.finish();
    // Ten words of four bytes make the first 40 bytes. Speed 2.9 is stored as 2 and agility 1.5 as
    // 1, and a negative shield limit goes through unchanged. Each gun is stored as its id followed
    // by its level.
    EXPECT_EQ(file.substr(0, 40), savewords({1, 140, -5, 2, 1, 6, 2, 3, 1, 9}));

    // The expected checksum is built with the writer's own key from the stored values, so it
    // covers the truncated 2 and 1, not the ship's 2.9 and 1.5.
    savechecksum sum("key");
    for (int32_t v : {1, 140, -5, 2, 1, 6, 2, 3, 1, 9}) sum.takein(v);
    EXPECT_EQ(file.substr(40), savewords({sum.sum()})) << "every word is taken in, in record order";
}

TEST_F(ShipRecord, ACatalogueTypeComesBackWithItsLooksAndFullCondition) {
    // The stored stats and guns differ from those of the catalogue type, so a value taken from the
    // wrong source shows up: armour is 140 here against the type's 120, and gun 1 is type 2 where
    // the catalogue ship carries type 1.
    const ship s = readrecord(savewords({1, 140, 65, 2, 1, 6, 2, 3, 1, 9}));
    EXPECT_EQ(s.id, 1);
    EXPECT_STREQ(s.name, "Lance");
    EXPECT_EQ(s.w, 40);
    EXPECT_EQ(s.h, 24);
    // The inset is a tenth of the width, 40 / 10.
    EXPECT_FLOAT_EQ(s.insetx, 4);
    EXPECT_EQ(s.maxy, 480 - 24) << "derived from the type's size";
    EXPECT_EQ(s.tex[0], 11u);
    EXPECT_EQ(s.tex[11], 22u);
    EXPECT_EQ(s.texw, 40);
    EXPECT_EQ(s.texh, 24);
    EXPECT_TRUE(s.bumpmapped);
    EXPECT_EQ(s.mods, 7);
    EXPECT_EQ(s.maxarmor, 140);
    // Current armour and shield are not in the record, so they are filled up to the stored limits.
    EXPECT_EQ(s.armor, 140);
    EXPECT_EQ(s.maxshield, 65);
    EXPECT_EQ(s.shield, 65);
    EXPECT_EQ(s.speed, 2);
    EXPECT_EQ(s.agility, 1);
    EXPECT_EQ(s.expslots, 6);
    EXPECT_EQ(s.ai, 0);
    EXPECT_EQ(s.hitcool, 0);
    EXPECT_EQ(s.gun1.id, 2);
    EXPECT_STREQ(s.gun1.name, "Spray");
    EXPECT_EQ(s.gun1.pattern, 7);
    EXPECT_EQ(s.gun1.gunlevel, 3);
    EXPECT_EQ(s.gun1.cooldown, 0);
    EXPECT_EQ(s.gun1.tables().damage[4], 5) << "the catalogue gun's tables";
    EXPECT_EQ(s.gun2.id, 1);
    EXPECT_EQ(s.gun2.gunlevel, 9);
}

TEST_F(ShipRecord, ATypeOutsideTheCataloguesKeepsTheDefaults) {
    const ship def;
    // One past the end, far past it, and two negative ids, which would index in front of the
    // catalogue if just the upper bound were checked.
    for (int32_t id : {2, 99, -1, INT32_MIN}) {
        const ship s = readrecord(savewords({id, 80, 40, 3, 4, 2, 5, 1, -7, 0}));
        EXPECT_EQ(s.id, id);
        EXPECT_STREQ(s.name, def.name) << id;
        EXPECT_EQ(s.w, def.w);
        EXPECT_EQ(s.h, def.h);
        EXPECT_EQ(s.tex[0], def.tex[0]);
        EXPECT_EQ(s.texw, def.texw);
        EXPECT_EQ(s.mods, def.mods);
        EXPECT_EQ(s.maxarmor, 80) << "the stored stats still count";
        EXPECT_EQ(s.shield, 40);
        // Gun types the catalogue lacks: the default ship's guns stay, with
        // the stored level.
        EXPECT_EQ(s.gun1.id, def.gun1.id);
        EXPECT_STREQ(s.gun1.name, def.gun1.name);
        EXPECT_EQ(s.gun1.gunlevel, 1);
        EXPECT_EQ(s.gun2.id, def.gun2.id);
        EXPECT_EQ(s.gun2.gunlevel, 0);
    }
}

TEST_F(ShipRecord, GunLevelsTheGameNeverWritesAreHeldWithinZeroToNine) {
    const struct {
        int32_t stored, level;
    } cases[] = {{0, 0}, {9, 9}, {10, 9}, {INT32_MAX, 9}, {-1, 0}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        // The second gun has type 99, which is not in the catalogue, so the level limit has to
        // hold on that path as well as for a gun that is found.
        const ship s = readrecord(savewords({1, 100, 100, 1, 1, 10, 1, c.stored, 99, c.stored}));
        EXPECT_EQ(s.gun1.gunlevel, c.level) << c.stored;
        EXPECT_EQ(s.gun2.gunlevel, c.level) << c.stored << ", gun type outside the catalogue";
    }
}

} // namespace
