/*
 * Turns kills into cash and opened shop entries as they happen, and settles the mission's totals
 * at the clear. Both kill paths share the payment, but only the shot path advances numlevelkills,
 * which the rate and the full-clear test read later.
 */
#include "shell/mission/missionrewards.h"

#include "base/numeric.h"
#include "world/prices.h"

void openentry(std::vector<bool>& list, int i) {
    if (i >= 0 && i < int(list.size())) list[i] = true;
}

void openshipwithguns(missionplayer& p, const ship& s) {
    openentry(p.shopships, s.id);
    openentry(p.shopguns, s.gun1.id);
    openentry(p.shopguns, s.gun2.id);
}

void openbycode(missionplayer& p, int code, const std::vector<ship>& shipvec) {
    if (code > 0) {
        // The code indexes the catalogue directly, so it must fit that list as well as the shop's.
        if (code < int(p.shopships.size()) && code < int(shipvec.size()))
            openshipwithguns(p, shipvec[code]);
    } else if (code < 0) {
        // Negated in long long: the lowest int has no int negative.
        const long long g = -(long long)code;
        if (g < (long long)p.shopguns.size()) p.shopguns[g] = true;
    }
}

void paycash(int& cash, long long amount) {
    // Summed in long long so that a large payment meets the limit instead of wrapping round.
    cash = clampint((long long)cash + amount);
}

namespace {

void paykill(missionplayer& p, ship& enemy) {
    // The fraction is dropped: a price of 1020 pays 20.
    paycash(p.cash, shipprice(&enemy) / 50);
}

} // namespace

void creditshotkill(mission& m, ship& enemy, int k) {
    missionplayer* p = missionplayerof(m, k);
    if (!p) return;
    // Counted only once the player is found, so a kill that belongs to no player neither counts
    // nor pays.
    m.numlevelkills += 1;
    paykill(*p, enemy);
    if (enemy.unlock == 0)
        openshipwithguns(*p, enemy);
    else
        openbycode(*p, enemy.unlock, m.shipvec);
}

void creditramkill(mission& m, ship& enemy, int k) {
    missionplayer* p = missionplayerof(m, k);
    if (!p) return;
    paykill(*p, enemy);
    openshipwithguns(*p, enemy);
}

bool fullclear(const mission& m) {
    return m.numlevelkills == m.numlevelships;
}

void bookclear(mission& m) {
    // The casts keep the fraction, 3 of 4 giving 0.75 where int division would give 0; with no
    // ships scheduled the rate is 0 rather than a division by zero.
    const float rate = m.numlevelships > 0 ? float(m.numlevelkills) / float(m.numlevelships) : 0;
    const int num = m.level ? m.level->num : -1;
    for (missionplayer* p : {&m.p1, &m.p2})
        if (num >= 0 && num < int(p->rates.size()) && rate > p->rates[num]) p->rates[num] = rate;
    if (!fullclear(m) || !m.level) return;
    for (missionplayer* p : {&m.p1, &m.p2}) {
        if (!p->inplay) continue;
        paycash(p->cash, m.level->bounty);
        openbycode(*p, m.level->reward, m.shipvec);
    }
}
