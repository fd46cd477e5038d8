/*
 * Builds a tune from a score directory and holds the helpers that open channel files and report
 * their errors. The constructor reads the channel count, allocates the per-channel arrays, reads
 * the wave codes, opens the files and fetches each first look-ahead character; each stage relies
 * on the ones before. Without a usable count numchannels stays 0, no array exists and the
 * per-channel loops do nothing. One unreadable channel file silences only its own channel.
 */
#include "audio/chiptune.h"

#include "base/numeric.h"
#include "base/textf.h"

#include "audio/generators.h"
#include "audio/panweights.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// channels.txt: decimal integers separated by white space in any
// arrangement: the channel count N, then N wave codes, channel 0 first.
// Anything after them is not read.
//
// Reads one integer after skipping white space.  Returns false when no digits
// follow; values far outside the 32-bit range saturate instead of overflowing.
bool readinteger(std::FILE* in, std::int64_t& value) {
    int c = std::fgetc(in);
    while (c != EOF && std::isspace(c)) c = std::fgetc(in);
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = std::fgetc(in);
    }
    if (c == EOF || !std::isdigit(c)) return false;
    std::int64_t v = 0;
    while (c != EOF && std::isdigit(c)) {
        // Growth stops once v reaches 2^40, so v stays below about 1.1e13 and cannot overflow; the
        // remaining digits are still consumed, so the next call starts after this number.
        if (v < (std::int64_t(1) << 40)) v = v * 10 + (c - '0');
        c = std::fgetc(in);
    }
    // The character that ended the digits goes back, so "3-1" reads as 3 and then -1.
    if (c != EOF) std::ungetc(c, in);
    if (v > INT32_MAX) v = INT32_MAX;
    value = negative ? -v : v;
    return true;
}

} // namespace

char lcase(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

int chiptune::tobyte(int v) {
    return clampbyte(v);
}

// Needs numchannels set and above 0. The trailing () zeroes the plain arrays, but zero is not a
// neutral start everywhere: in ringwith it would name channel 0, so the constructor fills in the
// real defaults afterwards.
void chiptune::allocate() {
    const int n = numchannels;
    waves.reset(new std::int32_t[n]());
    current.reset(new char[n]());
    linenum.reset(new std::int32_t[n]());
    charnum.reset(new std::int32_t[n]());
    specs.reset(new notespec[n]);
    lenunit.reset(new std::int32_t[n]());
    pan.reset(new float[n]());
    octave.reset(new std::int32_t[n]());
    notelen.reset(new std::int32_t[n]());
    sounding.reset(new bool[n]());
    resting.reset(new bool[n]());
    alive.reset(new bool[n]());
    ringwith.reset(new std::int32_t[n]());
    passplayed.reset(new bool[n]());
    sines.reset(new synth::sinememory[n]);
    panweight.reset(new synth::panweights[n]);
}

chiptune::chiptune(const char* dir, bool loopflag) {
    // A path of exactly 256 characters still fits, since the array has one more place for the
    // terminator.
    if (std::strlen(dir) > size_t(maxpathlen)) {
        std::printf("Directory path too long.  Please restrict to 256 characters or fewer.\n");
        std::fflush(stdout);
        numchannels = 0;
    } else {
        std::memcpy(path, dir, std::strlen(dir) + 1);
        const std::string listname = textf("%s/channels.txt", path);
        const char* name = listname.c_str();
        std::FILE* list = std::fopen(name, "rb");
        if (!list) {
            std::fprintf(stderr, "ERROR- Failed to find file %s\n", name);
            std::fflush(stderr);
            numchannels = 0;
        } else {
            std::int64_t count = 0;
            // A count of 0 passes without a message and gives an empty tune.
            if (!readinteger(list, count) || count < 0) {
                std::fprintf(stderr, "ERROR- No channel count in file %s\n", name);
                std::fflush(stderr);
                count = 0;
            } else if (count > maxchannels) {
                std::fprintf(stderr, "Too many channels- %d requested, %dsupported.\n", int(count),
                             maxchannels);
                std::fflush(stderr);
                count = maxchannels;
            }
            numchannels = std::int32_t(count);
            if (numchannels > 0) allocate();
            for (int i = 0; i < numchannels; i++) {
                std::int64_t code = 0;
                if (!readinteger(list, code)) {
                    std::fprintf(stderr, "Missing wave type.  Substituting square wave.\n");
                    std::fflush(stderr);
                    code = wavesquare;
                } else if (code > waveptri) {
                    std::fprintf(stderr,
                                 "Requested wave type undefined.  Substituting square wave.\n");
                    std::fflush(stderr);
                    code = wavesquare;
                }
                waves[i] = std::int32_t(code);
                // Only sine channels pay for the table of remembered values; sinememory::prepare
                // refuses to work without it.
                if (waves[i] == wavesine) sines[i].reserve();
            }
            std::fclose(list);
            for (int i = 0; i < numchannels; i++)
                openchannel(channelfile, i, channelname(i).c_str());
            for (int i = 0; i < numchannels; i++) {
                char c = 0;
                // An empty file opens but yields no character, so its channel starts dead like one
                // whose file failed to open.
                alive[i] = !channelfile[i].fail() && channelfile[i].get(c);
                current[i] = c;
                linenum[i] = 0;
                charnum[i] = 0;
                // The default length unit is one second: "c2" lasts 88200 frames until an l
                // command changes it.
                lenunit[i] = samplerate;
                pan[i] = 0.5f;
                // In octave 3 a plain c has pitch index 36, a wavelength of 337 frames or about
                // 131 Hz.
                octave[i] = 3;
                notelen[i] = samplerate;
                sounding[i] = false;
                resting[i] = true;
                ringwith[i] = -1;
                passplayed[i] = false;
                specs[i] = notespec();
            }
        }
    }
    anyalive = false;
    for (int i = 0; i < numchannels; i++) anyalive = anyalive || alive[i];
    playing = anyalive;
    loop = loopflag;
}

// Defined here because the header only declares sinememory and panweights, and deleting their
// arrays needs the complete types.
chiptune::~chiptune() {
    for (auto& f : channelfile)
        if (f.is_open()) f.close();
}

std::string chiptune::channelname(int ch) const {
    return textf("%s/channel%i.ctc", path, ch);
}

void chiptune::openchannel(std::ifstream* files, int i, const char* name) {
    std::ifstream& f = files[i];
    if (f.is_open()) f.close();
    // Reading to the end leaves failure bits set; they must go before a looping channel reads the
    // file again.
    f.clear();
    f.open(name, std::ios::in | std::ios::binary);
    if (!f.good()) {
        std::fprintf(stderr, "ERROR- Failed to find file %s\n", name);
        std::fflush(stderr);
    }
}

void chiptune::bitch(const char* msg, int line, int chr, int ch) {
    std::printf("ERROR: %s at character %d of line %d of channel %d\n", msg, chr, line, ch);
    std::fflush(stdout);
    // The bounds differ because the streams are a fixed array while alive has only numchannels
    // entries. Closing the stream also keeps a looping tune from restarting the channel, as
    // readingpass restarts only open files.
    if (ch >= 0 && ch < maxchannels) channelfile[ch].close();
    if (ch >= 0 && ch < numchannels) alive[ch] = false;
}

void chiptune::whine(const char* msg, int line, int chr, int ch) {
    std::printf("WARNING: %s at character %d of line %d of channel %d\n", msg, chr, line, ch);
    std::fflush(stdout);
}
