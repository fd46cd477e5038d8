#pragma once
// What the screen tests share: a music source on OpenAL Soft's null output,
// the menu state a handler is given (key slots, cursor, requested sounds,
// music), and catalogue ships and guns built in code.

#include "audio/chiptune.h"
#include "base/textf.h"
#include "shell/core/sfxids.h"
#include "shell/loop/phasetable.h"
#include "world/gun.h"
#include "world/keyslots.h"
#include "world/ship.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <vector>

// One device, context and music source per test program.  The source loops
// a buffer of silence, so it plays until a screen stops it.
inline unsigned testmusicsource() {
    static unsigned source = [] {
        ALCdevice* dev = alcOpenDevice(nullptr);
        EXPECT_NE(dev, nullptr) << "no OpenAL output; run with ALSOFT_DRIVERS=null";
        ALCcontext* ctx = dev ? alcCreateContext(dev, nullptr) : nullptr;
        if (ctx) alcMakeContextCurrent(ctx);
        unsigned s = 0, buffer = 0;
        alGenSources(1, &s);
        alGenBuffers(1, &buffer);
        const std::vector<short> silence(2 * 4410, 0);
        alBufferData(buffer, AL_FORMAT_STEREO16, silence.data(),
                     ALsizei(silence.size() * sizeof(short)), 44100);
        alSourcei(s, AL_BUFFER, ALint(buffer));
        alSourcei(s, AL_LOOPING, AL_TRUE);
        return s;
    }();
    return source;
}

inline int sourcestate(unsigned source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        source = testmusicsource();
        alSourcePlay(source); // the current screen's tune is playing
        ASSERT_EQ(sourcestate(source), AL_PLAYING);
    }
    // A screen that found the source stopped made a tune of its own.
    void TearDown() override { delete music; }

    void press(int slot) { keys[slot] = true; }
    bool anykey() const {
        for (bool k : keys)
            if (k) return true;
        return false;
    }
    // Runs `logic`, one frame of the current screen, as the frame runs it:
    // the music follows the hand-over rule for the phase the logic leaves.
    void screenframe(const std::function<void()>& logic) {
        const int before = gamephase;
        logic();
        handovertune(before, gamephase, source);
    }
    // The sounds requested so far, emptied.
    std::vector<int> sounds() {
        std::vector<int> got(sfx.begin(), sfx.end());
        sfx.clear();
        return got;
    }
    // The music source was stopped: the next screen starts its own tune.
    // Otherwise the tune plays on.
    bool musicstopped() const { return sourcestate(source) == AL_STOPPED; }
    bool musicplaying() const { return sourcestate(source) == AL_PLAYING; }
    // The next screen's tune has started, as the music stream does after a
    // hand-over, so the screen keeps it.
    void resumemusic() { alSourcePlay(source); }

    // The screen handed over to `phase` asking for `sound` alone: the confirm
    // key taken, the cursor on the first row, and the music stopped exactly
    // when the next screen plays another tune.  Takes the sounds.
    ::testing::AssertionResult handedover(int phase, int sound, bool musicstops) {
        const std::vector<int> got = sounds();
        if (gamephase != phase)
            return ::testing::AssertionFailure() << "phase " << gamephase << ", not " << phase;
        if (got != std::vector<int>{sound})
            return ::testing::AssertionFailure() << got.size() << " sounds, not one " << sound;
        if (selindex != 0) return ::testing::AssertionFailure() << "cursor on row " << selindex;
        if (keys[keyp1fire1]) return ::testing::AssertionFailure() << "the confirm key stays";
        if (musicstopped() != musicstops)
            return ::testing::AssertionFailure()
                   << (musicstops ? "the music plays on" : "the music stopped");
        if (!musicstops && !musicplaying())
            return ::testing::AssertionFailure() << "the music is not playing";
        return ::testing::AssertionSuccess();
    }

    // The cursor of a list of `count` rows moves as every menu list's does:
    // up from the first row reaches the last, down from the last wraps to
    // the first, up and down in one frame cancel out; each key is taken and
    // pushes one sfxcursor.  `frame` runs one frame of the screen.
    ::testing::AssertionResult cursorwraps(int count, const std::function<void()>& frame) {
        struct Case {
            int from;
            bool up, down;
            int to;
            size_t sounds;
        };
        const Case cases[] = {
            {0, true, false, count - 1, 1},
            {count - 1, false, true, 0, 1},
            {count - 1, true, true, count - 1, 2},
            {0, false, false, 0, 0},
        };
        for (const Case& c : cases) {
            selindex = c.from;
            keys[keyp1up] = c.up;
            keys[keyp1down] = c.down;
            frame();
            if (selindex != c.to)
                return ::testing::AssertionFailure()
                       << "from row " << c.from << " to " << selindex << ", not " << c.to;
            if (sounds() != std::vector<int>(c.sounds, sfxcursor))
                return ::testing::AssertionFailure() << "from row " << c.from << ": sounds";
            if (anykey()) return ::testing::AssertionFailure() << "a key stays";
        }
        return ::testing::AssertionSuccess();
    }

    bool keys[numkeyslots] = {};
    int gamephase = 0;
    int selindex = 0;
    std::list<int> sfx;
    chiptune* music = nullptr;
    unsigned source = 0;
};

// A gun type of the catalogue with its own id and name.
inline gun testgun(int id, const char* name) {
    gun g(id != 0);
    g.id = id;
    copytext(g.name, name);
    return g;
}

// A catalogue ship type; the stats give it a price above 0.
inline ship testship(int id, int ai, const char* name, const gun& g1 = testgun(1, "Pulse"),
                     const gun& g2 = testgun(0, "No Equip"), int texw = 32, int texh = 32) {
    return ship(0, 0, 200, 150, float(texw), float(texh), ai, 100 + 10 * id, 50, 3, 4, g1, g2, id,
                0, 0, nullptr, texw, texh, name);
}
