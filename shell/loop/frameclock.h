#pragma once
// Frame pacing and the window snap, apart from GLUT so they can be reasoned
// about (and tested) with any clock.

#include <functional>

// Shortest and longest simulated frame, in seconds.
constexpr double minframetime = 1.0 / 120.0;
constexpr double maxframetime = 1.0 / 30.0;

// Measures the frame since *oldtime (milliseconds of `now`).  While less than
// minframetime has passed it sleeps 1 ms at a time and looks again; a longer
// frame than maxframetime is simulated as maxframetime, and the time lost to
// that clamp is dropped.  Stores the measured (unclamped) time in *oldtime and
// returns the frame time in seconds.
double measureframe(int* oldtime, const std::function<int()>& now,
                    const std::function<void()>& sleep1ms);

// The window keeps a whole multiple of 640 x 480, the multiple following the
// height.  Returns true, with the size to ask for, when a window of w x h
// must be resized; a full-screen window is never resized.
bool windowsnap(int w, int h, bool fullscreen, int* neww, int* newh);
