// The gun and ship catalogues from fixture data directories: the caps of 20,
// gaps in the numbering, descriptions after '*', and the start-up failure
// when ship type 0 is missing.

#include "shell/loop/loaders.h"
#include "shell/loop/loaders_files.h"
#include "tests/shell/loadersfixture.h"
#include "tests/support/glcontext.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Gun and ship records are written into a temporary directory, loaded as catalogues, and compared
// by length, id, name and description. A description list runs parallel to its catalogue and holds
// null where a record has no text. The buffers belong to the caller and come from new[], so they
// are released here with delete[] before a list is filled again or dropped. Guns are loaded before
// ships where a test looks at a ship's guns, because a ship record names them by their number in
// the gun catalogue.
void freedescs(std::vector<char*>& descs) {
    for (char* d : descs) delete[] d;
    descs.clear();
}

// The description read from a file holding `text`; "<null>" for none.
std::string descriptionof(const std::string& text) {
    TempDir dir;
    dir.write("f.txt", text);
    FILE* f = std::fopen(dir.file("f.txt").c_str(), "r");
    if (!f) return "<unopened>";
    char* d = readdescription(f);
    std::fclose(f);
    // The text is copied before its buffer is deleted. Null becomes a marker word, since a
    // std::string cannot be built from it and "" has to stay a separate result; delete[] on null
    // does nothing.
    std::string out = d ? std::string(d) : "<null>";
    delete[] d;
    return out;
}

TEST(ReadDescription, TakesTheRestOfTheLineAfterTheFirstStar) {
    struct Case {
        const char* text;
        std::string description;
    };
    // Just the first star is a marker, so "**x" gives "*x". A star with nothing behind it gives an
    // empty string, while a file without a star gives null.
    const Case cases[] = {
        {"skipped *  A fast ship.\nnext line\n", "  A fast ship.\n"},
        {"*first\n*second\n", "first\n"},
        {"**x", "*x"},
        {"no star at all\n", "<null>"},
        {"", "<null>"},
        {"word *", ""}, // a '*' as the file's last character
        {"*\n", "\n"},
        {"*no line break", "no line break"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(descriptionof(c.text), c.description) << "file: \"" << c.text << "\"";
}

// 511 characters and the terminating zero fill 512 bytes, which is the most a description takes
// up.
TEST(ReadDescription, LongLinesAreCutAt511CharactersWithoutOverflow) {
    const std::string longline(600, 'x');
    EXPECT_EQ(descriptionof("*" + longline + "\n"), std::string(511, 'x'));
    // 511 characters with their line break do not fit: the break is dropped.
    EXPECT_EQ(descriptionof("*" + std::string(511, 'y') + "\n"), std::string(511, 'y'));
    // 510 characters and the line break make exactly 511, so here the break survives.
    EXPECT_EQ(descriptionof("*" + std::string(510, 'z') + "\n"), std::string(510, 'z') + "\n");
}

// One pair of catalogues with their description lists. TearDown frees what the lists hold at the
// end, so a test that loads twice must free the earlier pointers or set them aside before the
// second load.
class Loaders : public ::testing::Test {
  protected:
    void SetUp() override { ensureglcontext(); }
    void TearDown() override {
        freedescs(gundescs);
        freedescs(shipdescs);
    }

    TempDir dir;
    std::vector<gun> gunvec;
    std::vector<char*> gundescs;
    std::vector<ship> shipvec;
    std::vector<char*> shipdescs;
};

TEST_F(Loaders, GunCatalogueStopsAtTwentyEntriesUnlessUnlimited) {
    // Entry 0 has no file, so 21 files make 22 entries. The cap counts entry 0 too, and the last
    // gun taken is therefore gun19.
    for (int n = 1; n <= 21; ++n) writegun(dir, n);
    ScopedChdir cd(dir.path());

    loadguns(gunvec, gundescs, false);
    ASSERT_EQ(gunvec.size(), 20u);
    ASSERT_EQ(gundescs.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(gunvec[i].id, i);
    EXPECT_STREQ(gunvec[0].name, "No Equip");
    EXPECT_STREQ(gunvec[19].name, "gun19");
    EXPECT_EQ(gundescs[0], nullptr);

    // The next load replaces the pointers in the list, so the old buffers are freed while they can
    // still be reached.
    freedescs(gundescs);
    loadguns(gunvec, gundescs, true);
    EXPECT_EQ(gunvec.size(), 22u);
    EXPECT_EQ(gundescs.size(), 22u);
    EXPECT_EQ(gunvec.back().id, 21);
}

TEST_F(Loaders, GunCatalogueEndsAtTheFirstGap) {
    struct Case {
        std::vector<int> present;
        size_t entries;
    };
    // Entry 0 is present in each case. Files 1, 2 and 4 add two more before the gap at 3; files 2
    // and 3 add none, because 1 is missing.
    const Case cases[] = {{{1, 2, 4}, 3}, {{2, 3}, 1}, {{}, 1}};
    for (const Case& c : cases) {
        TempDir d;
        // The directory is made by hand so that it exists even in the case that writes no gun
        // file.
        d.mkdirs("data/guns");
        for (int n : c.present) writegun(d, n);
        ScopedChdir cd(d.path());
        freedescs(gundescs);
        loadguns(gunvec, gundescs, false);
        EXPECT_EQ(gunvec.size(), c.entries);
        EXPECT_EQ(gundescs.size(), c.entries);
        EXPECT_EQ(gunvec[0].id, 0);
    }
}

TEST_F(Loaders, ShipCatalogueCapsAndGaps) {
    for (const capcase& c : capcases()) {
        TempDir d;
        for (int n : c.present) writeship(d, n);
        ScopedChdir cd(d.path());
        freedescs(shipdescs);
        // The gun catalogue is still empty in this test, so nothing is checked about the ships'
        // guns.
        loadships(shipvec, gunvec, shipdescs, c.unlimited);
        ASSERT_EQ(shipvec.size(), size_t(c.count));
        EXPECT_EQ(shipdescs.size(), size_t(c.count)) << "descriptions run in step";
        for (size_t i = 0; i < shipvec.size(); ++i) {
            EXPECT_EQ(shipvec[i].id, int(i));
            EXPECT_EQ(std::string(shipvec[i].name), "ship" + std::to_string(i));
        }
    }
}

TEST_F(Loaders, DescriptionsFollowTheirRecords) {
    // The three guns cover the three outcomes: text after a star up to the line break, no star and
    // so null, and a star at the very end and so an empty string.
    writegun(dir, 1, " junk *  Twin cannon.\nnot this\n");
    writegun(dir, 2, "\n");
    writegun(dir, 3, "*");
    writeship(dir, 0, " word*  The text\n");
    writeship(dir, 1);
    // The star stands on the line after the record, so the search has to cross a line break; the
    // 700 characters are then cut to 511.
    writeship(dir, 2, "\n*" + std::string(700, 'q') + "\n");
    ScopedChdir cd(dir.path());
    loadguns(gunvec, gundescs, false);
    loadships(shipvec, gunvec, shipdescs, false);

    ASSERT_EQ(gundescs.size(), 4u);
    EXPECT_EQ(gundescs[0], nullptr);
    ASSERT_NE(gundescs[1], nullptr);
    EXPECT_STREQ(gundescs[1], "  Twin cannon.\n");
    EXPECT_EQ(gundescs[2], nullptr);
    ASSERT_NE(gundescs[3], nullptr);
    EXPECT_STREQ(gundescs[3], "");

    // The ships' guns come from the catalogue loaded before them.
    ASSERT_EQ(shipvec.size(), 3u);
    EXPECT_STREQ(shipvec[0].gun1.name, "gun1");
    // The fixture's ship record ends its gun line with "1 0", so the first gun is catalogue entry
    // 1 and the second is entry 0.
    EXPECT_EQ(shipvec[0].gun1.id, 1);
    EXPECT_EQ(shipvec[0].gun2.id, 0);
    EXPECT_EQ(shipvec[2].maxarmor, 100);
    ASSERT_EQ(shipdescs.size(), 3u);
    ASSERT_NE(shipdescs[0], nullptr);
    EXPECT_STREQ(shipdescs[0], "  The text\n");
    EXPECT_EQ(shipdescs[1], nullptr);
    ASSERT_NE(shipdescs[2], nullptr);
    EXPECT_EQ(std::string(shipdescs[2]), std::string(511, 'q'));
}

TEST_F(Loaders, ReloadingKeepsDescriptionsInStepWithTheCatalogues) {
    writegun(dir, 1, "*gun text\n");
    writeship(dir, 0, "*ship text\n");
    writeship(dir, 1);
    ScopedChdir cd(dir.path());
    loadguns(gunvec, gundescs, false);
    loadships(shipvec, gunvec, shipdescs, false);
    // The buffers of the first load are never freed by the loaders.
    std::vector<char*> first = gundescs;
    // This copy takes over ownership of both first lists, since the second load overwrites the
    // pointers in them. Null entries come along and are harmless to delete.
    first.insert(first.end(), shipdescs.begin(), shipdescs.end());

    loadguns(gunvec, gundescs, false);
    loadships(shipvec, gunvec, shipdescs, false);
    EXPECT_EQ(gundescs.size(), gunvec.size());
    EXPECT_EQ(shipdescs.size(), shipvec.size());
    // Two ship files give two entries again; lists that grew on reloading would hold four.
    ASSERT_EQ(shipdescs.size(), 2u);
    EXPECT_STREQ(shipdescs[0], "ship text\n");
    EXPECT_EQ(shipdescs[1], nullptr);
    freedescs(first);
}

TEST(LoadersDeath, MissingFirstShipEndsTheGame) {
    // In this style the child process starts the test program afresh and runs this test again up
    // to the exit check, so the child builds its own directory and files.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    writeship(dir, 1); // type 1 alone does not help
    ScopedChdir cd(dir.path());
    std::vector<ship> ships;
    std::vector<gun> guns;
    std::vector<char*> descs;
    // The message goes to the standard output; send it where the check looks.
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            loadships(ships, guns, descs, false);
        },
        ::testing::ExitedWithCode(exitnoships),
        "^Error loading ships- can't find first config\\.txt\n$");
    EXPECT_NE(exitnoships, 0) << "a game that cannot start must not report success";
}

} // namespace
