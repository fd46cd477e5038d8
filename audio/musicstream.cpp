#include "audio/musicstream.h"

#include "audio/alerror.h"

#include <AL/al.h>
#include <algorithm>
#include <cstdio>

namespace {

// A pending error that this call did not cause (the shell's, or an earlier
// frame's) must not be taken for a failed buffer creation.  Returns whether
// one was pending, so that it is still reported as an ordinary error.
bool takependingerror() {
    return alGetError() != AL_NO_ERROR;
}

// Renders the next block of `tune` into a new buffer and queues it.
void queueblock(unsigned int source, unsigned int buffer, chiptune* tune, float vol, short* block) {
    if (tune)
        tune->parse16(block, musicblocksamples, vol);
    else
        std::fill(block, block + musicblocksamples, short(0));
    alBufferData(buffer, AL_FORMAT_STEREO16, block, musicblocksamples * sizeof(short), samplerate);
    alSourceQueueBuffers(source, 1, &buffer);
}

// The buffers still queued on a source that a new tune replaces are never
// played again.  An initial source refuses to unqueue them, so it is played
// silently and stopped first, which marks them all as processed.
void deletequeuedbuffers(unsigned int source) {
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    if (queued <= 0) return;
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcePlay(source);
    alSourceStop(source);
    for (ALint i = 0; i < queued; i++) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (buffer != 0) alDeleteBuffers(1, &buffer);
    }
}

bool stillplaying(unsigned int source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Replaces the blocks the source has played.  A source that runs out of
// queued audio while a block is being rendered (rendering slower than
// playback: a slow or busy machine, a long frame just before the queue
// empties) is stopped by OpenAL, and a stopped source counts every queued
// buffer as processed, so the count alone would never fall to 0.  The refill
// therefore renders at most one block for each queued buffer and ends once
// the source is no longer playing; the shell then restarts the screen's tune
// as after any other stop.
void refill(unsigned int source, chiptune* tune, float vol, short* block) {
    ALint processed = 0, queued = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (ALint rendered = 0; processed > 0 && rendered < queued; rendered++) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        alDeleteBuffers(1, &buffer);
        bool earlier = takependingerror();
        alGenBuffers(1, &buffer);
        ALenum err = alGetError();
        if (err != AL_NO_ERROR) {
            std::printf("Music Playing Error Generating OpenAL Buffers (%d, %d)\n", int(processed),
                        int(buffer));
            failalcreation(err);
        }
        queueblock(source, buffer, tune, vol, block);
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        if (alGetError() != AL_NO_ERROR || earlier) {
            std::printf("Error when leaving AL queue update.\n");
            std::fflush(stdout);
        }
        if (!stillplaying(source)) break;
    }
}

void start(unsigned int& source, chiptune* tune, float vol, short* block) {
    bool earlier = takependingerror();
    deletequeuedbuffers(source);
    alDeleteSources(1, &source);
    earlier = takependingerror() || earlier;
    alGenSources(1, &source);
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // Bounded, so a queue that refuses buffers cannot spin for ever.
    for (int made = 0; queued < musicqueuedblocks && made < musicqueuedblocks; made++) {
        ALuint buffer = 0;
        // The check below covers the source just made as well as the buffer.
        alGenBuffers(1, &buffer);
        ALenum err = alGetError();
        if (err != AL_NO_ERROR) {
            std::printf("Music Initial Error Generating OpenAL Buffers\n");
            failalcreation(err);
        }
        queueblock(source, buffer, tune, vol, block);
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        if (queued < musicqueuedblocks) earlier = takependingerror() || earlier;
    }
    alSourceRewind(source);
    alSourcePlay(source);
    if (alGetError() != AL_NO_ERROR || earlier) {
        std::printf("Error when leaving AL queue init.\n");
        std::fflush(stdout);
    }
}

} // namespace

void domusic(unsigned int& source, chiptune* tune, float vol) {
    if (vol == 0.0f) return;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    short block[musicblocksamples];
    if (state == AL_PLAYING || state == AL_PAUSED)
        refill(source, tune, vol, block);
    else if (state == AL_INITIAL)
        start(source, tune, vol, block);
}
