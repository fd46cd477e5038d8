#pragma once
// What a mission pays: a kill's cash and the shop stock it opens, and, when a
// mission is cleared, the rates, the bounty and the reward.

#include "shell/mission/mission.h"

// Opens entry i of a shop list; an i that names no entry opens nothing.
void openentry(std::vector<bool>& list, int i);

// Opens ship type s.id in p's ships and the guns s carries in p's guns.
void openshipwithguns(missionplayer& p, const ship& s);

// Opens what an unlock or reward code names: above 0 that ship type of the
// catalogue with the guns it carries there, below 0 the gun of the negated
// number.  0, and a code that names no type or gun, open nothing.
void openbycode(missionplayer& p, int code, const std::vector<ship>& shipvec);

// Adds `amount` to a player's cash, holding it within the int range.
void paycash(int& cash, long long amount);

// A kill by one of player k's shots: it counts towards the mission, pays a
// fiftieth of the enemy's price and opens what the enemy's unlock names, its
// own type with its guns when that is 0.
void creditshotkill(mission& m, ship& enemy, int k);

// A kill by player k's ramming ship: it pays like a shot kill and opens the
// enemy's own type with its guns whatever its unlock; it does not count, so
// the mission can no longer be cleared in full.
void creditramkill(mission& m, ship& enemy, int k);

// Every scheduled enemy was destroyed by a player's shot.
bool fullclear(const mission& m);

// The books of a cleared mission: the destruction rate becomes each player's
// best rate of this mission when it beats it; on a full clear every player
// still in flight gets the bounty and the reward.
void bookclear(mission& m);
