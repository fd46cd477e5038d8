#include "tests/support/glcontext.h"

#include "platform/gl.h"
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>

void ensureglcontext() {
    static int window = 0;
    if (window) {
        glutSetWindow(window);
        return;
    }
    ASSERT_NE(std::getenv("DISPLAY"), nullptr)
        << "this test needs an X display; run it through tools/run-tests.sh";
    int argc = 1;
    char name[] = "quorvane-test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    window = glutCreateWindow("quorvane-test");
    ASSERT_GT(window, 0);
    glewInit();
}
