#pragma once
// The program's entry and exit.

// Opens the window, probes the graphics level, loads the content, opens the
// audio device and enters the GLUT main loop.  Returns 0 only if that loop
// ever returns.
int startgame(int argc, char** argv);

// Releases the music source, the audio context and device, and ends the
// process with status 0 (the Esc key).
[[noreturn]] void cleanup();
