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

// One frame of `row`'s logic, the row's phase being the current one: the
// screen tune rule with the row's tune, the logic, then the hand-over's music
// rule (handovertune) for whatever phase the logic left in `gamephase`.
void runphaserow(const phaserow& row);

// Runs the current phase's row; a phase without a row does nothing.
void runphaselogic();

// Draws the current phase; a phase without a row draws nothing.
void drawphase();

// The tune directory of `phase`, or null when it has none of its own.
const char* phasetune(int phase);

// Whether phases `a` and `b` play one tune: the same tune directory, or none
// of their own for either (the phases of a mission choose their music).
bool sharetune(int a, int b);

// The music of a hand-over, kept by the frame after each frame of logic that
// moved the phase from `from` to `to`: when the two play different tunes the
// music source is stopped, so the next phase starts its own; between phases
// that share a tune the music plays on.  However the logic set the phase,
// through the screen kit or by itself, the rule is the same.
void handovertune(int from, int to, unsigned source);
