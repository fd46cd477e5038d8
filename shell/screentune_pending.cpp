// Stand-in for the screen music rule until the audio code brings the tunes:
// it keeps the source's states as the real rule does (a stopped source is
// left initial for the next tune), without making a tune.
#include "shell/screentune.h"

#include <AL/al.h>

void screentune(chiptune*& music, unsigned source, const char* dir, bool loop) {
    (void)music;
    (void)dir;
    (void)loop;
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_INITIAL) {
        alSourcePlay(source);
        alSourceRewind(source);
    }
}

void stopmusic(unsigned source) {
    alSourceStop(source);
}
