#pragma once
// Sound effects: short scores under "data/sfx/<id>/", rendered whole at
// start-up into the effect store and played on request, each on a fresh
// OpenAL source of its own.

#include <list>
#include <vector>

// Samples rendered per call while an effect is rendered whole.
constexpr int sfxblocksamples = 44100;
// Output level of every effect.
constexpr float sfxlevel = 8.0f;
// An effect is cut after this many seconds: a score with a note hours long
// would otherwise fill the memory at start-up.
constexpr int maxsfxseconds = 10;
// Effects in flight at most; requests beyond it are dropped.
constexpr int maxsfxinflight = 64;

// Empties both lists, then renders "data/sfx/0/", "data/sfx/1/", ... (relative
// to the working directory, without looping) until the first directory
// without data; an effect longer than `maxsfxseconds` is cut there, with a
// console message.  Entry i of `sfxdata` is effect i's PCM (16-bit interleaved
// stereo at 44100 Hz, allocated with new[] and never freed by the audio code;
// an effect that renders nothing still gets an array), entry i of `sfxsize`
// its sample count.  Needs no audio device.
void loadsfx(std::vector<short*>& sfxdata, std::vector<unsigned>& sfxsize);

// Called once per frame after domusic.  Starts every effect id queued in
// `sfxreqs` (front first) on a new source and empties the queue, then releases
// the sources of finished effects, oldest first, stopping at the first one
// still playing.  A request for an id that has no effect in the store, or one
// made while `maxsfxinflight` effects are in flight, is dropped.  A source or
// buffer that cannot be created ends the program with status 1; other OpenAL
// errors print one line.
void dosfx(std::list<unsigned>& sfxsources, const std::vector<short*>& sfxdata,
           const std::vector<unsigned>& sfxsize, std::list<int>& sfxreqs);
