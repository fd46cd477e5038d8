#pragma once
// The mission frame: one frame of a mission in flight, run by the phase
// machine while the mission is neither cleared nor failed.  After the flight
// it finds out who is still flying, brings a player who lost his ship back
// once in a copy of his flagship, and decides whether the mission is over.

#include "shell/mission/mission.h"

// Sets each player's in-flight flag: he has a ship among the player ships.
void markpresence(mission& m);

// For a player not in flight with ships in his hangar: when the ship he lost
// was of his flagship's type, the flagship falls back to its stock type;
// otherwise a copy of the flagship enters at the start line and is his ship.
void respawn(missionplayer& p, mission& m);

// No player ship left: failed.  No enemy left to come, to fly or to shoot
// while a player flies: cleared, and the books of the clear are kept.  Either
// way the music stops for the jingle and the end window's clock starts.
void decideend(mission& m);

// The music and the flight of a frame; what the cleared and failed phases run
// while their end window is open.
void runmissionsteps(mission& m);

// One frame of a mission in flight.
void domissionframe(mission& m);
