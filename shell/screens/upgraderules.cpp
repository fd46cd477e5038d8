/*
 * Works out slots, budgets and payments for a ship being altered, taking sums and differences in
 * 64 bits; settlecash alone stores its result, and only after a range check.
 */
#include "shell/screens/upgraderules.h"

#include <climits>
#include <cstdint>

#include "world/prices.h"

bool priceusable(int price) {
    // The product is taken as the game always took it, in 32 bits.
    const std::int32_t twice = std::int32_t(std::uint32_t(price) * 2u);
    // 1073741823 doubles to 2147483646 and passes; 1073741824 wraps to a negative and fails.
    return twice > 0;
}

long long gunslots(const gun& g, bool firstslot) {
    if (!firstslot && g.id <= 0) return 0;
    return (long long)g.gunlevel + 1;
}

long long usedslots(const ship& s) {
    return gunslots(s.gun1, true) + gunslots(s.gun2, false);
}

long long freeslots(const ship& s, bool firstslot) {
    // The other gun is the one subtracted: with 6 expansion slots and a real second gun at level
    // 1, the first gun has 6 - 2 = 4.
    return (long long)s.expslots - (firstslot ? gunslots(s.gun2, false) : gunslots(s.gun1, true));
}

long long modsleft(const ship& copy, const ship& stock) {
    return (long long)copy.mods - copy.getSpecDiff(stock);
}

const ship& stockship(const std::vector<ship>& shipvec, const ship& copy) {
    if (copy.id >= 0 && copy.id < int(shipvec.size())) return shipvec[size_t(copy.id)];
    return copy;
}

long long upgradechange(ship& copy, ship& hangarship) {
    return 2 * ((long long)shipprice(&hangarship) - shipprice(&copy));
}

bool settlecash(int& cash, long long amount) {
    const long long sum = (long long)cash + amount;
    if (sum < INT_MIN || sum > INT_MAX) return false;
    cash = int(sum);
    return true;
}
