#pragma once
// Which handler and which drawing each phase has.

// Runs the logic of the current phase once; a phase without logic does nothing.
void runphaselogic();

// Draws the current phase; a phase without drawing draws nothing.
void drawphase();
