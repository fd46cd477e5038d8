// The slot files on disk: a save replaces a slot whole or not at all, and a
// load reads a slot whole or changes nothing.

#include "shell/saves/saveslots.h"
#include "tests/shell/savefixture.h"
#include "tests/shell/screenfixture.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using bools = std::vector<bool>;

constexpr const char* key = "Slot key";

class SaveSlot : public ::testing::Test {
  protected:
    SaveSlot() : in(dir.path()) {
        dir.mkdirs("data/saves");
        gunvec = {testgun(0, "No Equip"), testgun(1, "Pulse")};
        shipvec = {testship(0, 0, "Dart"), testship(1, 0, "Lance")};
        first = campaign(1500, 1);
        second = campaign(99, 0);
    }

    campaignstore campaign(int cash, int type) {
        campaignstore c;
        c.hangar = {shipvec[type], shipvec[0]};
        c.shopships = {true, false};
        c.shopguns = {true, true};
        c.missions = {true, false, true};
        c.rates = {0.5f, 0, 1};
        c.cash = cash;
        c.curship = 1;
        return c;
    }

    // 26210 ships, then shop and mission lists that bring the file to the
    // limit with two ship types in the shop, one byte over it with three:
    // 40 + 40 * 26210 + 2 + 0 + 5 * 26 + 4 bytes.
    campaignstore biggest(int shopships) {
        campaignstore big = campaign(777, 1);
        big.hangar.assign(26210, shipvec[1]);
        big.shopships.assign(size_t(shopships), true);
        big.shopguns.clear();
        big.missions.assign(26, true);
        big.rates.assign(26, 0.5f);
        return big;
    }

    std::string slotfile(int n) {
        return readfile(dir.file("data/saves/" + std::to_string(n) + ".qvs"));
    }

    // The names in data/saves/.
    std::vector<std::string> savenames() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.file("data/saves")))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    slotload load(int slot, campaignstore& into) {
        playercampaign view = into.view();
        return loadslot(slot, key, shipvec, gunvec, view, newmissions);
    }

    TempDir dir;
    ScopedChdir in;
    std::vector<gun> gunvec;
    std::vector<ship> shipvec;
    campaignstore first, second;
    bools newmissions = bools(3, false);
};

TEST_F(SaveSlot, ASaveWritesTheWholeFileUnderTheSlotsNameAndNothingElse) {
    ASSERT_TRUE(saveslot(0, key, first.view()));
    EXPECT_EQ(slotfile(0), encodesave(key, first.view()));
    ASSERT_TRUE(saveslot(0, key, second.view()));
    EXPECT_EQ(slotfile(0), encodesave(key, second.view())) << "an old slot is replaced";
    ASSERT_TRUE(saveslot(1, key, first.view()));
    EXPECT_EQ(savenames(), (std::vector<std::string>{"0.qvs", "1.qvs"})) << "no temporary left";
}

// Runs `body` with files limited to `bytes`, as on a full disk: a write past
// the limit fails instead of ending the process.
template <class F> void withfilelimit(rlim_t bytes, F body) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldhandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    body();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldhandler);
}

TEST_F(SaveSlot, AFailedSaveLeavesTheOldSlotByteIdentical) {
    const std::string old = encodesave(key, first.view());
    ASSERT_GT(old.size(), 100u);
    struct Case {
        const char* what;
        const char* cause;          // in the console's second line
        bool asuser;                // the superuser writes into a read-only directory anyway
        std::function<bool()> save; // the save under the failing condition
    };
    const Case cases[] = {
        {"a full disk", "cannot write", false,
         [&] {
             bool saved = true;
             withfilelimit(100, [&] { saved = saveslot(0, key, second.view()); });
             return saved;
         }},
        {"the temporary name taken by a directory", "cannot create", false,
         [&] {
             dir.mkdirs("data/saves/0.qvs.tmp");
             const bool saved = saveslot(0, key, second.view());
             fs::remove(dir.file("data/saves/0.qvs.tmp"));
             return saved;
         }},
        {"a read-only directory", "cannot create", true,
         [&] {
             chmod(dir.file("data/saves").c_str(), 0555);
             const bool saved = saveslot(0, key, second.view());
             chmod(dir.file("data/saves").c_str(), 0755);
             return saved;
         }},
    };
    for (const Case& c : cases) {
        if (c.asuser && geteuid() == 0) continue;
        ASSERT_TRUE(saveslot(0, key, first.view()));
        testing::internal::CaptureStdout();
        const bool saved = c.save();
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(saved) << c.what;
        EXPECT_EQ(slotfile(0), old) << c.what;
        EXPECT_EQ(savenames(), std::vector<std::string>{"0.qvs"}) << c.what;
        EXPECT_NE(console.find("Error opening save file for writing. Make sure data "
                               "directory has write permissions.\n"),
                  std::string::npos)
            << c.what << ": " << console;
        EXPECT_NE(console.find(c.cause), std::string::npos) << c.what << ": " << console;
    }
}

// The last step, the rename over the slot, can fail too: here the slot's
// name is held by a directory with something in it.  The save reports the
// failure and leaves no temporary file for a later save to trip over.
TEST_F(SaveSlot, AFailedRenameReportsTheFailureAndLeavesNoTemporaryFile) {
    dir.mkdirs("data/saves/0.qvs/kept");
    testing::internal::CaptureStdout();
    const bool saved = saveslot(0, key, first.view());
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(saved);
    EXPECT_NE(console.find("cannot rename"), std::string::npos) << console;
    EXPECT_EQ(savenames(), std::vector<std::string>{"0.qvs"}) << "no temporary left";
    EXPECT_TRUE(fs::is_directory(dir.file("data/saves/0.qvs/kept")));
}

TEST_F(SaveSlot, WithoutTheSavesDirectoryNothingIsWritten) {
    fs::remove(dir.file("data/saves"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(saveslot(0, key, first.view()));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fs::exists(dir.file("data/saves"))) << "the game never creates it";
}

TEST_F(SaveSlot, ALoadReadsASlotWholeOrChangesNothing) {
    ASSERT_TRUE(saveslot(0, key, first.view()));
    std::string damaged = slotfile(0);
    damaged[50] ^= 1;
    dir.write("data/saves/1.qvs", damaged);
    dir.mkdirs("data/saves/2.qvs");
    ASSERT_EQ(mkfifo(dir.file("data/saves/3.qvs").c_str(), 0644), 0);
    dir.write("data/saves/4.qvs", std::string(size_t(maxsavefilebytes) + 1, '\0'));
    dir.write("data/saves/5.qvs", slotfile(0) + "\n");
    struct Case {
        int slot;
        slotload result;
        const char* console;
    };
    const Case cases[] = {
        {9, slotgone, "Error opening save file for reading.\n"},
        {1, slotdamaged, "Save file data/saves/1.qvs is damaged: its checksum does not match.\n"},
        {2, slotdamaged, "Save file data/saves/2.qvs is damaged: it is not a regular file.\n"},
        {3, slotdamaged, "Save file data/saves/3.qvs is damaged: it is not a regular file.\n"},
        {4, slotdamaged, "Save file data/saves/4.qvs is damaged: it is too large.\n"},
        {0, slotloaded, ""},
        {5, slotloaded, ""}, // a newline after the checksum is no damage
    };
    for (const Case& c : cases) {
        campaignstore got = campaign(5, 0);
        got.hangar.pop_back();
        const std::string was = encodesave(key, got.view());
        testing::internal::CaptureStdout();
        EXPECT_EQ(load(c.slot, got), c.result) << c.slot;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console) << c.slot;
        if (c.result == slotloaded)
            EXPECT_EQ(encodesave(key, got.view()), encodesave(key, first.view()));
        else
            EXPECT_EQ(encodesave(key, got.view()), was) << c.slot << ": nothing changed";
    }
}

// A slot that a text tool or a copy gave a newline after its checksum loads
// whole, and saved again to another slot gives the bytes it was saved with.
TEST_F(SaveSlot, ASlotWithANewlineAfterItsChecksumLoadsAndSavesBackTheSame) {
    ASSERT_TRUE(saveslot(0, key, first.view()));
    const std::string original = slotfile(0);
    for (const std::string tail : {"\n", "\r\n", "\n\n"}) {
        dir.write("data/saves/0.qvs", original + tail);
        campaignstore got = campaign(5, 0);
        testing::internal::CaptureStdout();
        EXPECT_EQ(load(0, got), slotloaded) << tail.size();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << tail.size();
        EXPECT_EQ(got.cash, 1500);
        ASSERT_TRUE(saveslot(1, key, got.view()));
        EXPECT_EQ(slotfile(1), original) << tail.size();
    }
}

// The writer keeps to the size the reader takes: a save of exactly the
// largest size is written and loads; one byte more is not written, and the
// slot keeps its old bytes.
TEST_F(SaveSlot, ASaveTheLoadWouldRefuseAsTooLargeIsNotWritten) {
    struct Case {
        int shopships;
        bool written;
    };
    for (const Case& c : {Case{2, true}, Case{3, false}}) {
        campaignstore big = biggest(c.shopships);
        const std::string bytes = encodesave(key, big.view());
        ASSERT_EQ(long(bytes.size()), maxsavefilebytes + (c.written ? 0 : 1));

        ASSERT_TRUE(saveslot(0, key, first.view()));
        const std::string old = slotfile(0);
        testing::internal::CaptureStdout();
        const bool saved = saveslot(0, key, big.view());
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(saved, c.written) << bytes.size();
        EXPECT_EQ(savenames(), std::vector<std::string>{"0.qvs"}) << "no temporary left";
        if (c.written) {
            EXPECT_EQ(console, "");
            EXPECT_EQ(slotfile(0), bytes);
            campaignstore got = big;
            got.hangar.clear();
            got.cash = 0;
            EXPECT_EQ(load(0, got), slotloaded);
            EXPECT_EQ(got.hangar.size(), 26210u);
            EXPECT_EQ(got.cash, 777);
        } else {
            EXPECT_EQ(slotfile(0), old) << "the old slot stays";
            EXPECT_EQ(console, "Error opening save file for writing. Make sure data directory "
                               "has write permissions.\n(the save would be 1048577 bytes, more "
                               "than the 1048576 a slot holds; slot 0 is unchanged)\n");
            // The reader would have turned it away.
            dir.write("data/saves/1.qvs", bytes);
            campaignstore got = big;
            testing::internal::CaptureStdout();
            EXPECT_EQ(load(1, got), slotdamaged);
            testing::internal::GetCapturedStdout();
            fs::remove(dir.file("data/saves/1.qvs"));
        }
    }
}

// The read limit guards memory: what follows the checksum is ignored even
// when it takes the file past the limit, so a save of the largest size with a
// newline after it loads.  A save that itself runs past the limit is still
// too large, whatever follows it, and changes nothing.
TEST_F(SaveSlot, BytesAfterTheChecksumNeverTakeASaveOverTheLimit) {
    const std::string largest = encodesave(key, biggest(2).view());
    ASSERT_EQ(long(largest.size()), maxsavefilebytes);
    const std::string over = encodesave(key, biggest(3).view());
    ASSERT_EQ(long(over.size()), maxsavefilebytes + 1);
    campaignstore empty = biggest(2);
    empty.hangar.clear();
    empty.cash = 0;

    // Each file is loaded into lists of the lengths it stores, so that only
    // the limit can turn it away.
    struct Case {
        std::string file;
        std::size_t shopships;
        slotload result;
    };
    const Case cases[] = {
        {largest + "\n", 2, slotloaded},
        {largest + std::string(5000, 'x'), 2, slotloaded},
        {over, 3, slotdamaged},
        {over + "\n", 3, slotdamaged},
    };
    for (const Case& c : cases) {
        dir.write("data/saves/0.qvs", c.file);
        campaignstore got = empty;
        got.shopships.assign(c.shopships, false);
        const std::string was = encodesave(key, got.view());
        testing::internal::CaptureStdout();
        EXPECT_EQ(load(0, got), c.result) << c.file.size();
        const std::string console = testing::internal::GetCapturedStdout();
        if (c.result == slotloaded) {
            EXPECT_EQ(console, "") << c.file.size();
            EXPECT_EQ(got.hangar.size(), 26210u);
            EXPECT_EQ(got.cash, 777);
        } else {
            EXPECT_EQ(console, "Save file data/saves/0.qvs is damaged: it is too large.\n")
                << c.file.size();
            EXPECT_EQ(encodesave(key, got.view()), was) << "nothing changed";
        }
    }
}

} // namespace
