/*
 * Renders numbered scores to PCM once, then plays that PCM on request. loadsfx fills two parallel
 * vectors, and an effect's id is its index in both. dosfx consumes the requests and appends each
 * new source to sfxsources, so that list runs from oldest to newest and is released from the
 * front. Each source has one buffer of its own, deleted along with it.
 */
#include "audio/soundeffects.h"

#include "audio/alerror.h"
#include "audio/chiptune.h"
#include "base/textf.h"

#include <AL/al.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Renders a non-looping tune whole: block after block until one comes back
// short (the tune ended in it, or had ended before it), or it reaches the
// longest an effect may last.
std::vector<short> renderwhole(chiptune& tune, const std::string& dir) {
    // Counts left and right samples separately: 10 s at 44100 Hz stereo is 882000, which is
    // exactly 20 blocks of 44100.
    constexpr std::size_t longest = std::size_t(maxsfxseconds) * samplerate * 2;
    std::vector<short> pcm;
    std::unique_ptr<short[]> block(new short[sfxblocksamples]);
    for (;;) {
        if (pcm.size() >= longest) {
            // One more block tells an effect that ends just here from a longer one.
            if (tune.parse16(block.get(), sfxblocksamples, sfxlevel) > 0)
                std::printf("Sound effect %s plays longer than %d s; cut there\n", dir.c_str(),
                            maxsfxseconds);
            pcm.resize(longest);
            return pcm;
        }
        int got = tune.parse16(block.get(), sfxblocksamples, sfxlevel);
        pcm.insert(pcm.end(), block.get(), block.get() + got);
        if (got < sfxblocksamples) return pcm;
    }
}

bool instore(int id, const std::vector<short*>& sfxdata, const std::vector<unsigned>& sfxsize) {
    // The range tests come first, so sfxdata[id] is read only for an index inside both vectors.
    return id >= 0 && size_t(id) < sfxdata.size() && size_t(id) < sfxsize.size() &&
           sfxdata[id] != nullptr;
}

void startsfx(std::list<unsigned>& sfxsources, const short* pcm, unsigned samples) {
    ALuint source = 0;
    alGenSources(1, &source);
    alSourceRewind(source);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL holds an error until it is read, so this one check covers both the source and the
    // buffer.
    ALenum err = alGetError();
    if (err != AL_NO_ERROR) {
        std::printf("Sfx Error Generating OpenAL Buffers\n");
        failalcreation(err);
    }
    // The size is in bytes, and OpenAL copies the samples, so several sources can play the same
    // stored effect at once.
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm, ALsizei(samples * sizeof(short)), samplerate);
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourceRewind(source);
    alSourcePlay(source);
    sfxsources.push_back(source);
}

} // namespace

void loadsfx(std::vector<short*>& sfxdata, std::vector<unsigned>& sfxsize) {
    sfxdata.clear();
    sfxsize.clear();
    for (int i = 0;; i++) {
        const std::string dir = textf("data/sfx/%d/", i);
        chiptune tune(dir.c_str(), false);
        if (!tune.hasData()) return;
        std::vector<short> pcm = renderwhole(tune, dir);
        short* data = new short[std::max<size_t>(pcm.size(), 1)];
        std::copy(pcm.begin(), pcm.end(), data);
        sfxdata.push_back(data);
        sfxsize.push_back(unsigned(pcm.size()));
    }
}

void dosfx(std::list<unsigned>& sfxsources, const std::vector<short*>& sfxdata,
           const std::vector<unsigned>& sfxsize, std::list<int>& sfxreqs) {
    while (!sfxreqs.empty()) {
        const int id = sfxreqs.front();
        sfxreqs.pop_front();
        if (!instore(id, sfxdata, sfxsize)) continue;
        // The count includes effects that have finished but are not yet released, as the release
        // loop runs after this one.
        if (sfxsources.size() >= size_t(maxsfxinflight)) continue;
        startsfx(sfxsources, sfxdata[id], sfxsize[id]);
        if (alGetError() != AL_NO_ERROR) {
            std::printf("Error when leaving new sfx start.\n");
            std::fflush(stdout);
        }
    }
    if (sfxsources.empty()) return;
    // Oldest first: a long effect at the front holds back younger ones.
    while (!sfxsources.empty()) {
        ALuint source = sfxsources.front();
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_STOPPED) break;
        sfxsources.pop_front();
        ALint buffer = 0;
        // The buffer's name is read before it is detached, since the source holds the only record
        // of it, and OpenAL refuses to delete a buffer still attached to a source.
        alGetSourcei(source, AL_BUFFER, &buffer);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        ALuint name = ALuint(buffer);
        alDeleteBuffers(1, &name);
    }
    if (alGetError() != AL_NO_ERROR) {
        std::printf("Error cleaning old sfx.\n");
        std::fflush(stdout);
    }
}
