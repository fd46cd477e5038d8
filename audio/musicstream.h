#pragma once
// The music stream: one OpenAL source fed with a queue of two quarter-second
// blocks of the current tune, topped up once per game frame.

#include "audio/chiptune.h"

// Samples in one block: a quarter second of 16-bit stereo at 44100 Hz.
constexpr int musicblocksamples = 22050;
// Blocks kept queued on the music source.
constexpr int musicqueuedblocks = 2;

// Called once per frame with the music source (which it may replace), the
// current tune and the music level (8.0 in normal play; 0 leaves the queue to
// play out).
//   - source playing: every block OpenAL has finished is replaced by the next
//     quarter second of `tune`, at most one for each queued block; a source
//     that runs dry meanwhile is left stopped, for the shell to restart;
//   - source initial (the caller has rewound it for a new tune): the source
//     and the buffers still queued on it are deleted, a fresh source is made
//     into `source`, the first two blocks are queued and it plays;
//   - source stopped: nothing.
// A buffer or source that cannot be created ends the program with status 1;
// any other OpenAL error prints one line and play goes on.
void domusic(unsigned int& source, chiptune* tune, float vol);
