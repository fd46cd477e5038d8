#pragma once
// The game's view of the play plane for drawing tests: the projection that the
// reshape callback loads and the camera that the display callback sets, plus
// the fixed GL state that start-up leaves on for the whole run.  Tests that
// draw as a screen would call these after ensureglcontext().

#include <array>

// Viewport 0,0,w,h, then the game's own perspective (aspect w/h) and camera
// (shell/loop/camera.h), so the 640 x 480 plane fills the window.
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
