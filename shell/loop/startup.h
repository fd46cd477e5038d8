#pragma once
// The program's entry and exit.

// Opens the window, probes the graphics level, loads the content, opens the
// audio device and enters the GLUT main loop.  Returns 0 only if that loop
// ever returns.
int startgame(int argc, char** argv);

// The GL state that stays on for the whole run: light 0 placed from
// g_lightpos, colour material, lighting, normal rescaling and blending of
// source alpha over one minus source alpha.
void setfixedglstate();

// Releases the music source, the audio context and device, and ends the
// process with status 0 (the Esc key).
[[noreturn]] void cleanup();
