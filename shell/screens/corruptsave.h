#pragma once
// The corrupt-save screen, shown after a load found its file damaged.  Its
// message is `corrupttext`, drawn by drawmessage in red; the same text keys
// the save checksum.  Confirming starts both campaigns afresh at the title.

#include "shell/saves/savefile.h"
#include "world/gun.h"
#include "world/ship.h"

#include <vector>

// Both players as a fresh start-up leaves them: no ships and no cash, the
// flagship flown next, the missions open from the start (by the headers of
// the `numlevels` levels), every mission new with rate 0, the starting ship
// types on sale and no gun type mountable.
void resetcampaigns(int numlevels, std::vector<ship>& shipvec, std::vector<gun>& gunvec,
                    playercampaign& p1, playercampaign& p2, std::vector<bool>& newmissions);

// One frame of the screen: confirm resets both campaigns and opens the title,
// with no sound.  Other keys are left alone.
void docorruptsave(int& gamephase, bool* keys, int& selindex, int numlevels,
                   std::vector<ship>& shipvec, std::vector<gun>& gunvec, playercampaign& p1,
                   playercampaign& p2, std::vector<bool>& newmissions);
