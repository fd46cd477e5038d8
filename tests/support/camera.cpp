/*
 * Sets up the game's view and drawing state for tests and reads drawn pixels back by their
 * position on the plane z = 0. The camera must be set before reading, since positions are
 * projected with whatever matrices and viewport are current.
 */
#include "tests/support/camera.h"

#include "platform/gl.h"
#include "shell/loop/camera.h"
#include <GL/glu.h>

#include <cmath>

void setgamecamera(int w, int h) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A height of 0 counts as 1, to avoid dividing by zero.
    gluPerspective(camerafovy, double(w) / double(h > 0 ? h : 1), cameranear, camerafar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(camerax, cameray, cameraheight, camerax, cameray, 0, 0, 1, 0);
    glScalef(camerascale, camerascale, camerascale);
}

void setgamedrawstate() {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    glNormal3f(0, 0, 1);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::array<int, 2> planepixel(float x, float y) {
    GLdouble model[16], proj[16];
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    GLdouble wx = 0, wy = 0, wz = 0;
    gluProject(x, y, 0, model, proj, view, &wx, &wy, &wz);
    // Window y counts from the bottom, as glReadPixels expects, so no flip is needed.
    return {int(std::floor(wx)), int(std::floor(wy))};
}

std::array<int, 4> readplane(float x, float y) {
    const auto p = planepixel(x, y);
    unsigned char rgba[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer holds the frame just drawn, so read before any swap.
    glReadBuffer(GL_BACK);
    glReadPixels(p[0], p[1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}
