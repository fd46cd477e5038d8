// The save file: its byte layout, the round trip of a campaign, files from
// other catalogues, values the game never writes, and damaged files, which
// are turned away whole or load with every invariant of a campaign intact.

#include "shell/saves/savefile.h"
#include "tests/shell/savefixture.h"
#include "tests/shell/screenfixture.h"
#include "world/savestream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bools = std::vector<bool>;

constexpr const char* key = "Test key\\for the checksum";

class SaveFile : public ::testing::Test {
  protected:
    SaveFile() {
        for (int id = 0; id < 8; ++id)
            gunvec.push_back(testgun(id, ("Gun" + std::to_string(id)).c_str()));
        for (int id = 0; id < 5; ++id)
            shipvec.push_back(testship(id, id == 3 ? 4 : 0, ("Ship" + std::to_string(id)).c_str(),
                                       gunvec[1], gunvec[0], 16 + id, 20 + id));
        saved = worked();
    }

    // Two hangar ships, five ship types, eight gun types, six missions.
    campaignstore worked() {
        campaignstore c;
        c.hangar = {shipvec[2], shipvec[4]};
        c.hangar[0].speed = 2.9f;
        c.hangar[0].agility = 1.5f;
        c.hangar[0].maxarmor = 250;
        c.hangar[0].gun1 = gunvec[5];
        c.hangar[0].gun1.gunlevel = 4;
        c.hangar[1].gun2 = gunvec[7];
        c.hangar[1].gun2.gunlevel = 9;
        c.hangar[1].expslots = 12;
        c.shopships = {true, false, true, true, false};
        c.shopguns = {true, true, false, true, false, false, true, false};
        c.missions = {true, true, false, true, false, false};
        c.rates = {0.5f, 0.57f, 0, 1, 0.999f, 0.25f};
        c.cash = 123456;
        c.curship = 1;
        return c;
    }

    // A campaign of the current catalogue's lengths, as a load finds it.
    campaignstore before() {
        campaignstore c;
        c.hangar = {shipvec[0]};
        c.shopships = bools(5, true);
        c.shopguns = bools(8, true);
        c.missions = bools(6, true);
        c.rates = {0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f};
        c.cash = 77;
        c.curship = 0;
        return c;
    }

    const char* load(const std::string& file, campaignstore& into) {
        playercampaign view = into.view();
        return decodesave(file, key, shipvec, gunvec, view, newmissions);
    }

    std::vector<gun> gunvec;
    std::vector<ship> shipvec;
    campaignstore saved;
    bools newmissions = bools(6, false);
};

TEST_F(SaveFile, TheWorkedExampleByteByByte) {
    const std::string file = encodesave(key, saved.view());
    ASSERT_EQ(file.size(), 167u) << "40 + 80 + 5 + 8 + 30 + 4";
    const int32_t header[] = {2, 123456, 3, 3, 3, 5, 8, 6, 2, 1};
    for (int w = 0; w < 10; ++w) EXPECT_EQ(wordat(file, 4 * w), header[w]) << "header word " << w;
    // The records: id, armour, shield, speed and agility truncated, slots,
    // then each gun's id and level.
    const ship& s2 = shipvec[2];
    const int32_t first[] = {2, 250, s2.maxshield, 2, 1, s2.expslots, 5, 4, 0, 0};
    const ship& s4 = shipvec[4];
    const int32_t second[] = {4, s4.maxarmor, s4.maxshield, 150, 200, 12, 1, 0, 7, 9};
    for (int w = 0; w < 10; ++w) {
        EXPECT_EQ(wordat(file, 40 + 4 * w), first[w]) << "first record, word " << w;
        EXPECT_EQ(wordat(file, 80 + 4 * w), second[w]) << "second record, word " << w;
    }
    EXPECT_EQ(file.substr(120, 5), std::string("\1\0\1\1\0", 5)) << "shop ships";
    EXPECT_EQ(file.substr(125, 8), std::string("\1\1\0\1\0\0\1\0", 8)) << "shop guns";
    // Missions from 133: a flag, then the rate, which thus starts at 134,
    // off the four-byte grid.  0.57 as a float lies just below 0.57.
    const int32_t rates[] = {50, 56, 0, 100, 99, 25};
    for (int m = 0; m < 6; ++m) {
        EXPECT_EQ(file[133 + 5 * m], saved.missions[m] ? 1 : 0) << "mission " << m;
        EXPECT_EQ(wordat(file, 134 + 5 * m), rates[m]) << "mission " << m;
    }

    savechecksum sum(key);
    for (size_t offset = 0; offset < 120; offset += 4) sum.takein(wordat(file, offset));
    for (size_t offset = 120; offset < 133; ++offset) sum.takein(file[offset]);
    for (int m = 0; m < 6; ++m) {
        sum.takein(file[133 + 5 * m]);
        sum.takein(rates[m]);
    }
    EXPECT_EQ(wordat(file, 163), sum.sum()) << "the checksum at 163 over all before it";
}

TEST_F(SaveFile, GunsUnlockedCountsFromTypeOne) {
    campaignstore c = saved;
    c.shopguns = {true, true, false, true};
    EXPECT_EQ(wordat(encodesave(key, c.view()), 12), 2);
}

TEST_F(SaveFile, ACampaignComesBackWholeWithItsTruncations) {
    const std::string file = encodesave(key, saved.view());
    campaignstore got = before();
    ASSERT_EQ(load(file, got), nullptr);
    EXPECT_EQ(got.cash, 123456);
    EXPECT_EQ(got.curship, 1);
    EXPECT_EQ(got.shopships, saved.shopships);
    EXPECT_EQ(got.shopguns, saved.shopguns);
    EXPECT_EQ(got.missions, saved.missions);
    EXPECT_EQ(got.rates, (std::vector<float>{0.5f, 0.56f, 0, 1, 0.99f, 0.25f}));
    EXPECT_EQ(newmissions, (bools{false, false, true, false, false, false})) << "a stored 0 is new";
    ASSERT_EQ(got.hangar.size(), 2u);
    const ship& a = got.hangar[0];
    EXPECT_EQ(a.id, 2);
    EXPECT_STREQ(a.name, "Ship2");
    EXPECT_EQ(a.speed, 2);
    EXPECT_EQ(a.agility, 1);
    EXPECT_EQ(a.maxarmor, 250);
    EXPECT_EQ(a.armor, 250);
    EXPECT_EQ(a.gun1.id, 5);
    EXPECT_EQ(a.gun1.gunlevel, 4);
    EXPECT_EQ(a.gun2.id, 0);
    const ship& b = got.hangar[1];
    EXPECT_EQ(b.id, 4);
    EXPECT_EQ(b.texh, 24);
    EXPECT_EQ(b.expslots, 12);
    EXPECT_EQ(b.gun2.id, 7);
    EXPECT_STREQ(b.gun2.name, "Gun7");
    EXPECT_EQ(b.gun2.gunlevel, 9);
    // Saved again, the loaded campaign gives the same file.
    EXPECT_EQ(encodesave(key, got.view()), file);
}

// A file made word by word, with a valid checksum: values the game never
// writes.
std::string craft(const std::vector<int32_t>& header, const std::vector<int32_t>& records,
                  const std::vector<bool>& flags, const std::vector<int32_t>& missions) {
    savewriter out(key);
    for (int32_t w : header) out.word(w);
    for (int32_t w : records) out.word(w);
    for (bool b : flags) out.flag(b);
    for (size_t i = 0; i + 1 < missions.size(); i += 2) {
        out.flag(missions[i] != 0);
        out.word(missions[i + 1]);
    }
    return out.finish();
}

TEST_F(SaveFile, ALoadedRateIsSavedAgainAsTheSameNumber) {
    // 0.01 as a float lies just below a hundredth: read back by a plain
    // division, a stored 1 would be saved again as 0, and the mission would
    // count as new.  0.57 held by the game still loses its hundredth.
    campaignstore c = saved;
    c.missions = bools(6, true);
    for (int32_t r : {0, 1, 2, 29, 56, 57, 99, 100, 12345, -1, -57, 1000000}) {
        c.rates = std::vector<float>(6, 0);
        const std::string stored =
            craft({0, 0, 0, 0, 6, 0, 0, 6, 0, 0}, {}, {}, {1, r, 1, r, 1, r, 1, r, 1, r, 1, r});
        ASSERT_EQ(load(stored, c), nullptr) << r;
        // After the header, no ships and the 5 + 8 shop flags: the first rate.
        EXPECT_EQ(wordat(encodesave(key, c.view()), 40 + 5 + 8 + 1), r) << "stored " << r;
        EXPECT_NEAR(c.rates[0], r / 100.0, 1e-6 * (1 + std::abs(r))) << r;
        EXPECT_EQ(newmissions[0], r == 0);
    }
}

TEST_F(SaveFile, AFileFromASmallerCatalogueLeavesTheRestClosed) {
    campaignstore small = saved;
    small.shopships = {true, true, false, true, true};
    small.shopguns = {true, true, true};
    small.missions = {true, false, true, true};
    small.rates = {0.5f, 0, 0.75f, 1};
    const std::string file = encodesave(key, small.view());

    campaignstore got = before();
    got.shopships = bools(7, true); // two ship types more since
    newmissions = {false, false, false, false, true, false};
    ASSERT_EQ(load(file, got), nullptr);
    EXPECT_EQ(got.shopships, (bools{true, true, false, true, true, false, false}));
    EXPECT_EQ(got.shopguns, (bools{true, true, true, false, false, false, false, false}));
    EXPECT_EQ(got.missions, (bools{true, false, true, true, false, false}));
    EXPECT_EQ(got.rates, (std::vector<float>{0.5f, 0, 0.75f, 1, 0.6f, 0.7f}))
        << "missions beyond the file keep their rates";
    EXPECT_EQ(newmissions, (bools{false, true, false, false, true, false}));
}

TEST_F(SaveFile, AFileFromALargerCatalogueReadsShiftedAndIsTurnedAway) {
    const std::string file = encodesave(key, saved.view());
    campaignstore got = before();
    got.shopships = bools(4, true); // the fifth flag is read as the first gun flag
    const std::string was = encodesave(key, got.view());
    EXPECT_STREQ(load(file, got), "its checksum does not match");
    EXPECT_EQ(encodesave(key, got.view()), was) << "nothing changed";
}

TEST_F(SaveFile, AnotherKeyTurnsTheFileAway) {
    const std::string file = encodesave("Another key", saved.view());
    campaignstore got = before();
    EXPECT_STREQ(load(file, got), "its checksum does not match");
}

TEST_F(SaveFile, NegativeCountsCountAsNone) {
    const std::string file = craft({3, 500, 0, 0, 0, -1, INT_MIN, -6, -2, 0}, {}, {}, {});
    ASSERT_EQ(file.size(), 44u);
    campaignstore got = before();
    ASSERT_EQ(load(file, got), nullptr);
    EXPECT_TRUE(got.hangar.empty());
    EXPECT_EQ(got.cash, 500);
    EXPECT_EQ(got.shopships, bools(5, false));
    EXPECT_EQ(got.shopguns, bools(8, false));
    EXPECT_EQ(got.missions, bools(6, false));
}

TEST_F(SaveFile, AFlownShipOutsideTheHangarBecomesTheFlagship) {
    const std::vector<int32_t> record = {1, 100, 100, 1, 1, 10, 1, 0, 0, 0};
    std::vector<int32_t> records = record;
    records.insert(records.end(), record.begin(), record.end());
    for (int32_t curship : {2, -1, INT_MAX, INT_MIN, 1}) {
        const std::string file = craft({1, 0, 0, 0, 0, 0, 0, 0, 2, curship}, records, {}, {});
        campaignstore got = before();
        got.curship = 1;
        ASSERT_EQ(load(file, got), nullptr) << curship;
        EXPECT_EQ(got.hangar.size(), 2u);
        EXPECT_EQ(got.curship, curship == 1 ? 1 : 0) << curship;
    }
}

// Any type outside the catalogue, -1 (the hangar list's CANCEL mark) among
// them, is an unknown type: the default ship's name, size and pictures, the
// stats as stored, and saved again the same bytes.
TEST_F(SaveFile, AnUnknownShipTypeLoadsWithTheDefaultShipsName) {
    for (int32_t id : {77, 5, -1, -2, INT_MIN, INT_MAX}) {
        const std::string file =
            craft({id, 0, 0, 0, 0, 0, 0, 0, 2, 1},
                  {0, 100, 100, 1, 1, 10, 1, 0, 0, 0, id, 90, 30, 3, 2, 4, 55, 12, 6, -4}, {}, {});
        campaignstore got = before();
        ASSERT_EQ(load(file, got), nullptr) << id;
        ASSERT_EQ(got.hangar.size(), 2u) << id;
        EXPECT_EQ(got.curship, 1) << id << ": the unknown ship is the one flown";
        const ship& s = got.hangar[1];
        EXPECT_EQ(s.id, id);
        EXPECT_STREQ(s.name, ship().name) << id;
        EXPECT_EQ(s.w, ship().w) << id;
        EXPECT_EQ(s.tex[0], ship().tex[0]) << id;
        EXPECT_EQ(s.maxarmor, 90) << id;
        EXPECT_EQ(s.armor, 90) << id;
        EXPECT_EQ(s.ai, 0) << id;
        EXPECT_EQ(s.gun1.id, ship().gun1.id) << "gun type 55 is not in the catalogue";
        EXPECT_EQ(s.gun1.gunlevel, 9) << id;
        EXPECT_EQ(s.gun2.id, 6) << id;
        EXPECT_EQ(s.gun2.gunlevel, 0) << id;
        EXPECT_EQ(wordat(encodesave(key, got.view()), 80), id) << "saved again as it was";
    }
}

// Everything a load may change, to tell whether a turned-away file changed
// anything.
std::string state(campaignstore& c, const bools& newmissions) {
    std::string s = encodesave(key, c.view());
    for (float r : c.rates) s.append(reinterpret_cast<const char*>(&r), sizeof r);
    for (bool b : newmissions) s.push_back(b ? 'y' : 'n');
    return s;
}

// What holds after any load: the lists keep their lengths, the flown ship is
// in the hangar, the gun levels index their tables, the names end.
::testing::AssertionResult intact(const campaignstore& c, const bools& newmissions,
                                  size_t filesize) {
    if (c.shopships.size() != 5 || c.shopguns.size() != 8 || c.missions.size() != 6 ||
        c.rates.size() != 6 || newmissions.size() != 6)
        return ::testing::AssertionFailure() << "a list changed its length";
    if (c.hangar.size() > filesize / 40) return ::testing::AssertionFailure() << "hangar too big";
    if (c.curship != 0 && (c.curship < 0 || c.curship >= int(c.hangar.size())))
        return ::testing::AssertionFailure() << "flown ship " << c.curship;
    for (const ship& s : c.hangar) {
        for (const gun* g : {&s.gun1, &s.gun2})
            if (g->gunlevel < 0 || g->gunlevel > 9)
                return ::testing::AssertionFailure() << "gun level " << g->gunlevel;
        if (strnlen(s.name, sizeof s.name) == sizeof s.name)
            return ::testing::AssertionFailure() << "unterminated name";
        if (s.armor != float(s.maxarmor) || s.ai != 0)
            return ::testing::AssertionFailure() << "not a fresh player ship";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SaveFile, EveryChangedByteIsTurnedAwayOrLoadsIntact) {
    const std::string file = encodesave(key, saved.view());
    int loaded = 0, turned = 0;
    for (size_t at = 0; at < file.size(); ++at) {
        for (int v = 0; v < 256; ++v) {
            if (char(v) == file[at]) continue;
            std::string changed = file;
            changed[at] = char(v);
            campaignstore got = before();
            newmissions = bools(6, false);
            const std::string was = state(got, newmissions);
            if (load(changed, got)) {
                ++turned;
                ASSERT_EQ(state(got, newmissions), was) << "byte " << at << " = " << v;
            } else {
                ++loaded;
                ASSERT_TRUE(intact(got, newmissions, changed.size()))
                    << "byte " << at << " = " << v;
            }
        }
    }
    // A flag byte other than 0 reads as true, as the game wrote it, and
    // changes nothing: those load.  Almost every other change is caught.
    EXPECT_GT(turned, 166 * 255 * 9 / 10);
    EXPECT_GT(loaded, 0);
}

TEST_F(SaveFile, EveryCutFileIsTurnedAway) {
    const std::string file = encodesave(key, saved.view());
    for (size_t size = 0; size < file.size(); ++size) {
        const std::string cut = file.substr(0, size);
        campaignstore got = before();
        const std::string was = state(got, newmissions);
        EXPECT_NE(load(cut, got), nullptr) << size << " bytes";
        EXPECT_EQ(state(got, newmissions), was) << size << " bytes";
    }
}

// What follows the checksum is not part of the save: a newline that a text
// tool or a copy added, or anything else, is ignored, the campaign loads as
// saved, and saved again it gives the file without the addition.
TEST_F(SaveFile, BytesAfterTheChecksumAreIgnored) {
    const std::string file = encodesave(key, saved.view());
    campaignstore plain = before();
    ASSERT_EQ(load(file, plain), nullptr);
    const std::string loaded = state(plain, newmissions);
    const std::string tails[] = {
        "\n", "\r\n", std::string(1, '\0'), std::string(1000, '\xff'), "saved by hand\n", file,
    };
    for (const std::string& tail : tails) {
        campaignstore got = before();
        newmissions = bools(6, false);
        EXPECT_EQ(load(file + tail, got), nullptr) << tail.size() << " bytes more";
        EXPECT_EQ(state(got, newmissions), loaded) << tail.size() << " bytes more";
        EXPECT_EQ(encodesave(key, got.view()), file) << tail.size() << " bytes more";
    }
}

// A newline does not make up for what a file lacks: one that ends within its
// checksum or before it, and then in a newline, is still turned away.
TEST_F(SaveFile, ACutFileEndingInANewlineIsStillTurnedAway) {
    const std::string file = encodesave(key, saved.view());
    ASSERT_NE(file.back(), '\n');
    for (size_t cut : {file.size() - 1, file.size() - 2, file.size() - 4, size_t(40)}) {
        const std::string changed = file.substr(0, cut) + "\n";
        campaignstore got = before();
        const std::string was = state(got, newmissions);
        EXPECT_NE(load(changed, got), nullptr) << "cut at " << cut;
        EXPECT_EQ(state(got, newmissions), was) << "cut at " << cut;
    }
}

TEST_F(SaveFile, CountsBeyondTheFileAllocateNothing) {
    // A hangar of 2^31 - 1 ships in 44 bytes: turned away before any ship is
    // made (the sanitizer build would report a huge allocation).
    for (int w : {5, 6, 7, 8}) {
        std::vector<int32_t> header(10, 0);
        header[w] = INT_MAX;
        campaignstore got = before();
        EXPECT_STREQ(load(craft(header, {}, {}, {}), got), "it ends before its counts are met")
            << "word " << w;
    }
}

} // namespace
