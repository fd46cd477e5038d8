// The briefing and the launch: the two rows, CANCEL freeing the level, and
// what the mission frame finds after Accept, with and without player 2.

#include "shell/core/phases.h"
#include "shell/screens/briefing.h"
#include "shell/screens/missionmenu.h"
#include "tests/support/levelfiles.h"
#include "tests/shell/screenfixture.h"
#include "tests/shell/textfixture.h"
#include "tests/support/glcontext.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Drives the briefing screen one frame at a time on hangars, a mission list and a loaded level
// owned by the fixture, then checks what doconfirm wrote back into them. A test sets the ship
// indices, accept() presses fire on row 0, and expectlaunched() inspects the ship that p1ptr or
// p2ptr now points to. Tests that launch repeatedly must restore the phase and empty playership
// between rounds. The drawing test at the end stands apart from the fixture and reads its text
// back from the rendered frame.
class Briefing : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gamephase = phasemconfirm;
        writelevel(dir, 0, testlevel{});
        testlevel quiet;
        quiet.schedule = "";
        writelevel(dir, 1, quiet);
        // The list owns Level objects separate from `level`, so a launch can free the list while
        // the chosen level lives on. The null entry checks that freeing copes with a slot that
        // holds no level.
        levselect = {new Level(0), new Level(1), nullptr};
        level = new Level(0, &shipvec);
        p1hangar = {testship(0, 0, "Dart"), testship(1, 0, "Lance"), testship(2, 0, "Kite")};
        for (ship& s : p1hangar) s.player = 1;
    }
    void TearDown() override {
        freemissionlist(levselect);
        // After CANCEL `level` is already null, and deleting null does nothing, so no test has to
        // clean up for itself.
        delete level;
        ScreenTest::TearDown();
    }
    void frame() {
        screenframe([&] {
            doconfirm(gamephase, keys, selindex, p1hangar, p2hangar, p1ship, p2ship, p1ptr, p2ptr,
                      playership, levselect, lightpos, level,
                      missionstart{p1outship, p2outship, numlevelships, numlevelkills}, sfx);
        });
    }
    void accept() {
        selindex = 0;
        press(keyp1fire1);
        frame();
    }
    // The ship in play is `player`'s, ready at the start line.
    static void expectlaunched(const ship* s, int player, int id) {
        // A null pointer ends this helper before the fields are read; the calling test itself
        // carries on.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->player, player);
        EXPECT_EQ(s->id, id);
        EXPECT_EQ(s->x, 320);
        EXPECT_EQ(s->y, 10);
        EXPECT_EQ(s->ai, 0);
        EXPECT_EQ(s->armor, float(s->maxarmor));
        EXPECT_EQ(s->shield, float(s->maxshield));
    }

    TempDir dir;
    // Must be declared after `dir`: members are built in this order and destroyed in reverse, so
    // the directory exists before it is entered and is left before it goes away.
    ScopedChdir in{dir.path()};
    std::vector<ship> shipvec = {testship(0, 3, "Drone")};
    std::vector<Level*> levselect;
    Level* level = nullptr;
    std::vector<ship> p1hangar, p2hangar;
    int p1ship = 0, p2ship = 0;
    ship* p1ptr = nullptr;
    ship stale;
    ship* p2ptr = &stale; // left from an earlier mission, must be replaced
    std::list<ship> playership;
    float lightpos[4] = {640, 480, 1000, 0};
    // Starting at -1 makes a written 0 visible, as for numlevelkills or the flagship's id in
    // p1outship.
    int p1outship = -1, p2outship = -1, numlevelships = -1, numlevelkills = -1;
};

TEST_F(Briefing, UpOrDownTogglesTheRowsWithOneSound) {
    for (int slot : {keyp1down, keyp1up}) {
        const int before = selindex;
        press(slot);
        frame();
        EXPECT_EQ(selindex, 1 - before);
    }
    // Both keys in one frame make one move. The loop has brought selindex back to 0, so a second
    // toggle would leave it at 0 instead of 1.
    press(keyp1up);
    press(keyp1down);
    frame();
    EXPECT_EQ(selindex, 1);
    EXPECT_EQ(sounds(), std::vector<int>(3, sfxcursor));
    EXPECT_FALSE(anykey());
    EXPECT_EQ(gamephase, phasemconfirm);
}

TEST_F(Briefing, CancelFreesTheLevelAndReturnsToTheList) {
    selindex = 1;
    press(keyp1fire1);
    frame();
    EXPECT_EQ(level, nullptr);
    EXPECT_TRUE(handedover(phasemissionmenu, sfxcancel, false));
    // The mission list is still needed by the screen being returned to, so its three entries stay.
    EXPECT_EQ(levselect.size(), 3u);
    EXPECT_TRUE(playership.empty());
}

TEST_F(Briefing, LaunchingAHangarShipTakesItOutOfTheHangar) {
    ensureglcontext();
    // OpenGL transforms a light position by the modelview matrix when it is set. With the identity
    // here, the values read back below equal the level's own coordinates.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    p1hangar[2].armor = 3; // damaged in the hangar, repaired for the flight
    p1ship = 2;
    accept();
    ASSERT_EQ(playership.size(), 1u);
    EXPECT_EQ(p1ptr, &playership.front());
    expectlaunched(p1ptr, 1, 2);
    EXPECT_STREQ(p1ptr->name, "Kite");
    EXPECT_EQ(p1hangar.size(), 2u);
    EXPECT_EQ(p1hangar[1].id, 1);
    // Index 2 would lie past the end of the two ships left, so the selection returns to the
    // flagship.
    EXPECT_EQ(p1ship, 0);
    EXPECT_EQ(p1outship, 2);
    // An empty p2hangar is what keeps player 2 out, and the stale pointer must not survive the
    // launch.
    EXPECT_EQ(p2ptr, nullptr) << "player 2 is not in the game";
    EXPECT_EQ(p2outship, -1);

    EXPECT_TRUE(levselect.empty());
    EXPECT_NE(level, nullptr) << "the level lives on for the mission";
    EXPECT_EQ(lightpos[0], 100);
    EXPECT_EQ(lightpos[1], 200);
    EXPECT_EQ(lightpos[2], 300);
    EXPECT_EQ(lightpos[3], 0);
    float gl[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, gl);
    EXPECT_EQ(gl[0], 100) << "the light takes effect at once";
    EXPECT_EQ(gl[2], 300);
    EXPECT_EQ(numlevelships, 5);
    EXPECT_EQ(numlevelkills, 0);

    EXPECT_TRUE(handedover(phasegameplay, sfxconfirm, true));
}

TEST_F(Briefing, TheFlagshipFliesAsACopyAndBothPlayersStartTogether) {
    p2hangar = {testship(0, 0, "Dart"), testship(1, 0, "Lance")};
    p2ship = 1;
    accept();
    ASSERT_EQ(playership.size(), 2u);
    EXPECT_EQ(p1ptr, &playership.front());
    EXPECT_EQ(p2ptr, &playership.back());
    expectlaunched(p1ptr, 1, 0);
    expectlaunched(p2ptr, 2, 1);
    EXPECT_EQ(p1hangar.size(), 3u) << "the flagship stays home";
    EXPECT_EQ(p2hangar.size(), 1u);
    EXPECT_EQ(p2ship, 0);
    EXPECT_EQ(p1outship, 0);
    EXPECT_EQ(p2outship, 1);
}

TEST_F(Briefing, AnIndexOutsideTheHangarFliesTheFlagship) {
    // Id 4 tells this flagship from player 1's, which has id 0.
    p2hangar = {testship(4, 0, "Orb")};
    struct Case {
        int p1, p2;
    };
    // The first pair is one past the end of each hangar, three ships and one. The hangars need no
    // refilling between cases because a flagship flies as a copy.
    for (const Case& c : {Case{3, 1}, Case{-1, -7}, Case{INT_MAX, INT_MIN}}) {
        playership.clear();
        resumemusic();
        p1ship = c.p1;
        p2ship = c.p2;
        // The previous launch moved the phase on to gameplay.
        gamephase = phasemconfirm;
        accept();
        ASSERT_EQ(playership.size(), 2u) << c.p1;
        expectlaunched(p1ptr, 1, 0);
        expectlaunched(p2ptr, 2, 4);
        EXPECT_EQ(p1hangar.size(), 3u);
        EXPECT_EQ(p2hangar.size(), 1u);
        EXPECT_EQ(p1ship, 0);
        EXPECT_EQ(p2ship, 0);
    }
}

// A ship that came home from a mission keeps the motion it had when the
// mission ended; the launch puts it, and the flagship, on the start line at
// rest, whichever way it was moving.
TEST_F(Briefing, ALaunchedShipStartsAtRest) {
    struct Case {
        float vx, vy, ax, ay;
    };
    // Both signs appear in each component, and the last two cases have a single small value that
    // would vanish if truncated to a whole number.
    const Case cases[] = {
        {-106, 106, -2.5f, 1},
        {300, -300, 4, -4},
        {0.5f, 0, 0, 0},
        {0, 0, -0.01f, 0},
    };
    for (const Case& c : cases) {
        playership.clear();
        resumemusic();
        // Refilled for each case, since launching Lance removes it from the hangar.
        p1hangar = {testship(0, 0, "Dart"), testship(1, 0, "Lance")};
        p2hangar = {testship(2, 0, "Kite")};
        for (std::vector<ship>* hangar : {&p1hangar, &p2hangar}) {
            for (ship& s : *hangar) {
                s.vx = c.vx;
                s.vy = c.vy;
                s.ax = c.ax;
                s.ay = c.ay;
            }
        }
        // Player 1 takes a ship out of the hangar and player 2 flies a copied flagship, so both
        // ways of launching are covered.
        p1ship = 1;
        p2ship = 0;
        gamephase = phasemconfirm;
        accept();
        ASSERT_EQ(playership.size(), 2u) << c.vx;
        for (const ship& s : playership) {
            EXPECT_EQ(s.vx, 0) << "player " << s.player << ", case " << c.vx;
            EXPECT_EQ(s.vy, 0) << "player " << s.player << ", case " << c.vx;
            EXPECT_EQ(s.ax, 0) << "player " << s.player << ", case " << c.vx;
            EXPECT_EQ(s.ay, 0) << "player " << s.player << ", case " << c.vx;
        }
        expectlaunched(p1ptr, 1, 1);
        expectlaunched(p2ptr, 2, 2);
    }
}

// A save file may bring back a ship whose type or guns the catalogues lack:
// the launch flies it as loaded and looks nothing up.
TEST_F(Briefing, ALoadedShipOfAnUnknownTypeFliesAsLoaded) {
    ship odd = testship(99, 0, "Odd");
    odd.gun1.id = 55;
    odd.gun1.gunlevel = 9;
    odd.gun2.id = -3;
    p1hangar = {odd};
    accept();
    expectlaunched(p1ptr, 1, 99);
    EXPECT_EQ(p1ptr->gun1.id, 55);
    EXPECT_EQ(p1ptr->gun2.id, -3);
    // The ship sits at index 0, so 99 shows that p1outship holds the ship's id and not its place
    // in the hangar.
    EXPECT_EQ(p1outship, 99);
    EXPECT_EQ(gamephase, phasegameplay);
}

TEST_F(Briefing, AnEmptyScheduleCountsAsOneShip) {
    delete level;
    level = new Level(1, &shipvec);
    accept();
    EXPECT_EQ(numlevelships, 1);
    EXPECT_EQ(gamephase, phasegameplay);
}

TEST(BriefingDrawing, TitleCentredOverTheDescriptionAndTheRows) {
    const std::array<unsigned, 257>& font = preparedrawing();
    TempDir dir;
    ScopedChdir in(dir.path());
    testlevel l;
    l.name = "Dusk";
    writelevel(dir, 3, l);
    Level header(3);
    // Rates are indexed by level number, so level 3 reads the fourth entry. 99.9% is cut to 99%,
    // not rounded up to 100%.
    std::vector<float> rates = {0, 0, 0, 0.999f};
    drawmconfirm(1, 0, 0, &header, rates, font.data());
    const testcolour white{1, 1, 1};
    const std::string title = "Dusk - 99%";
    // Ten characters of 16 units make 160, so the centred title starts at 320 - 80 = 240.
    EXPECT_TRUE(lineshows(320 - 8 * int(title.size()), 432, title, white));
    EXPECT_TRUE(lineshows(128, 400, "Fly", white));
    EXPECT_TRUE(lineshows(128, 384, "and shoot.", white)) << "the backslash breaks the line";
    EXPECT_TRUE(lineshows(176, 192, "Accept Mission", white));
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(cellshows(176 + 16 * i, 160, "CANCEL" [i], { 1, 0.5f, 0.5f }));
    // The six letters end at x 272, so x 336 samples the bar with no glyph over it.
    const auto bar = readplane(176 + 16 * 10, 165);
    EXPECT_NEAR(bar[0], 128, 2) << "the olive bar behind CANCEL";

    // Without a level only the rows are drawn.
    setgamedrawstate();
    drawmconfirm(0, 0, 0, nullptr, rates, font.data());
    EXPECT_TRUE(cellempty(128, 400));
    EXPECT_TRUE(cellshows(176, 192, 'A', white));
}

} // namespace
