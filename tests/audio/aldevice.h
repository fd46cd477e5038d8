#pragma once
// An OpenAL device and current context for one test, on OpenAL Soft's null
// output unless the environment already chose another.

#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

class OpenALDevice {
  public:
    OpenALDevice() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        device_ = alcOpenDevice(nullptr);
        if (!device_) {
            ADD_FAILURE() << "no OpenAL device";
            return;
        }
        context_ = alcCreateContext(device_, nullptr);
        alcMakeContextCurrent(context_);
        alGetError();
    }
    ~OpenALDevice() {
        alcMakeContextCurrent(nullptr);
        if (context_) alcDestroyContext(context_);
        if (device_) alcCloseDevice(device_);
    }
    OpenALDevice(const OpenALDevice&) = delete;
    OpenALDevice& operator=(const OpenALDevice&) = delete;
    bool ok() const { return context_ != nullptr; }

  private:
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
};

inline ALint sourcestate(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

inline ALint sourceint(ALuint source, ALenum what) {
    ALint v = 0;
    alGetSourcei(source, what, &v);
    return v;
}

// Waits up to `limit` for `done` to hold; the outputs play in real time.
template <class F> bool waitfor(F done, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A source in the state the shell leaves for a new tune: rewound, initial.
inline ALuint initialsource() {
    ALuint source = 0;
    alGenSources(1, &source);
    alSourceRewind(source);
    return source;
}
