#pragma once
// Keyboard and mouse: the twelve key slots and the command keys.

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
