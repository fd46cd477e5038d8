#pragma once
// The three callbacks that make up every frame.

// Logic: snaps the window, paces the frame, runs the current phase's handler,
// advances the clock, feeds the audio and requests a redraw.
void idle();

// Drawing: clears, sets the camera over the 640 x 480 play plane, draws the
// current phase and, on request, the frame rate.
void display();

// Keeps viewport and projection in step with the window.
void reshape(int w, int h);
