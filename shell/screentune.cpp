#include "shell/screentune.h"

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
    alSourceStop(source);
}
