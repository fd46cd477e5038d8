/*
 * Brings up GLUT, a 640 x 480 window and GLEW, in that order since glewInit needs the context the
 * window creates.
 */
#include "shell/startup.h"

#include "platform/gl.h"
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

int startgame(int argc, char** argv) {
    std::printf("Game launched...");
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    glutCreateWindow("Quorvane");
    glewInit();
    glutMainLoop();
    return 0;
}

void cleanup() {
    std::exit(0);
}
