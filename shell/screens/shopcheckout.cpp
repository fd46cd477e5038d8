/*
 * Sells the ship picked in the shop, or sends the player back there. The offer is a pointer into
 * the shop list, found anew each frame from `shipindex`. Buying copies the ship into the hangar
 * and frees the list, while cancelling keeps the list for the shop to use again. While player 1
 * owns no ship, the cash is set to the price so that the normal payment check also covers the
 * first ship.
 */
#include "shell/screens/shopcheckout.h"

#include "base/numeric.h"
#include "base/textf.h"
#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/core/sfxids.h"
#include "shell/core/text.h"
#include "shell/screens/shop.h"
#include "shell/screens/shopstock.h"
#include "world/keyslots.h"
#include "world/prices.h"

namespace {

// The ship on offer, or null when `shipindex` names no ship of the list.
ship* offered(const std::vector<ship*>& shipselect, int shipindex) {
    // The result can also be null for an index in range, when the entry is CANCEL, so callers test
    // the pointer rather than the index.
    if (shipindex < 0 || shipindex >= int(shipselect.size())) return nullptr;
    return shipselect[shipindex];
}

void buy(ship& offer, int price, int& p1cash, std::vector<ship>& p1hangar,
         std::vector<ship>& p2hangar, int& p1ship, std::vector<ship*>& shipselect,
         std::vector<gun>& gunvec, std::vector<bool>& p1shopguns, std::vector<bool>& p2shopguns,
         std::vector<bool>& p1shopships) {
    p1cash -= price;
    // `offer` refers to an entry of `shipselect`, so it must be copied before the list is freed;
    // after freeshoplist the reference is dead.
    p1hangar.push_back(offer);
    p1hangar.back().player = 1;
    freeshoplist(shipselect);
    // Tested after the push, so a size of 1 means the hangar was empty before this purchase.
    if (p1hangar.size() == 1) {
        // The campaign's first ship: its guns become mountable, the starting
        // types leave the shop, and it is the ship flown next.
        defaultguns(p1hangar, p2hangar, gunvec, p1shopguns, p2shopguns);
        // The flags are cleared but the length is kept, so entry i still stands for ship type i.
        p1shopships.assign(p1shopships.size(), false);
        p1ship = 0;
    }
}

} // namespace

int offerprice(const std::vector<ship*>& shipselect, int shipindex) {
    ship* s = offered(shipselect, shipindex);
    return s ? shipprice(s) : 0;
}

void docheckout(int& gamephase, bool* keys, int& selindex, int& shipindex, int& p1cash,
                std::vector<ship>& p1hangar, std::vector<ship>& p2hangar, int& p1ship,
                std::vector<ship*>& shipselect, std::vector<gun>& gunvec,
                std::vector<bool>& p1shopguns, std::vector<bool>& p2shopguns,
                std::vector<bool>& p1shopships, std::list<int>& sfx) {
    ship* offer = offered(shipselect, shipindex);
    const int price = offerprice(shipselect, shipindex);
    // Runs before the key test, so the cash corner shows the grant from the first frame. With a
    // price of 500 the cash becomes 500, the check below passes, and buying leaves 0.
    if (p1hangar.empty() && offer) p1cash = price;
    togglecursor(keys, selindex, sfx);
    if (!keys[keyp1fire1]) return;

    if (selindex == 0) {
        // A price of 0 is what offerprice gives for no ship, so it is refused like a price above
        // the cash.
        if (offer && price > 0 && price <= p1cash) {
            buy(*offer, price, p1cash, p1hangar, p2hangar, p1ship, shipselect, gunvec, p1shopguns,
                p2shopguns, p1shopships);
            sfx.push_back(sfxcash);
            // `offer` was deleted with the list inside buy and must not be used from here on.
            handover(gamephase, phasemainmenu, keys, selindex);
        } else {
            sfx.push_back(sfxrefuse);
            stayafterconfirm(keys, selindex);
        }
    } else {
        // An empty hangar means the cash was only the first-ship grant, so it is withdrawn;
        // otherwise the player's own cash stays untouched.
        if (p1hangar.empty()) p1cash = 0;
        sfx.push_back(sfxcancel);
        handover(gamephase, phaseshop, keys, selindex);
    }
}

void drawcheckout(int selindex, int p1cash, int p2cash, const std::vector<ship*>& shipselect,
                  int shipindex, const unsigned* font) {
    cashcorner(p1cash, p2cash, font, "$%i");
    if (ship* s = offered(shipselect, shipindex)) {
        const int price = shipprice(s);
        // Wide, so no price can wrap the readout's figures.
        const int change = clampint(-(long long)price);
        // With a price of 300 and cash of 1000 the readout gets a change of -300 and a result of
        // 700. The sum is made in long long and clamped, as a large price could otherwise overflow
        // int.
        costreadout(change, clampint((long long)p1cash + change), p1cash, "$%i", "=$%i", font);

        setcolour(menuwhite);
        drawmenupicture(s->tex[0], 176, 424, s->texw, s->texh);
        drawstring(s->name, 208, 416, font);
        drawstring(textf("$%i", price).c_str(), 208, 384, font);
        drawstring(textf("Armor       %i", s->maxarmor).c_str(), 176, 352, font);
        drawstring(textf("Shield      %i", s->maxshield).c_str(), 176, 320, font);
        drawstring(textf("Speed       %i", truncint(s->speed)).c_str(), 176, 288, font);
        drawstring(textf("Agility     %i", truncint(s->agility)).c_str(), 176, 256, font);
        drawstring(textf("Exp. Slots  %i", s->expslots).c_str(), 176, 224, font);
        drawstring(textf("Gun1: %s", s->gun1.name).c_str(), 176, 192, font);
        drawstring(textf("Gun2: %s", s->gun2.name).c_str(), 176, 160, font);
    }
    drawtworowchoice({176, 128, 6, menublue, "Buy", menuyellow, "CANCEL", menupink}, selindex,
                     font);
}
