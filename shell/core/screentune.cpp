#include "shell/core/screentune.h"

#include "audio/chiptune.h"

#include <AL/al.h>

void screentune(chiptune*& music, unsigned source, const char* dir, bool loop) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_INITIAL) return;
    // The source was stopped by the screen that handed over: this screen's
    // tune replaces the old one, and rewinding leaves the source initial so
    // that the music stream restarts it with the new tune.
    delete music;
    music = new chiptune(dir, loop);
    alSourcePlay(source);
    alSourceRewind(source);
}

void stopmusic(unsigned source) {
    // OpenAL ignores a stop while a source is initial, which is how the rule
    // above leaves it in the frame that chose a tune: a hand-over in that
    // same frame would let the stream start the tune of the screen just
    // left.  Played first, silently, the source does stop; the stream makes
    // a fresh source for the next tune, so the silenced one is never heard.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_INITIAL) {
        alSourcef(source, AL_GAIN, 0.0f);
        alSourcePlay(source);
    }
    alSourceStop(source);
}
