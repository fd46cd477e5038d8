/*
 * Translates GLUT key and mouse events into the shared keys array, setting a slot on press and
 * clearing it on release, and into one-off commands on other globals. Press and release handlers
 * choose the slot through the same mapping, keyslot or arrowslot, so that a release clears what
 * its press set. Only keys without a slot go on to the commands.
 */
#include "shell/loop/input.h"

#include "platform/gl.h"
#include "shell/core/globals.h"
#include "shell/core/phases.h"
#include "shell/loop/startup.h"
#include "world/keyslots.h"
#include "world/ship.h"

#include <GL/freeglut.h>

#include <cstdlib>

int keyslot(unsigned char key) {
    switch (key) {
    // Both cases share a slot, so a change of Shift or Caps Lock between press and release still
    // clears the right one.
    case 'A':
    case 'a':
        return keyp1left;
    case 'W':
    case 'w':
        return keyp1up;
    case 'D':
    case 'd':
        return keyp1right;
    case 'S':
    case 's':
        return keyp1down;
    case 'Z':
    case 'z':
    case ' ':
    case 13:
    case 3:
        return keyp1fire1;
    case 'X':
    case 'x':
    case ',':
    case '<':
        return keyp1fire2;
    case '4':
        return keyp2left;
    case '8':
        return keyp2up;
    case '6':
        return keyp2right;
    case '5':
        return keyp2down;
    case '0':
        return keyp2fire1;
    case '.':
        return keyp2fire2;
    default:
        return -1;
    }
}

namespace {

// The primary gun of the first ship in flight, or null.
gun* firstplayergun() {
    // The pointer goes into the vector's storage, so it is fetched anew for each key press and not
    // kept.
    return playership.empty() ? nullptr : &playership.front().gun1;
}

} // namespace

void keyboardKeyPressed(unsigned char key, int, int) {
    const int slot = keyslot(key);
    if (slot >= 0) {
        keys[slot] = true;
        return;
    }
    // Esc ends the game: cleanup() does not return.
    if (key == 27) cleanup();
    const bool inflight = gamephase == phasegameplay;
    switch (key) {
    case 'K':
    case 'k':
        // Flips the slot with no key held, so it can stay on by itself; releasing a real fire key
        // clears it too.
        if (inflight) keys[keyp1fire1] = !keys[keyp1fire1];
        break;
    case 'L':
    case 'l':
        if (inflight) keys[keyp1fire2] = !keys[keyp1fire2];
        break;
    case 'P':
    case 'p':
        if (inflight) paused = !paused;
        break;
    case 'O':
    case 'o':
        // Steps 0, 1, 2 and back to 0; at 0 mouseButtonPressed ignores the buttons.
        if (inflight) mouseplayer = (mouseplayer + 1) % 3;
        break;
    case 'G':
    case 'g':
        GFX_LEVEL = (GFX_LEVEL + 1) % 3;
        break;
    case 'f':
        if (!g_fullscreen)
            glutFullScreen();
        else
            glutReshapeWindow(640, 480);
        // idle hands this flag to windowsnap, which then leaves the full-screen size alone.
        g_fullscreen = !g_fullscreen;
        break;
    case '-':
        if (gun* g = firstplayergun(); g && g->gunlevel > 0) --g->gunlevel;
        break;
    case '+':
        // The test comes before the step, so level 8 still rises to 9, the top; the minus key
        // stops at 0.
        if (gun* g = firstplayergun(); g && g->gunlevel <= 8) ++g->gunlevel;
        break;
    default:
        break;
    }
}

void keyboardKeyReleased(unsigned char key, int, int) {
    const int slot = keyslot(key);
    if (slot >= 0) keys[slot] = false;
}

namespace {

int arrowslot(int key) {
    switch (key) {
    case GLUT_KEY_LEFT:
        return keyp1left;
    case GLUT_KEY_UP:
        return keyp1up;
    case GLUT_KEY_RIGHT:
        return keyp1right;
    case GLUT_KEY_DOWN:
        return keyp1down;
    default:
        return -1;
    }
}

} // namespace

void specialKeyPressed(int key, int, int) {
    const int slot = arrowslot(key);
    if (slot >= 0)
        keys[slot] = true;
    else if (key == GLUT_KEY_F1)
        showfps = !showfps;
}

void specialKeyReleased(int key, int, int) {
    const int slot = arrowslot(key);
    // The arrows share player one's slots with A, W, D and S, so releasing one key clears the slot
    // even while the other is held.
    if (slot >= 0) keys[slot] = false;
}

void mouseButtonPressed(int button, int state, int, int) {
    if (mouseplayer != 1 && mouseplayer != 2) return;
    int slot;
    if (button == GLUT_LEFT_BUTTON)
        slot = playerkey(mouseplayer, keyp1fire1);
    else if (button == GLUT_RIGHT_BUTTON)
        slot = playerkey(mouseplayer, keyp1fire2);
    else
        return;
    keys[slot] = state == GLUT_DOWN;
}

void mouseMotion(int x, int y) {
    g_mousePosition[0] = x;
    g_mousePosition[1] = y;
}

void menu(int value) {
    if (value == 0) std::exit(0);
    glutPostRedisplay();
}
