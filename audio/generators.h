#pragma once
// The five waveform generators, for the synthesiser's inner loops (internal
// to the audio code).  They share one waveform cycle and one volume envelope
// and differ in the shape.  The arithmetic (where it is integer, where single
// precision, where it truncates) decides every sample, so it is spelled out
// step by step.

#include "audio/chiptune.h"
#include "base/numeric.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <memory>

namespace synth {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i64 = std::int64_t;

constexpr double pi = 3.14159265358979323846;

// sin(x) for x in [0, 2 pi] to within 1e-14, several times faster than the
// library's: folded to [0, pi/2], then the Taylor series to x^19 (remainder
// there below 3e-16), evaluated in a shallow tree rather than one long chain.
inline double fastsin(double x) {
    double sign = 1.0;
    if (x > pi) {
        x -= pi;
        sign = -1.0;
    }
    if (x > pi / 2) x = pi - x;
    const double y = x * x, y2 = y * y, y4 = y2 * y2, y8 = y4 * y4;
    // Coefficients of y^k: (-1)^k / (2k + 1)!
    const double c0 = 1.0, c1 = -1.0 / 6.0, c2 = 1.0 / 120.0, c3 = -1.0 / 5040.0,
                 c4 = 1.0 / 362880.0, c5 = -1.0 / 39916800.0, c6 = 1.0 / 6227020800.0,
                 c7 = -1.0 / 1307674368000.0, c8 = 1.0 / 355687428096000.0,
                 c9 = -1.0 / 121645100408832000.0;
    const double p = (c0 + c1 * y) + y2 * (c2 + c3 * y) +
                     y4 * ((c4 + c5 * y) + y2 * (c6 + c7 * y)) + y8 * (c8 + c9 * y);
    return sign * x * p;
}

// Runs of 0 frames would divide by zero; they count as 1.
inline u32 runof(u32 run) {
    return run ? run : 1u;
}

// The fraction of a triangle swing of `width` frames up and `width` down at
// the point k2 of its period (k2 = t modulo 2 width): k2/width while rising,
// (2 width - k2)/width while falling.
inline float swingat(u64 k2, u32 width) {
    if (k2 < width) return float(k2) / float(width);
    return float(u64(width) * 2u - k2) / float(width);
}

inline float swing(u32 t, u32 width) {
    return swingat(t % (u64(width) * 2u), width);
}

// At the end of a cycle: the length of the next one, from the note's
// wavelength W plus a sweep or vibrato offset d.  `stepped` is the stepped
// triangle, which applies the two guards the other way round.
inline u32 nextcyclelen(const chiptune::notespec& s, bool stepped) {
    const u32 run = runof(s.freqrun);
    const u32 t = s.notetime;
    const i64 w = s.wavelength;
    std::int32_t d;
    if (!s.vibrato) {
        // The sweep moves only at the first boundaries after a multiple of
        // its run: a staircase when the run is longer than a cycle.
        if (t % run > s.cyclelen) return s.cyclelen;
        d = truncint(float(s.freqrise) * float(t) / float(run));
    } else {
        d = truncint(float(s.freqrise) * swing(t, run));
    }
    const i64 len = w + d;
    const bool floorguard = stepped ? s.vibrato : !s.vibrato;
    if (floorguard) return (d < 0 && -i64(d) >= w) ? 1u : u32(len);
    return len == 0 ? 65535u : u32(len);
}

// The phase at position `pos` of a cycle that was `len` frames long: the
// single-precision quotient, 0 for a cycle of 0 frames (a w(0) note).
inline float phaseof(u32 pos, u32 len) {
    return len == 0 ? 0.0f : float(pos) / float(len);
}

// Advances the cycle one frame and starts the next cycle at the end of this
// one.  Returns the phase, 0 up to below 1, against the cycle length in force
// before the step.  A cycle of 0 frames (a w(0) note) stays at phase 0.
inline float advance(chiptune::notespec& s, bool stepped) {
    s.cyclepos++;
    const u32 oldlen = s.cyclelen;
    if (s.cyclepos == s.cyclelen) {
        s.cyclepos = 0;
        s.cyclelen = nextcyclelen(s, stepped);
    }
    return phaseof(s.cyclepos, oldlen);
}

// The amplitude at the channel's note time: its volume with the linear
// envelope (a step of volrise every volrun frames) or the tremolo (a triangle
// swing of volrise), clamped to 0..255.
inline std::uint8_t envelopeamplitude(const chiptune::notespec& s) {
    i64 e = 0;
    if (s.volrise != 0) {
        const u32 run = runof(s.volrun);
        if (!s.tremolo)
            e = i64(s.volrise) * i64(s.notetime / run);
        else
            e = truncint(float(s.volrise) * swing(s.notetime, run));
    }
    return clampbyte(i64(s.volume) + e);
}

// The envelope computed afresh every frame.
struct directenvelope {
    std::uint8_t value(const chiptune::notespec& s) const { return envelopeamplitude(s); }
    void step() {}
};

// The same envelope followed frame by frame, without a division per frame,
// over frames in which the note time goes up by one each and the settings
// stay: exactly the values of envelopeamplitude.
class trackedenvelope {
  public:
    explicit trackedenvelope(const chiptune::notespec& s)
        : run_(runof(s.volrun)), rise_(s.volrise), volume_(s.volume), tremolo_(s.tremolo) {
        if (rise_ == 0) {
            value_ = volume_;
        } else if (!tremolo_) {
            steps_ = s.notetime / run_;
            into_ = s.notetime % run_;
            value_ = linear();
        } else {
            into_ = s.notetime % (u64(run_) * 2u);
            value_ = clampbyte(i64(volume_) + truncint(float(rise_) * swingat(into_, run_)));
        }
    }
    std::uint8_t value(const chiptune::notespec&) const { return value_; }
    void step() {
        if (rise_ == 0) return;
        if (!tremolo_) {
            if (++into_ == run_) {
                into_ = 0;
                steps_++;
                value_ = linear();
            }
        } else {
            if (++into_ == u64(run_) * 2u) into_ = 0;
            value_ = clampbyte(i64(volume_) + truncint(float(rise_) * swingat(into_, run_)));
        }
    }

  private:
    std::uint8_t linear() const { return clampbyte(i64(volume_) + i64(rise_) * i64(steps_)); }
    u32 run_;
    std::int8_t rise_;
    std::uint8_t volume_;
    bool tremolo_;
    u64 steps_ = 0, into_ = 0;
    std::uint8_t value_ = 0;
};

inline double onepsin(float q, float k);

// The sample of a triangle, stepped triangle or sine at phase q with
// inflection k and amplitude a: a pure function of the three.
template <int Wave> inline std::uint8_t shape(float q, float k, std::uint8_t amplitude) {
    if (Wave == wavetri) {
        const float a = float(amplitude);
        if (q < k) return clampbyte(truncint(a * q / k));
        if (q > k) return clampbyte(i64(amplitude) - truncint(a * (q - k) / (1.0f - k)));
        return amplitude;
    }
    if (Wave == waveptri) {
        // The triangle cut to sixteenths.
        const i64 a = amplitude;
        if (q < k) return clampbyte(a * truncint(16.0f * q / k) / 16);
        if (q > k) return clampbyte(a - a * truncint(16.0f * (q - k) / (1.0f - k)) / 16);
        return amplitude;
    }
    // Sine: the upper half of a sine cycle up to the inflection, the lower
    // half after it.  First the angle within 1e-15 of the exact one, by
    // multiplications that a loop can hoist out of its frames.
    const double a = amplitude;
    const double rising = pi / double(k), falling = pi / double(1.0f - k);
    const double near = q < k ? double(q) * rising : pi + double(q - k) * falling;
    double v = a * (1.0 + fastsin(near)) / 2.0;
    // Within 1e-13 of the value with the exact angle and the library's sine,
    // so only a value this close to a whole number could truncate
    // differently: there the exact arithmetic decides (a few frames a cycle
    // at most).
    const double frac = v - double(i64(v));
    if (frac < 1e-9 || frac > 1.0 - 1e-9) v = a * onepsin(q, k) / 2.0;
    return clampbyte(truncint(v));
}

// The sine's 1 + sin(x) for phase q and inflection k, exactly as the sample
// formula computes it.
inline double onepsin(float q, float k) {
    const double x =
        q < k ? pi * double(q) / double(k) : pi + pi * double(q - k) / double(1.0f - k);
    return 1.0 + std::sin(x);
}

// A steady sine note repeats the same phases cycle after cycle: its values of
// 1 + sin(x), the costly part of a sample, are remembered by position in the
// cycle for one cycle length and inflection at a time.
class sinememory {
  public:
    static constexpr u32 capacity = 4096;
    // Makes room for the values; without it nothing is remembered.
    void reserve() { values_.reset(new double[capacity]); }
    // Readies the values for cycles of `len` frames at inflection k (those of
    // another length or inflection are forgotten); false when they cannot be
    // remembered.
    bool prepare(u32 len, float k) {
        if (!values_ || len == 0 || len > capacity) return false;
        if (len != len_ || k != k_) {
            std::fill(values_.get(), values_.get() + len, -1.0);
            len_ = len;
            k_ = k;
        }
        return true;
    }
    // The sample at position `pos` of a cycle of the prepared length `len`
    // (pos below len).
    std::uint8_t sample(u32 pos, u32 len, float k, std::uint8_t amplitude) {
        double& v = values_[pos];
        if (v < 0.0) v = onepsin(phaseof(pos, len), k);
        return clampbyte(truncint(double(amplitude) * v / 2.0));
    }

  private:
    std::unique_ptr<double[]> values_; // -1 where not yet known
    u32 len_ = 0;
    float k_ = -1.0f;
};

// The noise generator's cycle, which redraws its bit eight times a cycle (at
// the positions that are multiples of an eighth of the cycle length, with the
// remainder dropped) or every frame for cycles under 8 frames.  It follows the
// position within the eighth frame by frame, without a division per frame.
class noiseclock {
  public:
    explicit noiseclock(const chiptune::notespec& s) { restart(s); }
    template <class Envelope> std::uint8_t sample(chiptune::notespec& s, const Envelope& env) {
        s.cyclepos++;
        bool redraw = true;
        if (s.cyclelen >= 8) {
            if (++into_ == eighth_) into_ = 0;
            redraw = into_ == 0;
        }
        if (redraw) s.noisebit = std::uint8_t(std::rand() & 1);
        if (s.cyclepos == s.cyclelen) {
            s.cyclepos = 0;
            s.cyclelen = nextcyclelen(s, false);
            restart(s);
        }
        s.amplitude = env.value(s);
        return s.noisebit ? s.amplitude : 0;
    }

  private:
    void restart(const chiptune::notespec& s) {
        eighth_ = s.cyclelen >= 8 ? s.cyclelen / 8 : 1;
        into_ = s.cyclepos % eighth_;
    }
    u32 eighth_ = 1, into_ = 0;
};

// One frame of a generator: advances its channel's waveform and returns the
// channel's sample.  `Wave` is the wave code; `env` gives the amplitude.
template <int Wave, class Envelope>
inline std::uint8_t generate(chiptune::notespec& s, const Envelope& env) {
    if (Wave == wavenoise) return noiseclock(s).sample(s, env);
    const float q = advance(s, Wave == waveptri);
    if (Wave == wavesquare) {
        if (q > s.inflection) return 0; // the low part keeps the last amplitude
        s.amplitude = env.value(s);
        return s.amplitude;
    }
    s.amplitude = env.value(s);
    return shape<Wave>(q, s.inflection, s.amplitude);
}

} // namespace synth
