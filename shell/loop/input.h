#pragma once
// Keyboard and mouse: the twelve key slots and the command keys.

#include <list>

class ship;

// GLUT callbacks.
void keyboardKeyPressed(unsigned char key, int x, int y);
void keyboardKeyReleased(unsigned char key, int x, int y);
void specialKeyPressed(int key, int x, int y);
void specialKeyReleased(int key, int x, int y);
void mouseButtonPressed(int button, int state, int x, int y);
void mouseMotion(int x, int y);
void menu(int value);

// The key slot a keyboard key drives, or -1 for a key without one.
int keyslot(unsigned char key);

// Steers `player`'s first ship in `ships` towards the pointer by setting that
// player's four direction slots; `mouse` is the pointer in window pixels
// (origin top left), `window` the window size.
void domousecontrol(int player, bool* keys, int* mouse, int* window, std::list<ship>& ships);
