// The synthesiser: five generators sharing one waveform cycle and one volume
// envelope, ring modulation, and the mix of the channels into stereo pairs.
// The arithmetic (where it is integer, where single precision, where it
// truncates) decides every sample, so it is spelled out step by step.

#include "audio/chiptune.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i64 = std::int64_t;

constexpr double pi = 3.14159265358979323846;

// Truncation toward zero; values beyond the 32-bit range saturate, NaN is 0.
std::int32_t truncsat(float x) {
    if (x >= 2147483648.0f) return INT32_MAX;
    if (x <= -2147483648.0f) return INT32_MIN;
    if (x != x) return 0;
    return std::int32_t(x);
}

std::int32_t truncsat(double x) {
    if (x >= 2147483648.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    if (x != x) return 0;
    return std::int32_t(x);
}

// Runs of 0 frames would divide by zero; they count as 1.
u32 runof(u32 run) {
    return run ? run : 1u;
}

// A fraction of a triangle swing of `width` frames up and `width` down at time
// t: rising k/width, then falling (2 width - k2)/width.
float swing(u32 t, u32 width) {
    const u32 k = t % width;
    const u64 k2 = t % (u64(width) * 2u);
    if (k2 == k) return float(k) / float(width);
    return float(u64(width) * 2u - k2) / float(width);
}

// At the end of a cycle: the length of the next one, from the note's
// wavelength W plus a sweep or vibrato offset d.  `stepped` is the stepped
// triangle, which applies the two guards the other way round.
u32 nextcyclelen(const chiptune::notespec& s, bool stepped) {
    const u32 run = runof(s.freqrun);
    const u32 t = s.notetime;
    const i64 w = s.wavelength;
    std::int32_t d;
    if (!s.vibrato) {
        // The sweep moves only at the first boundaries after a multiple of
        // its run: a staircase when the run is longer than a cycle.
        if (t % run > s.cyclelen) return s.cyclelen;
        d = truncsat(float(s.freqrise) * float(t) / float(run));
    } else {
        d = truncsat(float(s.freqrise) * swing(t, run));
    }
    const i64 len = w + d;
    const bool floorguard = stepped ? s.vibrato : !s.vibrato;
    if (floorguard) return (d < 0 && -i64(d) >= w) ? 1u : u32(len);
    return len == 0 ? 65535u : u32(len);
}

// Steps 1 and 2 of every generator but noise: advance one frame, start the
// next cycle at the end of this one.  Returns the phase, 0 up to below 1,
// against the cycle length in force before the step.  A cycle of 0 frames
// (a w(0) note) stays at phase 0.
float advance(chiptune::notespec& s, bool stepped) {
    s.cyclepos++;
    const u32 oldlen = s.cyclelen;
    if (s.cyclepos == s.cyclelen) {
        s.cyclepos = 0;
        s.cyclelen = nextcyclelen(s, stepped);
    }
    if (oldlen == 0) return 0.0f;
    return float(s.cyclepos) / float(oldlen);
}

// The volume with its linear envelope (one step of volrise every volrun
// frames) or its tremolo (a triangle swing of volrise), clamped to 0..255.
std::uint8_t envelopeamplitude(const chiptune::notespec& s) {
    i64 e = 0;
    if (s.volrise != 0) {
        const u32 run = runof(s.volrun);
        if (!s.tremolo)
            e = i64(s.volrise) * i64(s.notetime / run);
        else
            e = truncsat(float(s.volrise) * swing(s.notetime, run));
    }
    const i64 a = i64(s.volume) + e;
    return std::uint8_t(a < 0 ? 0 : (a > 255 ? 255 : a));
}

std::uint8_t clampbyte(i64 v) {
    return std::uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

} // namespace

std::uint8_t chiptune::square(notespec& s) {
    const float q = advance(s, false);
    if (q > s.inflection) return 0; // the low part keeps the last amplitude
    s.amplitude = envelopeamplitude(s);
    return s.amplitude;
}

std::uint8_t chiptune::tri(notespec& s) {
    const float q = advance(s, false);
    const float k = s.inflection;
    s.amplitude = envelopeamplitude(s);
    const float a = float(s.amplitude);
    if (q < k) return clampbyte(truncsat(a * q / k));
    if (q > k) return clampbyte(i64(s.amplitude) - truncsat(a * (q - k) / (1.0f - k)));
    return s.amplitude;
}

std::uint8_t chiptune::ptri(notespec& s) {
    const float q = advance(s, true);
    const float k = s.inflection;
    s.amplitude = envelopeamplitude(s);
    const i64 a = s.amplitude;
    if (q < k) return clampbyte(a * truncsat(16.0f * q / k) / 16);
    if (q > k) return clampbyte(a - a * truncsat(16.0f * (q - k) / (1.0f - k)) / 16);
    return s.amplitude;
}

std::uint8_t chiptune::sine(notespec& s) {
    const float q = advance(s, false);
    const float k = s.inflection;
    s.amplitude = envelopeamplitude(s);
    const double a = s.amplitude;
    // Upper half of a sine cycle up to the inflection, lower half after it.
    double x;
    if (q < k)
        x = pi * double(q) / double(k);
    else
        x = pi + pi * double(q - k) / double(1.0f - k);
    return clampbyte(truncsat(a * (1.0 + std::sin(x)) / 2.0));
}

std::uint8_t chiptune::noise(notespec& s) {
    s.cyclepos++;
    // Eight redraws a cycle, or one every frame for cycles under 8 frames.
    if (s.cyclelen < 8 || s.cyclepos % (s.cyclelen / 8) == 0)
        s.noisebit = std::uint8_t(std::rand() & 1);
    if (s.cyclepos == s.cyclelen) {
        s.cyclepos = 0;
        s.cyclelen = nextcyclelen(s, false);
    }
    s.amplitude = envelopeamplitude(s);
    return s.noisebit ? s.amplitude : 0;
}

bool chiptune::frame(int& left, int& right, float vol) {
    std::uint8_t sample[maxchannels];
    bool allsounding = true;
    for (int c = 0; c < numchannels; c++) {
        notespec& s = specs[c];
        if (resting[c]) {
            sample[c] = 0; // the cycle stands still during a rest
        } else {
            switch (waves[c]) {
            case wavesquare:
                sample[c] = square(s);
                break;
            case wavetri:
                sample[c] = tri(s);
                break;
            case wavenoise:
                sample[c] = noise(s);
                break;
            case wavesine:
                sample[c] = sine(s);
                break;
            case waveptri:
                sample[c] = ptri(s);
                break;
            default:
                sample[c] = 0;
                s.amplitude = 0;
                break;
            }
        }
        s.notetime++;
        sounding[c] = s.notetime < u32(notelen[c]);
        allsounding = allsounding && sounding[c];
    }

    // The sums are truncated after every channel as 16-bit sums would be,
    // but kept wide and saturated once at the end, so loud chords clip
    // instead of wrapping into clicks.
    std::int32_t l = 0, r = 0;
    for (int c = 0; c < numchannels; c++) {
        notespec& s = specs[c];
        const std::int32_t partner = ringwith[c];
        if (partner >= 0 && partner < numchannels) {
            notespec& p = specs[partner];
            const int a = int(sample[c]) - s.amplitude / 2;
            const int b = int(sample[partner]) - p.amplitude / 2;
            const int product = int(s.amplitude) * int(p.amplitude) / 255;
            sample[c] = std::uint8_t((product / 2 + a * b / 128) & 0xff);
            s.amplitude = std::uint8_t(product);
            sample[partner] = 0;
            p.amplitude = 0;
        }
        if (!resting[c]) {
            const float v = float(int(sample[c]) - s.amplitude / 2);
            const float p = pan[c];
            l = truncsat(float(l) + float(32 * truncsat((1.0f - p) * v)) * vol);
            r = truncsat(float(r) + float(32 * truncsat(p * v)) * vol);
        }
        if (playing && !anyalive && !sounding[c]) playing = false;
    }
    left = l < -32768 ? -32768 : (l > 32767 ? 32767 : l);
    right = r < -32768 ? -32768 : (r > 32767 ? 32767 : r);
    return allsounding;
}

int chiptune::parse16(short* buffer, int n, float vol) {
    return parse(buffer, n, vol, true);
}

int chiptune::parse(void* buffer, int n, float vol, bool sixteenbit) {
    short* out16 = static_cast<short*>(buffer);
    std::uint8_t* out8 = static_cast<std::uint8_t*>(buffer);
    if (n < 0) n = 0;
    int i = 0;
    for (;;) {
        if (!playing || i + 1 >= n) {
            for (int j = i; j < n; j++) {
                if (sixteenbit)
                    out16[j] = 0;
                else
                    out8[j] = 128;
            }
            return i;
        }
        // Channels whose note or rest is over read on to their next one.
        readingpass();
        bool allsounding = true;
        while (allsounding && i + 1 < n) {
            int left, right;
            allsounding = frame(left, right, vol);
            if (sixteenbit) {
                out16[i] = short(left);
                out16[i + 1] = short(right);
            } else {
                out8[i] = std::uint8_t((left >> 8) + 128);
                out8[i + 1] = std::uint8_t((right >> 8) + 128);
            }
            i += 2;
        }
    }
}
