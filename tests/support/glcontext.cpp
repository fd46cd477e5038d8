#include "tests/support/glcontext.h"

#include "platform/gl.h"
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Under a full parallel test run the shared display can refuse a connection
// for a moment (its listen queue is full while it serves other programs);
// GLUT would end the process on the first refusal, so wait for the display
// to take a connection first.
bool waitfordisplay() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (Display* d = XOpenDisplay(nullptr)) {
            XCloseDisplay(d);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace

void ensureglcontext() {
    static int window = 0;
    if (window) {
        glutSetWindow(window);
        return;
    }
    ASSERT_NE(std::getenv("DISPLAY"), nullptr)
        << "this test needs an X display; run it through tools/run-tests.sh";
    ASSERT_TRUE(waitfordisplay()) << "the display " << std::getenv("DISPLAY")
                                  << " took no connection within 10 s";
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
