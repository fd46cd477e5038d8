#pragma once
// The hangar screens driven as the game drives them: a gun and ship catalogue
// built in code, player 1's hangar as the main menu opens it (CANCEL last),
// and one frame that runs the handler of the current phase (hangar, upgrade
// or gun choice), the upgrade with its stock ship looked up as the game does.

#include "shell/core/phases.h"
#include "shell/screens/gunchoice.h"
#include "shell/screens/hangar.h"
#include "shell/screens/upgrade.h"
#include "shell/screens/upgraderules.h"
#include "tests/shell/screenfixture.h"
#include "world/prices.h"

#include <vector>

// A catalogue gun that fires one shot of `damage` at every level, mountable
// in the slots `slots` names (bit 0 the first, bit 1 the second).
inline gun slotgun(int id, const char* name, int slots, int damage) {
    gun g = testgun(id, name);
    g.slot1 = slots & 1;
    g.slot2 = slots & 2;
    if (id == 0) return g;
    g.pattern = patternsingle;
    for (int k = 0; k < numshotkinds; ++k) g.edittables().damage[k] = damage;
    return g;
}

class HangarScreens : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (ship& s : hangar) s.player = 1;
        gamephase = phasehangar;
        openhangar(hangar);
    }
    void TearDown() override {
        delete selectedship;
        freegunlist(gunselect);
        ScreenTest::TearDown();
    }

    void frame() {
        screenframe([&] { handler(); });
    }
    // The handler of the current phase.
    void handler() {
        switch (gamephase) {
        case phasehangar:
            dohangar(gamephase, keys, selindex, hangar, selectedship, oldship, shipindex, sfx);
            break;
        case phaseupgrade:
            if (!selectedship) break;
            doupgrade(gamephase, keys, selindex, hangar, gunselect, selectedship, oldship,
                      stockship(shipvec, *selectedship), shipindex,
                      upgradeaccount{cash, p1ship, oldgun, gunvec, shopguns}, sfx);
            break;
        case phasegunup:
            dogunup(gamephase, keys, selindex, gunselect, selectedship, oldgun, sfx);
            break;
        default:
            break;
        }
    }
    // Presses `slot` and runs one frame.
    void key(int slot) {
        press(slot);
        frame();
    }
    // From the hangar, opens the upgrade screen on hangar entry `index` and
    // puts the cursor on `row`.  Takes the sounds.
    void upgrade(int index, int row = 0) {
        ASSERT_EQ(gamephase, phasehangar);
        selindex = index;
        key(keyp1fire1);
        ASSERT_EQ(gamephase, phaseupgrade);
        ASSERT_NE(selectedship, nullptr);
        sounds();
        selindex = row;
    }
    // From the upgrade screen, opens the gun list of slot 1 or 2.  Takes the
    // sounds.
    void gunlist(int slot) {
        ASSERT_EQ(gamephase, phaseupgrade);
        selindex = slot == 1 ? upgradegun1 : upgradegun2;
        key(keyp1fire1);
        ASSERT_EQ(gamephase, phasegunup);
        sounds();
    }
    ship& copy() { return *selectedship; }
    // Twice the price difference the copy would settle: negative is a cost.
    long long change() { return upgradechange(*selectedship, hangar[size_t(shipindex)]); }

    std::vector<gun> gunvec = {slotgun(0, "No Equip", 3, 0), slotgun(1, "Pulse", 1, 10),
                               slotgun(2, "Spray", 3, 14), slotgun(3, "Lancer", 3, 30),
                               slotgun(4, "Mortar", 2, 22)};
    std::vector<ship> shipvec = {testship(0, 0, "Dart", gunvec[1], gunvec[0]),
                                 testship(1, 0, "Lance", gunvec[2], gunvec[4])};
    // Player 1 may mount every type but Lancer.
    std::vector<bool> shopguns = {true, true, true, false, true};
    std::vector<ship> hangar = {shipvec[0], shipvec[1], shipvec[0]};
    std::vector<gun*> gunselect;
    ship* selectedship = nullptr;
    ship* oldship = nullptr;
    gun* oldgun = nullptr;
    int shipindex = -1, cash = 0, p1ship = 0;
};
