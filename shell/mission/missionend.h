#pragma once
// The end of a mission.  Once the mission frame has decided it, play runs on
// for the end window (5 s of game time, 10 s when every scheduled enemy was
// shot down) while the jingle plays; then the campaign is settled and the
// game returns to the main menu.

#include "shell/mission/mission.h"

// Whether play still runs on after the mission was decided.
bool endwindowopen(const mission& m);

// The ships still flying at the end of a cleared mission go home repaired: a
// ship of another type than its player's flagship joins his hangar and is the
// one he flies next; a ship of the flagship's type is not kept (the flagship
// itself never left).  A survivor whose player has no hangar at all cannot
// come from a launch: the game ends with status -2.
void returnsurvivors(mission& m);

// The cleared mission is no longer new; the missions it unlocks open for both
// players, new when neither had them open.
void openunlockedmissions(mission& m);

// Throws away what is left of the flight: ships, shots, particles and the
// level.
void discardflight(mission& m);

// One frame of the cleared or failed phase: the frame runs on while the end
// window is open; once it closes, a cleared mission returns its survivors and
// opens its unlocked missions, the flight is thrown away, every key slot of
// both players is released and the main menu takes over.
void doendofmission(mission& m);
