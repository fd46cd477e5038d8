/*
 * Turns each GLUT idle call into one step of the game. idle resets the globals that hold for a
 * single frame, measures dt, lets the phase's logic use it, then feeds the audio and posts a
 * redraw, so that display shows the state the logic left. A pause skips the measuring and the
 * logic, while audio and drawing go on.
 */
#include "shell/loop/frame.h"

#include "audio/musicstream.h"
#include "audio/soundeffects.h"
#include "base/textf.h"
#include "platform/gl.h"
#include "shell/core/globals.h"
#include "shell/core/text.h"
#include "shell/loop/camera.h"
#include "shell/loop/frameclock.h"
#include "shell/loop/phasetable.h"

#include <GL/freeglut.h>

#include <unistd.h>

void idle() {
    int neww, newh;
    if (windowsnap(g_windowSize[0], g_windowSize[1], g_fullscreen, &neww, &newh))
        glutReshapeWindow(neww, newh);

    framerate = -1;
    // Only the mission frame lowers it, to fade out before a boss.
    musicvolume = 8.0f;
    // Each mission frame finds out afresh who is still flying.
    p1inplay = false;
    p2inplay = false;

    // oldtime stands still during a pause, so the first frame afterwards measures the whole pause
    // and is clamped to maxframetime.
    if (!paused) {
        dt = measureframe(
            &oldtime, [] { return glutGet(GLUT_ELAPSED_TIME); }, [] { usleep(1000); });
        // dt lies between 1/120 and 1/30 here, so this cannot divide by zero and gives 30 to 120.
        framerate = 1 / dt;
        runphaselogic();
        gametime += dt;
    }

    if (music) domusic(source, music, musicvolume);
    dosfx(sfxsources, sfxdata, sfxsize, sfxreqs);
    glutPostRedisplay();
}

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glLightfv(GL_LIGHT0, GL_POSITION, g_lightpos);
    glNormal3f(0, 0, 1);

    glPushMatrix();
    // Eye and target share x and y, so the view runs straight along the z axis with y up.
    gluLookAt(camerax, cameray, cameraheight, camerax, cameray, 0, 0, 1, 0);
    glScalef(camerascale, camerascale, camerascale);
    drawphase();
    if (showfps) {
        // Red at 30 frames a second and below (and while paused), green at 120.
        const double c = (framerate - 30) / 90;
        glColor4f(float(1 - c), float(c), 0, 1);
        drawstring(textf("%f", framerate).c_str(), 0, 0, font);
    }
    glPopMatrix();
    glutSwapBuffers();
}

void reshape(int w, int h) {
    glViewport(0, 0, w, h);
    g_windowSize[0] = w;
    g_windowSize[1] = h;
    const double aspect = double(w) / (h == 0 ? 1 : h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(camerafovy, aspect, cameranear, camerafar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
