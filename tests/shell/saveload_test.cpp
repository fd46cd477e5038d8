// The save and load lists and the corrupt-save screen: the cursor, CANCEL,
// which slot a confirm writes or reads, the hand-overs, a file that has gone
// or is damaged, both players' campaigns through the phase machine, the reset
// after a damaged file, and what the screens draw.

#include "shell/core/globals.h"
#include "shell/core/phases.h"
#include "shell/loop/phasetable.h"
#include "shell/saves/saveslots.h"
#include "shell/screens/mainmenu.h"
#include "shell/screens/saveload.h"
#include "shell/screens/shopstock.h"
#include "tests/shell/savefixture.h"
#include "tests/shell/screenfixture.h"
#include "tests/shell/textfixture.h"
#include "tests/support/levelfiles.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using bools = std::vector<bool>;

// The SaveLists tests pass one key both to the code that writes or reads a slot and to encodesave,
// so expected and actual bytes can be compared whole.
constexpr const char* key = "List key";

// The path is relative. It serves both dir.file(), which places it under the temporary directory,
// and calls such as std::remove that resolve it against the current directory, which ScopedChdir
// has changed.
std::string slotname(int n) {
    return "data/saves/" + std::to_string(n) + ".qvs";
}

// Calls dosave and doload directly on campaigns the tests own, without the phase machine. A test
// opens a list, queues a confirm or cursor key, runs one frame and then inspects the phase, the
// lists, the campaign and the slot's bytes.
class SaveLists : public ScreenTest {
  protected:
    SaveLists() : in(dir.path()) {
        dir.mkdirs("data/saves");
        // The catalogues come before the campaigns because campaign() copies ships and a gun out
        // of shipvec and gunvec by index.
        gunvec = {testgun(0, "No Equip"), testgun(1, "Pulse"), testgun(2, "Spray")};
        shipvec = {testship(0, 0, "Dart"), testship(1, 0, "Lance"), testship(2, 0, "Kite")};
        mine = campaign(shipvec[2], 800);
        other = campaign(shipvec[1], 25);
    }
    // Some tests, such as the cursor one, end with the list still open, so its raw char* texts are
    // released here before the base fixture tears down.
    void TearDown() override {
        freesavelist(fileships, filedescs);
        ScreenTest::TearDown();
    }

    // Callers choose the first ship and the cash, which is enough to make two campaigns encode
    // differently. The current ship is the second one, so it is not the flagship, and its gun2
    // differs from the catalogue's Dart.
    campaignstore campaign(const ship& flagship, int cash) {
        campaignstore c;
        c.hangar = {flagship, shipvec[0]};
        c.hangar[1].gun2 = gunvec[2];
        c.shopships = {true, false, true};
        c.shopguns = {true, true, false};
        c.missions = {true, true, false, false};
        c.rates = {0.75f, 0, 0, 0};
        c.cash = cash;
        c.curship = 1;
        return c;
    }
    // Writes `c` as slot n, as an earlier save would have.
    void writeslot(int n, campaignstore& c) { ASSERT_TRUE(saveslot(n, key, c.view())); }
    std::string slotfile(int n) { return readfile(dir.file(slotname(n))); }
    bool slotexists(int n) { return std::filesystem::exists(dir.file(slotname(n))); }

    // The phase and the list have to be set together, since dosave is handed both. The tests rely
    // on a save list offering New File, which the load list does not have.
    void opensave(campaignstore& c) {
        gamephase = phasesavep1;
        listsaves(true, c.hangar, fileships, filedescs);
    }
    // Keeps a pointer to `c` for loadframe, so the campaign must outlive the frames run on it. In
    // the tests it is a local of the test or of one loop pass.
    void openload(int player, campaignstore& c) {
        gamephase = player == 1 ? phaseloadp1 : phaseloadp2;
        loadplayer = player;
        loading = &c;
        listsaves(false, c.hangar, fileships, filedescs);
    }
    void saveframe(campaignstore& c) {
        screenframe(
            [&] { dosave(gamephase, keys, selindex, key, c.view(), fileships, filedescs, sfx); });
    }
    // Needs openload first, because `loading` is null until then. What doload changes through the
    // view lands in the campaignstore itself, which is why tests check their own `got` afterwards.
    void loadframe() {
        playercampaign view = loading->view();
        screenframe([&] {
            doload(gamephase, keys, selindex, key, view, newmissions, fileships, filedescs, shipvec,
                   gunvec, loadplayer, sfx);
        });
    }
    // Puts the cursor straight on the entry and presses fire; nothing is written or read until the
    // next saveframe or loadframe.
    void confirm(int entry) {
        selindex = entry;
        press(keyp1fire1);
    }
    bool listsfreed() const { return fileships.empty() && filedescs.empty(); }

    // The order of these two matters: `dir` must exist before `in` enters it, and since members
    // are destroyed in reverse, `in` goes before the directory does.
    TempDir dir;
    ScopedChdir in;
    std::vector<gun> gunvec;
    std::vector<ship> shipvec;
    campaignstore mine, other;
    bools newmissions = bools(4, true);
    std::vector<int> fileships;
    std::vector<char*> filedescs;
    int loadplayer = 1;
    campaignstore* loading = nullptr;
};

TEST_F(SaveLists, TheCursorWrapsAtBothEnds) {
    opensave(mine);
    ASSERT_EQ(fileships.size(), 2u) << "New File and CANCEL";
    EXPECT_EQ(selindex, 0) << "the cursor starts on New File";
    // With two entries, up from 0 wraps to 1 and down from 1 wraps to 0. The third step, 0 down to
    // 1, is a plain move for contrast.
    const struct {
        int from, key, to;
    } steps[] = {{0, keyp1up, 1}, {1, keyp1down, 0}, {0, keyp1down, 1}};
    for (const auto& s : steps) {
        selindex = s.from;
        press(s.key);
        saveframe(mine);
        EXPECT_EQ(selindex, s.to);
        EXPECT_EQ(sounds(), std::vector<int>{sfxcursor});
    }
    EXPECT_EQ(gamephase, phasesavep1);
    EXPECT_TRUE(musicplaying());
}

TEST_F(SaveLists, CancelOnASaveListWritesNothing) {
    // No slot exists yet, so entry 0 is New File and entry 1 is CANCEL.
    opensave(mine);
    confirm(1);
    saveframe(mine);
    EXPECT_TRUE(handedover(phasemainmenu, sfxcancel, true));
    EXPECT_TRUE(listsfreed());
    EXPECT_FALSE(slotexists(0));
}

TEST_F(SaveLists, NewFileWritesTheFirstFreeSlotAndLaterSlotsStayHidden) {
    // The gap at slot 2 is the point: the list stops there, so slot 3 is not shown although its
    // file exists, and New File stands for slot 2.
    for (int n : {0, 1, 3}) writeslot(n, other);
    const std::string third = slotfile(3);
    opensave(mine);
    // The numbers are ship types, taken from the first ship of a hangar rather than the current
    // one. `other` leads with type 1 and flies type 0, and its slots show 1; New File shows 2, the
    // type of the first ship in `mine`.
    ASSERT_EQ(fileships, (std::vector<int>{1, 1, 2, 0})) << "slots 0 and 1, New File, CANCEL";
    EXPECT_STREQ(filedescs[2], "New File");
    confirm(2);
    saveframe(mine);
    EXPECT_TRUE(handedover(phasemainmenu, sfxconfirm, true));
    EXPECT_TRUE(listsfreed());
    EXPECT_EQ(slotfile(2), encodesave(key, mine.view()));
    EXPECT_EQ(slotfile(3), third);
}

TEST_F(SaveLists, ASlotIsOverwrittenWithTheCampaign) {
    // The slot starts with a campaign of another flagship and other cash, so a save that wrote
    // nothing would fail the comparison below.
    writeslot(0, other);
    opensave(mine);
    confirm(0);
    saveframe(mine);
    EXPECT_TRUE(handedover(phasemainmenu, sfxconfirm, true));
    EXPECT_EQ(slotfile(0), encodesave(key, mine.view()));
}

TEST_F(SaveLists, ASaveThatCannotBeWrittenIsRefusedAndTheSlotKeepsItsBytes) {
    // A campaign whose file would pass the size a load accepts.
    campaignstore huge = mine;
    // Dividing by 40 and adding one gives enough ships to pass the limit if each takes at least 40
    // bytes in the file. With a limit of 100, for example, 100 / 40 + 1 is 3 ships, or 120 bytes.
    huge.hangar.resize(std::size_t(maxsavefilebytes) / 40 + 1, shipvec[0]);
    const struct {
        const char* what;
        campaignstore* campaign;
        bool dirgone;
    } cases[] = {{"the save directory has gone", &mine, true},
                 {"the save is too large to load", &huge, false}};
    for (const auto& c : cases) {
        writeslot(0, other);
        const std::string was = slotfile(0);
        opensave(*c.campaign);
        // The directory is moved after the list was built, so slot 0 is still on offer and the
        // failure comes at the moment of writing.
        if (c.dirgone) std::filesystem::rename(dir.file("data/saves"), dir.file("data/gone"));
        confirm(0);
        testing::internal::CaptureStdout();
        saveframe(*c.campaign);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("Error opening save file for writing."), std::string::npos)
            << c.what << ": " << said;
        EXPECT_TRUE(handedover(phasemainmenu, sfxrefuse, true)) << c.what;
        EXPECT_TRUE(listsfreed()) << c.what;
        // The directory must be back before slotfile reads through it, and before any later case
        // writes its slot.
        if (c.dirgone) std::filesystem::rename(dir.file("data/gone"), dir.file("data/saves"));
        // For the oversized campaign the slot's file can be opened, so this holds only if the
        // refusal comes before the old file is truncated.
        EXPECT_EQ(slotfile(0), was) << c.what;
        // All cases share one fixture, so the music is set going again before the next hand-over
        // is checked.
        resumemusic();
    }
}

TEST_F(SaveLists, ALoadBringsTheCampaignBackAndReturnsToTheMainMenu) {
    writeslot(0, other);
    writeslot(1, mine);
    for (int player : {1, 2}) {
        // Starts from a campaign unlike either slot, and with every new-mission flag false, so the
        // values checked below must come from the load.
        campaignstore got = campaign(shipvec[0], 3);
        newmissions = bools(4, false);
        openload(player, got);
        confirm(1);
        resumemusic();
        loadframe();
        EXPECT_TRUE(handedover(phasemainmenu, sfxconfirm, true)) << player;
        EXPECT_TRUE(listsfreed());
        EXPECT_EQ(encodesave(key, got.view()), slotfile(1)) << player;
        // The flags follow the rates, not the open missions. Only mission 0 has a rate other than
        // 0 (0.75) and is not new; mission 1 is open but has rate 0, so it counts as new, as do
        // the two closed ones.
        EXPECT_EQ(newmissions, (bools{false, true, true, true}));
    }
}

TEST_F(SaveLists, PlayerOneLeavesForTheTitleWhileOwningNoShip) {
    campaignstore empty = mine;
    empty.hangar.clear();
    // The store's usual current ship, index 1, would point past the end of an empty hangar.
    empty.curship = 0;
    writeslot(0, empty);
    struct Case {
        int player;
        bool owns; // a ship before the list opened
        int entry; // 0 the slot (no ships), 1 CANCEL
        int phase;
        int sound;
    };
    // Ownership is judged when the list closes. Player 1 with a ship who loads the empty slot ends
    // at the title, while CANCEL goes by the hangar held before. Player 2 returns to the main menu
    // in each case here. Loading a slot without ships is a normal load, with the confirm sound.
    const Case cases[] = {
        {1, false, 1, phasetitle, sfxcancel},    {1, true, 1, phasemainmenu, sfxcancel},
        {2, false, 1, phasemainmenu, sfxcancel}, {1, true, 0, phasetitle, sfxconfirm},
        {2, true, 0, phasemainmenu, sfxconfirm},
    };
    for (const Case& c : cases) {
        campaignstore got = campaign(shipvec[0], 3);
        if (!c.owns) got.hangar.clear();
        openload(c.player, got);
        confirm(c.entry);
        resumemusic();
        loadframe();
        EXPECT_TRUE(handedover(c.phase, c.sound, true))
            << "player " << c.player << ", entry " << c.entry;
    }
}

TEST_F(SaveLists, ADamagedFileEmptiesTheHangarAndOpensTheCorruptSaveScreen) {
    writeslot(0, other);
    std::string damaged = slotfile(0);
    // Flips a single bit, leaving the file's length as it was, so it is the checksum that has to
    // notice.
    damaged[60] ^= 0x10;
    dir.write(slotname(0), damaged);
    campaignstore got = mine;
    openload(2, got);
    confirm(0);
    testing::internal::CaptureStdout();
    loadframe();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Save file data/saves/0.qvs is damaged: its checksum does not match.\n");
    EXPECT_TRUE(handedover(phasecorruptsave, sfxconfirm, true));
    EXPECT_TRUE(got.hangar.empty());
    // The emptied hangar has been checked, so it is put back to let one comparison of encoded
    // bytes cover all the other fields.
    got.hangar = mine.hangar;
    EXPECT_EQ(encodesave(key, got.view()), encodesave(key, mine.view()))
        << "nothing else was taken from the file";
    EXPECT_EQ(newmissions, bools(4, true));
    EXPECT_EQ(slotfile(0), damaged) << "the file is left for the player to look at";
}

TEST_F(SaveLists, ASlotThatHasGoneIsRefusedAndChangesNothing) {
    writeslot(0, other);
    // Both passes are player 1: with a ship the refusal leads to the main menu, without one to the
    // title.
    for (bool owns : {false, true}) {
        campaignstore got = mine;
        if (!owns) got.hangar.clear();
        const std::string was = encodesave(key, got.view());
        openload(1, got);
        // Removed after the list was opened, so the entry is still there to confirm but its file
        // is not.
        std::remove(slotname(0).c_str());
        confirm(0);
        testing::internal::CaptureStdout();
        loadframe();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error opening save file for reading.\n");
        EXPECT_TRUE(handedover(owns ? phasemainmenu : phasetitle, sfxrefuse, true))
            << "back where the list came from";
        EXPECT_EQ(encodesave(key, got.view()), was);
        EXPECT_TRUE(listsfreed());
        // The next pass needs the file again, as openload has to list it before it is removed.
        writeslot(0, other);
        resumemusic();
    }
}

// The phase machine with the shell's own state: what the main menu opens, the
// rows of both players, and the corrupt-save screen.
class SavePhases : public ::testing::Test {
  protected:
    // The phase machine works on the shell's global state, so the constructor sets the globals
    // these tests depend on instead of trusting what an earlier test left.
    SavePhases() : in(dir.path()) {
        dir.mkdirs("data/saves");
        for (int n = 0; n < 3; ++n) {
            testlevel l;
            // Mission 1 is the one not open from the start, which gives the pattern true, false,
            // true that the reset is checked against.
            l.alwaysopen = n != 1;
            l.headeronly = true;
            writelevel(dir, n, l);
        }
        numlevels = 3;
        gunvec = {testgun(0, "No Equip"), testgun(1, "Pulse"), testgun(2, "Spray")};
        // Wasp is the one type given 3 instead of 0, and it is the one type missing from the shop
        // after a reset.
        shipvec = {testship(0, 0, "Dart"), testship(1, 3, "Wasp"), testship(2, 0, "Kite")};
        source = testmusicsource();
        // Player 1 has played a while; player 2 is off.
        p1hangar = {shipvec[2], shipvec[0]};
        p1hangar[1].gun1.gunlevel = 5;
        p1shopships = {false, true, false};
        p1shopguns = {true, true, true};
        p1missions = {true, true, true};
        p1missionrates = {1, 0.5f, 0};
        newmissions = {false, false, true};
        p1cash = 4000;
        p1ship = 1;
        // Player 2's hangar, lists, cash and current ship all differ from player 1's, so a load
        // that skipped one of them would leave p2file() unequal to player 1's file.
        p2hangar.clear();
        p2shopships = {true, false, true};
        p2shopguns = {false, false, false};
        p2missions = {true, false, true};
        p2missionrates = {0, 0, 0};
        p2cash = 0;
        p2ship = 0;
        gamephase = phasemainmenu;
        selindex = 0;
    }
    // The globals outlive the test. The music pointer is cleared after the delete so that later
    // code does not use or free it again, and held keys and queued sounds are dropped so they
    // don't reach the next test.
    ~SavePhases() override {
        freesavelist(fileships, filedescs);
        delete music;
        music = nullptr;
        for (bool& k : keys) k = false;
        sfxreqs.clear();
    }
    // One frame of the current phase, its tune's absence kept off the log.
    void frame() {
        testing::internal::CaptureStderr();
        runphaselogic();
        testing::internal::GetCapturedStderr();
        alSourcePlay(source); // the music stream starts the next screen's tune
    }
    // Sets the row directly and runs one frame. The same helper serves the main menu, the lists
    // and the corrupt-save screen, since fire confirms on each.
    void choose(int row) {
        selindex = row;
        keys[keyp1fire1] = true;
        frame();
    }
    // The phase machine saves under corrupttext, the same string the corrupt-save screen draws, so
    // the expected bytes must be built with it and not with the key of the SaveLists tests.
    std::string p1file() {
        return encodesave(corrupttext, {p1hangar, p1shopships, p1shopguns, p1missions,
                                        p1missionrates, p1cash, p1ship});
    }
    std::string p2file() {
        return encodesave(corrupttext, {p2hangar, p2shopships, p2shopguns, p2missions,
                                        p2missionrates, p2cash, p2ship});
    }

    TempDir dir;
    ScopedChdir in;
};

TEST_F(SavePhases, EachPlayersCampaignGoesToASlotAndComesBackIntoEither) {
    const std::string one = p1file();
    choose(mainsavep1);
    // An ASSERT, because the next choose would act on some other screen if the list had not
    // opened.
    ASSERT_EQ(gamephase, phasesavep1);
    choose(0); // New File
    EXPECT_EQ(gamephase, phasemainmenu);
    EXPECT_EQ(readfile(dir.file(slotname(0))), one);

    choose(mainloadp2); // player 2 joins with player 1's campaign
    ASSERT_EQ(gamephase, phaseloadp2);
    choose(0);
    EXPECT_EQ(gamephase, phasemainmenu);
    EXPECT_EQ(p2file(), one);
    EXPECT_EQ(p2hangar.size(), 2u);

    // Player 2 moves on and is saved to a slot of its own; player 1 loads it.
    p2cash = 90;
    // Together with the cash this makes player 2's file differ from slot 0, so the load below
    // proves that slot 1 was read.
    p2missions = {false, false, true};
    const std::string two = p2file();
    choose(mainsavep2);
    ASSERT_EQ(gamephase, phasesavep2);
    choose(1); // New File, after slot 0
    EXPECT_EQ(readfile(dir.file(slotname(1))), two);
    choose(mainloadp1);
    ASSERT_EQ(gamephase, phaseloadp1);
    choose(1);
    EXPECT_EQ(gamephase, phasemainmenu);
    EXPECT_EQ(p1file(), two);
    EXPECT_EQ(p1cash, 90);
}

TEST_F(SavePhases, ADamagedLoadOfPlayerTwoEmptiesBothHangarsAndTheResetStartsAfresh) {
    std::string damaged = p1file();
    damaged[10] ^= 1;
    dir.write(slotname(0), damaged);
    choose(mainloadp2);
    testing::internal::CaptureStdout();
    // The frame prints the damage message; it is captured to keep it out of the test log, its
    // wording being checked in SaveLists.
    choose(0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(gamephase, phasecorruptsave);
    // doload is handed one campaign, so the emptying of the other player's hangar can be seen only
    // here, through the phase machine.
    EXPECT_TRUE(p1hangar.empty()) << "the other player's hangar goes too";
    EXPECT_TRUE(p2hangar.empty());
    EXPECT_EQ(p1cash, 4000) << "until the message is confirmed";

    // Up and down do nothing here; confirm resets both campaigns, silently.
    keys[keyp1down] = true;
    frame();
    EXPECT_EQ(gamephase, phasecorruptsave);
    // The key still being down shows that this screen does not consume it, which is why the test
    // releases it by hand.
    EXPECT_TRUE(keys[keyp1down]);
    keys[keyp1down] = false;
    // Sounds queued on the way in are dropped, so that the empty queue below speaks for the reset
    // alone.
    sfxreqs.clear();
    choose(0);
    EXPECT_EQ(gamephase, phasetitle);
    EXPECT_TRUE(sfxreqs.empty());
    EXPECT_FALSE(keys[keyp1fire1]);
    for (int player : {1, 2}) {
        const std::vector<ship>& hangar = player == 1 ? p1hangar : p2hangar;
        EXPECT_TRUE(hangar.empty());
        EXPECT_EQ(player == 1 ? p1cash : p2cash, 0);
        EXPECT_EQ(player == 1 ? p1ship : p2ship, 0);
        // Matches the level files written by the constructor, where mission 1 is not always open.
        // Player 1 had all three open before, so the list really was rebuilt.
        EXPECT_EQ(player == 1 ? p1missions : p2missions, (bools{true, false, true}))
            << "only the missions open from the start";
        EXPECT_EQ(player == 1 ? p1missionrates : p2missionrates, std::vector<float>(3, 0));
        EXPECT_EQ(player == 1 ? p1shopships : p2shopships, (bools{true, false, true}))
            << "the starting ships on sale";
        EXPECT_EQ(player == 1 ? p1shopguns : p2shopguns, bools(3, false));
    }
    EXPECT_EQ(newmissions, bools(3, true));
}

// Solid-coloured ship pictures, as a catalogue type's first image.
unsigned solidpicture(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    auto img = std::make_unique<gfx::image>();
    img->width = w;
    img->height = h;
    // Four bytes a pixel. Casting the width first makes the whole product size_t, so it is not
    // worked out in int.
    img->pixels.resize(size_t(w) * h * 4);
    for (size_t p = 0; p < img->pixels.size(); p += 4) {
        img->pixels[p] = r;
        img->pixels[p + 1] = g;
        img->pixels[p + 2] = b;
        img->pixels[p + 3] = 255;
    }
    unsigned tex = 0;
    glGenTextures(1, &tex);
    // The image is moved into loadtexture and must not be touched afterwards; only the texture
    // name is kept. A GL context has to be current, so the caller runs preparedrawing first.
    loadtexture(std::move(img), tex, GL_TEXTURE_2D);
    return tex;
}

TEST(SaveListDrawing, IconsTextsAndCancelRoundTheCursor) {
    const std::array<unsigned, 257>& font = preparedrawing();
    // Type 0 a red picture 16 x 24, type 1 a green one 20 x 33.
    std::vector<ship> shipvec = {
        testship(0, 0, "Dart", testgun(1, "Pulse"), testgun(0, "No"), 16, 24),
        testship(1, 0, "Lance", testgun(1, "Pulse"), testgun(0, "No"), 20, 33)};
    shipvec[0].tex[0] = solidpicture(16, 24, 255, 0, 0);
    shipvec[1].tex[0] = solidpicture(20, 33, 0, 255, 0);
    // The backslash breaks the text into two lines. A hex escape swallows every hex digit after
    // it, so the colon following each glyph code also ends the escape. The texts are arrays
    // because the list takes char*, not const char*.
    char slot0[] = "$1500\\\x80: 3 \x81: 4 \x82: 2";
    char slot1[] = "$7\\\x80: 1 \x81: 0 \x82: 5";
    // Slot 1's icon names no type of the catalogue: type 0's picture.
    const std::vector<int> icons = {1, 7, 0};
    // CANCEL has no text of its own here, yet the word is expected on screen below, so drawsave
    // must cope with the null entry.
    const std::vector<char*> texts = {slot0, slot1, nullptr};
    drawsave(0, icons, texts, shipvec, font.data());

    const testcolour white{1, 1, 1}, pink{1, 0.5f, 0.5f};
    // Row 5, the cursor's, at the bar: slot 0, its 33-unit picture drawn 32
    // high around y 232 (twice 33 / 2), its text's lines at 232 and 216.
    for (float y : {217.0f, 247.0f}) {
        // A picture 32 high around 232 spans 216 to 248, so both samples lie just inside it and
        // 249.5 lies just outside.
        const auto px = readplane(180, y);
        EXPECT_EQ(px[0], 0) << y;
        EXPECT_EQ(px[1], 255) << y;
    }
    EXPECT_EQ(readplane(180, 249.5f)[1], 0) << "above the picture";
    EXPECT_EQ(readplane(194, 232)[1], 255) << "20 wide from 176";
    EXPECT_EQ(readplane(198, 232)[1], 26) << "the blue bar beyond it";
    EXPECT_TRUE(cellshows(208, 232, '$', white));
    EXPECT_TRUE(cellshows(208 + 16 * 4, 232, '0', white));
    EXPECT_TRUE(cellshows(208, 216, 0x80, white)) << "the ship-count glyph";
    // Characters are 16 units apart. In the second line the glyph 0x81 is character 5, so it
    // stands at 208 + 80 = 288; 0x82 is character 10, and the last digit character 13.
    EXPECT_TRUE(cellshows(208 + 16 * 5, 216, 0x81, white));
    EXPECT_TRUE(cellshows(208 + 16 * 10, 216, 0x82, white));
    EXPECT_TRUE(cellshows(208 + 16 * 13, 216, '2', white));
    // Row 6: slot 1, faded to 0.95, with type 0's red picture 24 high
    // around 200.
    EXPECT_EQ(readplane(180, 189)[0], 242);
    // Full red faded to 0.95 is 255 * 0.95, about 242. The picture spans 188 to 212, so 189 and
    // 211 hit it while 186.5 and 213.5 miss.
    EXPECT_EQ(readplane(180, 211)[0], 242);
    EXPECT_EQ(readplane(180, 213.5f)[0], 0);
    EXPECT_EQ(readplane(180, 186.5f)[0], 0);
    EXPECT_EQ(readplane(194, 200)[0], 0) << "16 wide";
    EXPECT_TRUE(cellshows(208, 200, '$', white, 0.95f));
    EXPECT_TRUE(cellshows(224, 200, '7', white, 0.95f));
    EXPECT_TRUE(cellshows(208 + 16 * 3, 184, '1', white, 0.95f));
    // Row 4: CANCEL in pink at the list's left edge.
    EXPECT_TRUE(cellshows(176, 256, 'C', pink, 0.95f));
    EXPECT_TRUE(cellshows(176 + 16 * 5, 256, 'L', pink, 0.95f));
    // Rows 2 and 8 repeat slot 0 further out; no cash corner.
    EXPECT_TRUE(cellshows(208, 328, '$', white, 0.55f));
    // Three entries repeat every three rows, so slot 0 at row 5 shows again at rows 2 and 8. Rows
    // are 32 apart, which puts them at 232 + 96 = 328 and 232 - 96 = 136.
    EXPECT_TRUE(cellshows(208, 136, '$', white, 0.55f));
    EXPECT_TRUE(cellempty(608, 464));
    EXPECT_TRUE(cellempty(16, 464));
    // The bar: 23 cells from 176.
    EXPECT_EQ(readplane(540, 230)[2], 255);
    // 23 cells of 16 are 368 units, so the bar ends at 544: 540 is still inside it and 556 is past
    // it.
    EXPECT_EQ(readplane(556, 230)[2], 0);
}

TEST(CorruptSaveDrawing, TheMessageInRedInThreeLines) {
    const std::array<unsigned, 257>& testfont = preparedrawing();
    // drawphase takes no font argument, unlike drawsave, so the prepared glyphs are copied into
    // the shell's global font.
    std::copy(testfont.begin(), testfont.end(), font);
    gamephase = phasecorruptsave;
    drawphase();
    const std::string text = corrupttext;
    // Starts with one empty line so that back() is valid for the first character; each backslash
    // then opens another.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\\')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    ASSERT_EQ(lines.size(), 3u);
    // These lengths pin where the message is broken. At 16 units a character, the longest lines
    // run from 64 to 64 + 29 * 16 = 528.
    EXPECT_EQ(lines[0].size(), 29u);
    EXPECT_EQ(lines[1].size(), 29u);
    EXPECT_EQ(lines[2].size(), 21u);
    // Lines go down 16 units at a time, to 272, 256 and 240. The index is cast to int so the
    // subtraction is signed.
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lineshows(64, 272 - 16 * int(i), lines[i], {1, 0, 0})) << i;
}

} // namespace
