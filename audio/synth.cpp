// The synthesiser and mixer: every frame each channel's generator gives a
// sample, ring modulation combines partners, and each channel is weighted
// between left and right by its pan and summed into one stereo pair.
//
// Between two reading passes, when every channel sounds for a known number of
// frames, the frames are rendered channel by channel rather than frame by
// frame (a span): same arithmetic, same samples, far fewer stalls.  That
// holds when the sums are whole numbers (a whole output level) and for the
// channels that depend on no other: ring partners, and noise channels when
// there are several (they share one random stream, whose draws must come in
// frame order), still go frame by frame.

#include "audio/chiptune.h"
#include "audio/generators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace synth;

namespace {

// Frames rendered per chunk of a span: the size of the sum buffers.
constexpr int chunkframes = 256;

template <class Envelope>
std::uint8_t generateany(int wave, chiptune::notespec& s, const Envelope& env) {
    switch (wave) {
    case wavesquare:
        return synth::generate<wavesquare>(s, env);
    case wavetri:
        return synth::generate<wavetri>(s, env);
    case wavenoise:
        return synth::generate<wavenoise>(s, env);
    case wavesine:
        return synth::generate<wavesine>(s, env);
    case waveptri:
        return synth::generate<waveptri>(s, env);
    default:
        // A negative wave code: silent, but the note keeps its time.
        s.amplitude = 0;
        return 0;
    }
}

// What one channel adds to the left and right sums for its sample: the
// sample centred on half the amplitude, weighted by the pan.
struct contribution {
    int left, right;
};

inline contribution weigh(std::uint8_t sample, std::uint8_t amplitude, float pan) {
    const float v = float(int(sample) - amplitude / 2);
    // Pan lies in 0..1 and |v| is at most 255, so the products fit an int.
    return {32 * int((1.0f - pan) * v), 32 * int(pan * v)};
}

// Ring modulation of carrier c by partner r, just before c is mixed: c sounds
// the product, r falls silent for this frame.
inline void ringmodulate(std::uint8_t& csample, chiptune::notespec& c, std::uint8_t& rsample,
                         chiptune::notespec& r) {
    const int a = int(csample) - c.amplitude / 2;
    const int b = int(rsample) - r.amplitude / 2;
    const int product = int(c.amplitude) * int(r.amplitude) / 255;
    csample = std::uint8_t((product / 2 + a * b / 128) & 0xff);
    c.amplitude = std::uint8_t(product);
    rsample = 0;
    r.amplitude = 0;
}

inline int saturate16(std::int32_t v) {
    return v < -32768 ? -32768 : (v > 32767 ? 32767 : v);
}

// `frames` frames of a channel that depends on no other, added into the sums.
// The channel's state is worked on in a local copy, which the stores into the
// sums cannot alias, so it can live in registers.
template <int Wave>
void renderalone(chiptune::notespec& channel, int frames, float pan, int level, std::int32_t* left,
                 std::int32_t* right) {
    chiptune::notespec s = channel;
    trackedenvelope env(s);
    for (int j = 0; j < frames; j++) {
        const std::uint8_t sample = synth::generate<Wave>(s, env);
        env.step();
        s.notetime++;
        const contribution add = weigh(sample, s.amplitude, pan);
        left[j] += add.left * level;
        right[j] += add.right * level;
    }
    channel = s;
}

// The samples of `frames` frames of a channel, and the amplitude its
// generator left in each (-1 where it kept the one before).
template <int Wave>
void makesamples(chiptune::notespec& channel, int frames, std::uint8_t* sample,
                 std::int16_t* amplitude) {
    // A generator sets the amplitude exactly when it asks the envelope.
    struct watchedenvelope {
        trackedenvelope env;
        mutable bool asked = false;
        std::uint8_t value(const chiptune::notespec& s) const {
            asked = true;
            return env.value(s);
        }
    };
    chiptune::notespec s = channel;
    watchedenvelope watched{trackedenvelope(s)};
    for (int j = 0; j < frames; j++) {
        watched.asked = false;
        sample[j] = synth::generate<Wave>(s, watched);
        amplitude[j] = watched.asked ? std::int16_t(s.amplitude) : std::int16_t(-1);
        watched.env.step();
        s.notetime++;
    }
    // The amplitude carried into the next frame is the mix's to set: ring
    // modulation may change it.
    const std::uint8_t carried = channel.amplitude;
    channel = s;
    channel.amplitude = carried;
}

} // namespace

std::uint8_t chiptune::square(notespec& s) {
    return synth::generate<wavesquare>(s, directenvelope());
}

std::uint8_t chiptune::tri(notespec& s) {
    return synth::generate<wavetri>(s, directenvelope());
}

std::uint8_t chiptune::noise(notespec& s) {
    return synth::generate<wavenoise>(s, directenvelope());
}

std::uint8_t chiptune::sine(notespec& s) {
    return synth::generate<wavesine>(s, directenvelope());
}

std::uint8_t chiptune::ptri(notespec& s) {
    return synth::generate<waveptri>(s, directenvelope());
}

bool chiptune::frame(int& left, int& right, float vol, bool wholelevel) {
    // Local copies of the array pointers: the byte-sized stores below could
    // otherwise alias them and force a reload after every one.
    const int channels = numchannels;
    notespec* const spec = specs.get();
    const std::int32_t* const wave = waves.get();
    const std::int32_t* const length = notelen.get();
    const std::int32_t* const ring = ringwith.get();
    const float* const pans = pan.get();
    const bool* const rest = resting.get();
    bool* const sound = sounding.get();

    // Generator pass.
    std::uint8_t sample[maxchannels];
    bool allsounding = true;
    for (int c = 0; c < channels; c++) {
        notespec& s = spec[c];
        // The cycle stands still during a rest.
        sample[c] = rest[c] ? 0 : generateany(wave[c], s, directenvelope());
        s.notetime++;
        sound[c] = s.notetime < u32(length[c]);
        allsounding = allsounding && sound[c];
    }

    // Mix pass.  The sums are truncated after every channel as 16-bit sums
    // would be, but kept wide and saturated once at the end, so loud chords
    // clip instead of wrapping into clicks.
    const int level = int(vol);
    bool stillplaying = playing;
    std::int32_t l = 0, r = 0;
    for (int c = 0; c < channels; c++) {
        const std::int32_t partner = ring[c];
        if (partner >= 0 && partner < channels)
            ringmodulate(sample[c], spec[c], sample[partner], spec[partner]);
        if (!rest[c]) {
            const contribution add = weigh(sample[c], spec[c].amplitude, pans[c]);
            if (wholelevel) {
                l += add.left * level;
                r += add.right * level;
            } else {
                l = truncsat(float(l) + float(add.left) * vol);
                r = truncsat(float(r) + float(add.right) * vol);
            }
        }
        if (!anyalive && !sound[c]) stillplaying = false;
    }
    playing = stillplaying;
    left = saturate16(l);
    right = saturate16(r);
    return allsounding;
}

int chiptune::spanlength() const {
    // The frame in which the first note or rest ends closes the span.
    u64 frames = UINT32_MAX;
    for (int c = 0; c < numchannels; c++) {
        const u32 t = specs[c].notetime, len = u32(notelen[c]);
        frames = std::min<u64>(frames, t < len ? len - t : 1u);
    }
    return int(std::min<u64>(frames, INT32_MAX));
}

void chiptune::renderspan(int frames, int level, std::int32_t* left, std::int32_t* right) {
    const int channels = numchannels;
    notespec* const spec = specs.get();
    const std::int32_t* const ring = ringwith.get();

    // Channels mixed frame by frame after their samples are made: ring
    // partners, which change each other's sample and amplitude in channel
    // order.  Noise channels, when several sound, draw from the one random
    // stream and so are made frame by frame in channel order.
    bool inorder[maxchannels] = {}, sharednoise[maxchannels] = {};
    int noisy = 0;
    for (int c = 0; c < channels; c++) {
        if (ring[c] >= 0 && ring[c] < channels) inorder[c] = inorder[ring[c]] = true;
        if (waves[c] == wavenoise && !resting[c]) noisy++;
    }
    for (int c = 0; c < channels; c++) {
        sharednoise[c] = noisy > 1 && waves[c] == wavenoise && !resting[c];
        inorder[c] = inorder[c] || sharednoise[c];
    }

    // Per channel mixed in order: its sample each frame, and the amplitude
    // its generator left (-1: kept from the frame before, as the pulse does
    // in its low part and a rest does throughout).
    std::uint8_t sample[maxchannels][chunkframes];
    std::int16_t amplitude[maxchannels][chunkframes];

    std::fill(left, left + frames, 0);
    std::fill(right, right + frames, 0);
    bool anyinorder = false;
    for (int c = 0; c < channels; c++) {
        notespec& s = spec[c];
        const bool silent = resting[c] || waves[c] < 0 || waves[c] > waveptri;
        if (inorder[c]) {
            anyinorder = true;
            if (sharednoise[c]) continue;
            if (silent) {
                std::fill(sample[c], sample[c] + frames, 0);
                std::fill(amplitude[c], amplitude[c] + frames, resting[c] ? -1 : 0);
                s.notetime += u32(frames);
                continue;
            }
            switch (waves[c]) {
            case wavesquare:
                makesamples<wavesquare>(s, frames, sample[c], amplitude[c]);
                break;
            case wavetri:
                makesamples<wavetri>(s, frames, sample[c], amplitude[c]);
                break;
            case wavenoise:
                makesamples<wavenoise>(s, frames, sample[c], amplitude[c]);
                break;
            case wavesine:
                makesamples<wavesine>(s, frames, sample[c], amplitude[c]);
                break;
            case waveptri:
                makesamples<waveptri>(s, frames, sample[c], amplitude[c]);
                break;
            }
        } else if (silent) {
            // Rests keep the cycle still; a negative wave code only zeroes
            // the amplitude.
            if (!resting[c]) s.amplitude = 0;
            s.notetime += u32(frames);
        } else {
            switch (waves[c]) {
            case wavesquare:
                renderalone<wavesquare>(s, frames, pan[c], level, left, right);
                break;
            case wavetri:
                renderalone<wavetri>(s, frames, pan[c], level, left, right);
                break;
            case wavenoise:
                renderalone<wavenoise>(s, frames, pan[c], level, left, right);
                break;
            case wavesine:
                renderalone<wavesine>(s, frames, pan[c], level, left, right);
                break;
            case waveptri:
                renderalone<waveptri>(s, frames, pan[c], level, left, right);
                break;
            }
        }
    }
    if (!anyinorder) return;
    if (noisy > 1) {
        for (int j = 0; j < frames; j++)
            for (int c = 0; c < channels; c++) {
                if (!sharednoise[c]) continue;
                sample[c][j] = synth::generate<wavenoise>(spec[c], directenvelope());
                amplitude[c][j] = spec[c].amplitude;
                spec[c].notetime++;
            }
    }
    for (int j = 0; j < frames; j++) {
        std::uint8_t now[maxchannels];
        for (int c = 0; c < channels; c++) {
            if (!inorder[c]) continue;
            now[c] = sample[c][j];
            if (amplitude[c][j] >= 0) spec[c].amplitude = std::uint8_t(amplitude[c][j]);
        }
        for (int c = 0; c < channels; c++) {
            if (!inorder[c]) continue;
            const std::int32_t partner = ring[c];
            if (partner >= 0 && partner < channels)
                ringmodulate(now[c], spec[c], now[partner], spec[partner]);
            if (!resting[c]) {
                const contribution add = weigh(now[c], spec[c].amplitude, pan[c]);
                left[j] += add.left * level;
                right[j] += add.right * level;
            }
        }
    }
}

int chiptune::parse16(short* buffer, int n, float vol) {
    return parse(buffer, n, vol, true);
}

int chiptune::parse(void* buffer, int n, float vol, bool sixteenbit) {
    short* out16 = static_cast<short*>(buffer);
    std::uint8_t* out8 = static_cast<std::uint8_t*>(buffer);
    auto put = [&](int i, int left, int right) {
        if (sixteenbit) {
            out16[i] = short(left);
            out16[i + 1] = short(right);
        } else {
            out8[i] = std::uint8_t((left >> 8) + 128);
            out8[i + 1] = std::uint8_t((right >> 8) + 128);
        }
    };
    if (n < 0) n = 0;
    // At a whole level of at most 64 every step of the float sum is a whole
    // number below 2^24, so exact: integer sums give the same samples, in
    // any order.
    const bool wholelevel = vol == std::trunc(vol) && std::fabs(vol) <= 64.0f;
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
            const int room = (n - i) / 2;
            const int span = wholelevel ? std::min(spanlength(), room) : 1;
            if (span < 2) {
                int left, right;
                allsounding = frame(left, right, vol, wholelevel);
                put(i, left, right);
                i += 2;
                continue;
            }
            // Every channel sounds on through all but maybe the last frame.
            for (int done = 0; done < span;) {
                const int frames = std::min(chunkframes, span - done);
                std::int32_t left[chunkframes], right[chunkframes];
                renderspan(frames, int(vol), left, right);
                for (int j = 0; j < frames; j++, i += 2)
                    put(i, saturate16(left[j]), saturate16(right[j]));
                done += frames;
            }
            for (int c = 0; c < numchannels; c++) {
                sounding[c] = specs[c].notetime < u32(notelen[c]);
                allsounding = allsounding && sounding[c];
                if (!anyalive && !sounding[c]) playing = false;
            }
        }
    }
}
