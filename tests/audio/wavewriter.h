#pragma once
// Runs audio code against OpenAL Soft's wave-file writer and reads back what
// it recorded.  OpenAL Soft reads its configuration once per process, so the
// code runs in a child process that chooses the writer before it opens the
// device; the test process itself never touches OpenAL.

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs `body` in a child process with a current context on a wave-writer
// device that records into `wavpath` (16-bit, no dither, no limiter, so a
// buffer comes out bit for bit).  Returns body's result, or -1 when the child
// failed otherwise.
inline int withwavedevice(const std::string& dir, const std::string& wavpath,
                          const std::function<int()>& body) {
    const std::string conf = dir + "/alsoft.conf";
    std::FILE* f = std::fopen(conf.c_str(), "w");
    if (!f) return -1;
    std::fprintf(f,
                 "[general]\nsample-type = int16\nfrequency = 44100\ndither = false\n"
                 "output-limiter = false\n[wave]\nfile = %s\n",
                 wavpath.c_str());
    std::fclose(f);
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_LOGLEVEL", "0", 1);
        ALCdevice* device = alcOpenDevice(nullptr);
        if (!device) _exit(100);
        ALCcontext* context = alcCreateContext(device, nullptr);
        alcMakeContextCurrent(context);
        int result = body();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        std::fflush(stdout);
        _exit(result);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The interleaved 16-bit samples of a WAV file (plain or extensible header).
// A data chunk whose size was never filled in runs to the end of the file.
inline std::vector<short> readwavsamples(const std::string& path) {
    std::vector<short> samples;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return samples;
    std::vector<unsigned char> bytes;
    unsigned char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + got);
    std::fclose(f);
    auto u32 = [&](size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
               std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return samples;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = u32(at + 4);
        if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            size_t begin = at + 8;
            size_t end = (size == 0 || begin + size > bytes.size()) ? bytes.size() : begin + size;
            for (size_t i = begin; i + 1 < end; i += 2)
                samples.push_back(short(std::uint16_t(bytes[i] | bytes[i + 1] << 8)));
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}

// Index of the first sample from `from` on, stepping by `step`, that is not 0;
// -1 when there is none.
inline long firstsound(const std::vector<short>& pcm, size_t from, size_t step) {
    for (size_t i = from; i < pcm.size(); i += step)
        if (pcm[i] != 0) return long(i);
    return -1;
}
