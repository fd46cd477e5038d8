// Reading a level file: the name and briefing lines, the header numbers, the
// tile maps, and what a missing or broken file leaves behind.

#include "tests/support/levelfiles.h"
#include "world/level.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using ::testing::HasSubstr;

// A valid header: always open, unlocks 2 and 3, reward -4, tune "battle",
// scrolling for 30 s, layers of 2, 1 and 0 rows at 96, 48 and 24 units a
// second, two layers beneath the ships, light at (320, 240, 100) in
// (0.5, 0.25, 1).
const std::string headerlines = "Two Words\n"
                                "Briefing text.\n"
                                "1 2 2 3 -4 battle 30\n"
                                "2 1 0 96 48 24 2\n"
                                "320 240 100 0.5 0.25 1\n";

// Maps for that header: layer 0 holds 0..19, layer 1 holds 20..29.
const std::string maplines = "layer1\n"
                             "0 1 2 3 4 5 6 7 8 9\n"
                             "10 11 12 13 14 15 16 17 18 19\n"
                             "layer2\n"
                             "20 21 22 23 24 25 26 27 28 29\n"
                             "layer3\n";

// Fixture giving each test a directory of its own as the working directory. Level files are named
// by relative paths such as data/levels/0/config.txt, so the levels built here find only what the
// test wrote there with writelevel.
class LevelFile : public ::testing::Test {
  protected:
    TempDir dir;
    // Must stay declared after dir: members are built in declaration order, so dir.path() is valid
    // here, and destroyed in reverse, so this one goes before the directory it was given.
    ScopedChdir cwd{dir.path()};
    // Passing its address to Level asks for the full level with maps and schedule; leaving it out
    // reads the header only. As a fixture member it outlives the levels local to a test.
    std::vector<ship> catalogue = threemodels();
};

// Both constructors read the same file and must agree on every header field. Only the tile maps
// tell them apart, which the last check covers.
TEST_F(LevelFile, HeaderFieldsAreReadInOrder) {
    writelevel(dir, 4, headerlines + maplines + "enemies\n");
    for (bool full : {false, true}) {
        std::unique_ptr<Level> level(full ? new Level(4, &catalogue) : new Level(4));
        SCOPED_TRACE(full ? "full" : "header");
        EXPECT_EQ(level->num, 4);
        EXPECT_STREQ(level->name, "Two Words");
        EXPECT_STREQ(level->description, "Briefing text.\n");
        EXPECT_EQ(level->alwaysopen, 1);
        ASSERT_EQ(level->numunlocks, 2);
        EXPECT_EQ(level->unlocks[0], 2);
        EXPECT_EQ(level->unlocks[1], 3);
        EXPECT_EQ(level->reward, -4);
        EXPECT_STREQ(level->tune, "battle");
        EXPECT_EQ(level->scrolltime, 30);
        EXPECT_EQ(level->layerrows[0], 2);
        EXPECT_EQ(level->layerrows[1], 1);
        EXPECT_EQ(level->layerrows[2], 0);
        EXPECT_EQ(level->layerspeed[0], 96.0f);
        EXPECT_EQ(level->layerspeed[1], 48.0f);
        EXPECT_EQ(level->layerspeed[2], 24.0f);
        EXPECT_EQ(level->underlayers, 2);
        EXPECT_EQ(level->lightpos[0], 320);
        EXPECT_EQ(level->lightpos[1], 240);
        EXPECT_EQ(level->lightpos[2], 100);
        EXPECT_EQ(level->lightcolor[0], 0.5f);
        EXPECT_EQ(level->lightcolor[1], 0.25f);
        EXPECT_EQ(level->lightcolor[2], 1.0f);
        // The file gives three colour numbers; the fourth component is not read from it and has to
        // be 1 even so.
        EXPECT_EQ(level->lightcolor[3], 1.0f);
        EXPECT_EQ(level->bosstime, -1.0f);
        EXPECT_TRUE(level->schedule.empty());
        EXPECT_EQ(level->leveltime, 0.0);
        EXPECT_EQ(level->tilemap != nullptr, full);
    }
}

// A map is one flat array of ten cells to a row, so file row r, column c is at r * 10 + c: the
// second row's first number, 10, is at index 10. Scrolling starts at the row count less one, which
// gives 1, 0 and -1 for layers of 2, 1 and 0 rows.
TEST_F(LevelFile, FullLevelReadsMapsRowMajorAndStartsAtTheLastRow) {
    writelevel(dir, 0, headerlines + maplines + "enemies\n");
    Level level(0, &catalogue);
    ASSERT_NE(level.tilemap, nullptr);
    for (int c = 0; c < 20; ++c) EXPECT_EQ(level.tilemap[0][c], c);
    for (int c = 0; c < 10; ++c) EXPECT_EQ(level.tilemap[1][c], 20 + c);
    EXPECT_EQ(level.scrollrow[0], 1);
    EXPECT_EQ(level.scrollrow[1], 0);
    EXPECT_EQ(level.scrollrow[2], -1);
    for (double offset : level.scrolloffset) EXPECT_EQ(offset, 0.0);
    // Without images no tile number names a loaded image, but the map keeps
    // its numbers.
    EXPECT_EQ(level.numtiles[0], 0);
    EXPECT_EQ(level.tileat(0, 0, 1), -1);
}

// Blanks and line endings go from the end of the name only: leading spaces and an inner tab stay,
// and a carriage return inside the name becomes a space. The briefing keeps its own line ending,
// whether LF or CRLF.
TEST_F(LevelFile, NameLineIsTrimmedAndBriefingKeptAsRead) {
    struct {
        const char* lines;
        const char* name;
        const char* description;
    } cases[] = {
        {"Two Words  \r\nBrief\r\n", "Two Words", "Brief\r\n"},
        {"   \nBrief\n", "", "Brief\n"},
        {"\nBrief\n", "", "Brief\n"},
        {"Tabbed\tname \t\nBrief\n", "Tabbed\tname", "Brief\n"},
        {"  Lead\rand\rcr\n\n", "  Lead and cr", "\n"},
    };
    for (const auto& c : cases) {
        // The same numbers follow every pair of lines, so finding the tune "t" shows that scanning
        // began right after the briefing line.
        writelevel(dir, 0, std::string(c.lines) + "0 0 0 t 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
        Level level(0);
        EXPECT_STREQ(level.name, c.name) << c.lines;
        EXPECT_STREQ(level.description, c.description) << c.lines;
        EXPECT_STREQ(level.tune, "t") << c.lines;
    }
}

// A name line longer than 31 bytes is cut there; its rest is the briefing and
// the file's second line is scanned as header numbers.
TEST_F(LevelFile, LongNameLineSpillsIntoTheBriefing) {
    // Opens with always open 1, no unlocks, reward 9, the tune and 5 seconds; the 3 after six
    // zeros is underlayers. Checking fields from both ends shows that the scan did not slip by a
    // word.
    const std::string numbers = "1 0 9 tune 5 0 0 0 0 0 0 3 0 0 0 0 0 0\n";
    struct {
        std::string line;
        std::string name;
        std::string description;
    } cases[] = {
        {std::string(30, 'a') + "\n", std::string(30, 'a'), ""},
        {std::string(31, 'b') + "\n", std::string(31, 'b'), "\n"},
        {std::string(31, 'c') + "\r\n", std::string(31, 'c'), "\r\n"},
        {std::string(31, 'd') + "rest of it\n", std::string(31, 'd'), "rest of it\n"},
    };
    for (const auto& c : cases) {
        // Thirty letters and their newline make 31 bytes and fit, so the briefing is the next
        // line. With 31 letters the newline itself is left over and becomes the briefing, which is
        // why those files get no briefing line: it would be scanned as numbers.
        const bool spills = c.description != "";
        // Where the name fits, the file needs a briefing line of its own.
        writelevel(dir, 0, c.line + (spills ? "" : "Own briefing\n") + numbers);
        Level level(0);
        EXPECT_EQ(level.name, c.name);
        EXPECT_EQ(level.description, spills ? c.description : "Own briefing\n");
        EXPECT_EQ(level.alwaysopen, 1) << c.line;
        EXPECT_EQ(level.reward, 9) << c.line;
        EXPECT_STREQ(level.tune, "tune") << c.line;
        EXPECT_EQ(level.underlayers, 3) << c.line;
    }
}

TEST_F(LevelFile, CrlfFileReadsLikeItsLfForm) {
    std::string crlf;
    // Puts a carriage return before each newline. The name loses it in trimming and the briefing
    // keeps it, while words and numbers must read as they do without it.
    for (char ch : headerlines + maplines + "enemies\ne 1 100 1\n") {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    writelevel(dir, 0, crlf);
    Level level(0, &catalogue);
    EXPECT_STREQ(level.name, "Two Words");
    EXPECT_STREQ(level.description, "Briefing text.\r\n");
    EXPECT_STREQ(level.tune, "battle");
    EXPECT_EQ(level.lightcolor[2], 1.0f);
    EXPECT_EQ(level.tilemap[0][19], 19);
    EXPECT_EQ(level.tilemap[1][9], 29);
    ASSERT_EQ(level.schedule.size(), 1u);
    EXPECT_EQ(level.schedule.front().id, 1);
}

// Negative counts become 0, row counts of 10000 and above become maxlayerrows, and underlayers is
// held to 0 to 3. With -3 unlocks no unlock number is taken from the file, so the 7 after it is
// still the reward.
TEST_F(LevelFile, CountsOutsideTheirRangesAreKeptWithinThem) {
    struct {
        const char* counts; // numunlocks, then the rest up to underlayers
        int numunlocks, reward, rows0, rows1, underlayers;
    } cases[] = {
        {"0 7 t 0 1 2 3 0 0 0 1", 0, 7, 1, 2, 1},
        {"-3 7 t 0 1 2 3 0 0 0 1", 0, 7, 1, 2, 1},
        {"0 7 t 0 -5 20000 0 0 0 0 -1", 0, 7, 0, maxlayerrows, 0},
        {"0 7 t 0 10000 10001 0 0 0 0 7", 0, 7, maxlayerrows, maxlayerrows, 3},
    };
    for (const auto& c : cases) {
        // The file ends right after the first map keyword, so no cell is ever read and the maps
        // show what they were filled with.
        writelevel(dir, 0, std::string("N\nB\n0 ") + c.counts + " 0 0 0 1 1 1\nlayer1\n");
        Level level(0, &catalogue);
        EXPECT_EQ(level.numunlocks, c.numunlocks) << c.counts;
        EXPECT_EQ(level.unlocks, nullptr) << c.counts;
        EXPECT_EQ(level.reward, c.reward) << c.counts;
        EXPECT_EQ(level.layerrows[0], c.rows0) << c.counts;
        EXPECT_EQ(level.layerrows[1], c.rows1) << c.counts;
        EXPECT_EQ(level.underlayers, c.underlayers) << c.counts;
        // The maps have the kept sizes and hold zeros where nothing was read.
        ASSERT_NE(level.tilemap, nullptr);
        // The last cell of the map, index 19 for two rows, shows that the array was sized and
        // zeroed for the kept count and not the one in the file.
        if (c.rows1 > 0) {
            EXPECT_EQ(level.tilemap[1][c.rows1 * 10 - 1], 0);
        }
        // The starting row follows the kept count too: 20000 rows in the file start at
        // maxlayerrows - 1.
        EXPECT_EQ(level.scrollrow[1], c.rows1 - 1);
    }
}

TEST_F(LevelFile, WordsAreBoundedByTheirFields) {
    // The tune keeps 15 characters and the rest of its word is skipped, so
    // the numbers after it stay in step.
    writelevel(dir, 0,
               "N\nB\n0 0 0 abcdefghijklmnopqrstuvwxyz 30 1 0 0 0 0 0 2 1 2 3 1 1 1\n"
               "layer1 1 2 3 4 5 6 7 8 9 10\n");
    Level level(0, &catalogue);
    EXPECT_STREQ(level.tune, "abcdefghijklmno");
    EXPECT_EQ(level.scrolltime, 30);
    EXPECT_EQ(level.layerrows[0], 1);
    EXPECT_EQ(level.underlayers, 2);
    EXPECT_EQ(level.lightpos[2], 3);
    EXPECT_EQ(level.tilemap[0][9], 10);

    // A keyword with more after it is not the keyword.
    const std::string longword(200, 'x');
    // Both words begin with a real keyword and run on for 200 more letters. Comparing only a
    // prefix, or a word cut to the keyword's length, would wrongly accept them.
    for (const std::string& word : {"layer1" + longword, "enemies" + longword}) {
        const bool map = word[0] == 'l';
        writelevel(dir, 1,
                   "N\nB\n0 0 0 t 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n" +
                       (map ? word + "\nlayer2\nlayer3\nenemies\n"
                            : "layer1\nlayer2\nlayer3\n" + word + "\n") +
                       "e 1 2 0\n");
        // The message is printed while the level is being constructed, so the capture has to start
        // before it.
        testing::internal::CaptureStdout();
        Level other(1, &catalogue);
        EXPECT_THAT(testing::internal::GetCapturedStdout(),
                    HasSubstr("data/levels/1/config.txt is not a valid level file!\n"))
            << word.substr(0, 8);
        // After a wrong map keyword the schedule is still read; after a wrong
        // schedule keyword it stays empty.
        EXPECT_EQ(other.schedule.size(), map ? 1u : 0u) << word.substr(0, 8);
    }
}

// Layer 1's turn meets "bogus", which is used up, so "layer3" is still there for layer 2 and
// matches. The exact comparison of the output also requires that the message appears once, not
// again for the layers after it.
TEST_F(LevelFile, AWrongLayerKeywordSkipsThatMapAndTestsTheNextWord) {
    writelevel(dir, 0,
               "N\nB\n0 0 0 t 0 1 1 1 0 0 0 0 0 0 0 0 0 0\n"
               "layer1 1 1 1 1 1 1 1 1 1 1\n"
               "bogus\n"
               "layer3 3 3 3 3 3 3 3 3 3 3\n"
               "enemies\n");
    testing::internal::CaptureStdout();
    Level level(0, &catalogue);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "data/levels/0/config.txt is not a valid level file!\n");
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(level.tilemap[0][c], 1);
        EXPECT_EQ(level.tilemap[1][c], 0) << "a map that was not read is all zeros";
        EXPECT_EQ(level.tilemap[2][c], 3);
    }
}

// Two rows need 20 cells but the file holds three numbers: cells 0 to 2 get 5, 6 and 7, and cells
// 3 to 19 stay zero. The output is captured only to keep it out of the test log.
TEST_F(LevelFile, AMapCutShortKeepsZerosAfterTheLastNumber) {
    writelevel(dir, 0, "N\nB\n0 0 0 t 0 2 0 0 0 0 0 0 0 0 0 0 0 0\nlayer1 5 6 7\n");
    testing::internal::CaptureStdout();
    Level level(0, &catalogue);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(level.tilemap[0][0], 5);
    EXPECT_EQ(level.tilemap[0][2], 7);
    for (int c = 3; c < 20; ++c) EXPECT_EQ(level.tilemap[0][c], 0);
    EXPECT_TRUE(level.schedule.empty());
}

// A level whose file is missing, or whose numbers stop early, has safe
// defaults in every field that was not read.
TEST_F(LevelFile, MissingFileOrNumbersLeaveSafeDefaults) {
    // Each text stops at a different point: before the name, after it, among the unlocks, after
    // the tune, and at an "x" where the first row count belongs. The numbers after that "x" must
    // not be picked up, so all row counts stay 0.
    struct {
        const char* text; // nullptr: no file
        const char* message;
    } cases[] = {
        {nullptr, "error loading data/levels/0/config.txt\n"},
        {"", "data/levels/0/config.txt is not a valid level file!\n"},
        {"Only a name\n", "data/levels/0/config.txt is not a valid level file!\n"},
        {"N\nB\n1 3 8", "data/levels/0/config.txt is not a valid level file!\n"},
        {"N\nB\n1 0 0 tune\n", "data/levels/0/config.txt is not a valid level file!\n"},
        {"N\nB\n1 0 0 tune 30 x 1 1\n", "data/levels/0/config.txt is not a valid level file!\n"},
    };
    for (const auto& c : cases) {
        // A new directory for each case keeps an earlier case's file from being found. It is
        // declared before the ScopedChdir that uses its path and so outlasts it.
        TempDir fresh;
        ScopedChdir into(fresh.path());
        if (c.text) writelevel(fresh, 0, c.text);
        for (bool full : {false, true}) {
            SCOPED_TRACE(std::string(c.text ? c.text : "(no file)") + (full ? " full" : ""));
            testing::internal::CaptureStdout();
            std::unique_ptr<Level> level(full ? new Level(0, &catalogue) : new Level(0));
            EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
            EXPECT_EQ(level->num, 0);
            // Only the texts starting with the line "N" have a briefing line; for the others, and
            // without a file, the description must be an empty string.
            if (!c.text || std::strncmp(c.text, "N\n", 2) != 0) {
                EXPECT_EQ(level->description[0], '\0');
            }
            // The text "1 3 8" announces three unlocks and holds one, so the count may be 1; in
            // the other cases it is 0. The array must exist exactly when the count is not 0.
            EXPECT_LE(level->numunlocks, 1);
            EXPECT_EQ(level->numunlocks == 0, level->unlocks == nullptr);
            for (int i = 0; i < numlayers; ++i) {
                EXPECT_EQ(level->layerrows[i], 0);
                EXPECT_EQ(level->layerspeed[i], 0.0f);
                EXPECT_EQ(level->tileat(i, 0, 0), -1);
            }
            EXPECT_EQ(level->underlayers, 0);
            EXPECT_EQ(level->bosstime, -1.0f);
            EXPECT_EQ(level->bounty, 0);
            EXPECT_TRUE(level->schedule.empty());
            EXPECT_EQ(level->lightcolor[3], 1.0f);
            // Checked only without a file, since a file that breaks off keeps what was read before
            // the break, such as its name or tune. Here even the full constructor leaves the map
            // null.
            if (!c.text) {
                EXPECT_EQ(level->tilemap, nullptr);
                EXPECT_EQ(level->name[0], '\0');
                EXPECT_EQ(level->tune[0], '\0');
                EXPECT_EQ(level->alwaysopen, 0);
                EXPECT_EQ(level->reward, 0);
                EXPECT_EQ(level->scrolltime, 0);
            }
            // A level that cannot be flown still updates without harm.
            std::list<ship> enemies;
            level->update(1.0, &enemies);
            EXPECT_TRUE(enemies.empty());
        }
    }
}

// Three unlocks are announced but the file ends after the 8, so the count drops to the one that
// was read and no reader of unlocks runs past it. The reward, never reached, stays 0.
TEST_F(LevelFile, UnlocksPresentBeforeTheFileEndsAreKept) {
    writelevel(dir, 0, "N\nB\n1 3 8");
    testing::internal::CaptureStdout();
    Level level(0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(level.alwaysopen, 1);
    ASSERT_EQ(level.numunlocks, 1);
    EXPECT_EQ(level.unlocks[0], 8);
    EXPECT_EQ(level.reward, 0);
}

} // namespace
