#pragma once
// The phase table: for each phase, in one row, the logic that idle runs, the
// drawing that display calls and the tune its screen plays.  A new screen is
// plugged in by adding its row to the table in phasetable.cpp.

#include <vector>

struct phaserow {
    int phase;
    // The screen's tune directory, kept by the screen tune rule before each
    // frame of its logic; null for a phase that chooses its own music.
    const char* tune;
    void (*logic)();   // one frame of the phase's logic; it never draws
    void (*drawing)(); // the phase's picture; it changes no state
};

// Every row, one per phase.
extern const std::vector<phaserow> phasetable;

// The row of `phase`, or null when the phase has none.
const phaserow* findphase(int phase);

// Runs the current phase's tune rule and logic once; a phase without a row
// does nothing.
void runphaselogic();

// Draws the current phase; a phase without a row draws nothing.
void drawphase();

// The tune directory of `phase`, or null when it has none of its own.
const char* phasetune(int phase);
