#pragma once
// The flight of one mission frame: everything that moves, fires, hits,
// smokes and leaves, in the order the frame runs it.  Each step works on the
// mission it is given.

#include "shell/mission/mission.h"

// Fires a ship's guns with triggers t1 and t2 into `out`: both guns are asked
// before either fires, then each fires as many volleys as its cooldown owes,
// so its rate holds whatever the frame's length.
void fireguns(ship& s, bool t1, bool t2, std::list<shot>& out);

// The mouse steers its player's ship, when that player has one in flight.
void steerbymouse(mission& m);

// Each player ship moves and, while its armour is above 0, fires by its
// player's trigger keys.
void flyplayers(mission& m);

// Each enemy moves, fires by its own triggers (a wreck too) and is rammed by
// the player ships; a collision that takes its armour from above 0 to 0 or
// below is a ram kill of that player.
void flyenemies(mission& m);

// Each enemy shot moves and hits the first player ship it overlaps; it
// credits nothing.  Then its particles.
void flyenemyshots(mission& m, bool trailpulse);

// Each player shot moves and hits the first enemy in list order that it
// overlaps; the hit that takes the enemy's armour from above 0 to 0 or below
// is a kill of the shot's player.  Then its particles.
void flyplayershots(mission& m, bool trailpulse);

// Damaged ships smoke, wrecks burn and burst: enemies first, then players.
void showdamage(mission& m);

// Removes burst or escaped ships and spent or departed shots: enemies, player
// ships (a player's ship pointer is cleared with his ship), enemy shots, then
// player shots.
void removegone(mission& m);

// Mouse steering, the level's clock and schedule, both fleets and both shot
// lists, the particles, and the removal of what is gone.
void flymission(mission& m);
