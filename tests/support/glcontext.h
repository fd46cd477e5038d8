#pragma once
// A GL context for tests: one hidden-from-nobody GLUT window of 640 x 480 on
// the test display (the private Xvfb that tools/run-tests.sh starts).

// Creates the window once per process and makes its context current.  Fails
// the calling test when no display is reachable.
void ensureglcontext();
