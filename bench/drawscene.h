#pragma once
// A mission in flight built from the shipped content, for drawing
// benchmarks: a window on the current X display (Mesa's software renderer
// under the tests' Xvfb), the catalogues, mission 0's three lit layers, and
// ships, shots and particles spread over the play plane.

#include <string>

// Opens the game's window and loads the content once.  Returns an empty
// string when ready, else why not.
std::string openmissionscene();

// Fills the play lists: `ships` ships (two of them the players'), `shots`
// shots of their guns (half each side), `particles` particles of every kind,
// all at fixed pseudo-random places, with the HUD, the cash corner and the
// mouse marker on.
void fillmissionscene(int ships, int shots, int particles);

// The game's display callback: one frame of the mission, finished.
void drawmissionframe();

// Writes the frame last shown as raw RGBA bytes, 640 x 480, bottom row
// first: frames drawn before and after a change to the drawing can then be
// compared byte for byte.
void dumpmissionframe(const std::string& path);
