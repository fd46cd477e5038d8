#pragma once
// The game's view of the play plane for drawing tests: the projection that the
// reshape callback loads and the camera that the display callback sets, plus
// the fixed GL state that start-up leaves on for the whole run.  Tests that
// draw as a screen would call these after ensureglcontext().

#include <array>

// Viewport 0,0,w,h; perspective of 45 degrees in y, aspect w/h, near 0.01,
// far 10000; then the modelview matrix: look from (32, 24, 58) at (32, 24, 0)
// with up (0, 1, 0) and scale by 0.1, so the 640 x 480 plane fills the window.
void setgamecamera(int w = 640, int h = 480);

// The state between drawing steps: lighting on with light 0 and colour
// material, 2-D texturing off, texture unit 0 active in GL_MODULATE, blending
// source alpha over one minus source alpha, depth test off.  Clears the colour
// buffer to opaque black.
void setgamedrawstate();

// Window pixel (column, row from the bottom) under the play-plane point
// (x, y), through the current matrices and viewport.
std::array<int, 2> planepixel(float x, float y);

// The RGBA bytes of the back buffer at the play-plane point (x, y).
std::array<int, 4> readplane(float x, float y);
