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
#include "audio/panweights.h"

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

// What a channel adds for its sample, from its sample and amplitude.
inline contribution weigh(std::uint8_t sample, std::uint8_t amplitude, float pan) {
    return synth::weigh(int(sample) - amplitude / 2, pan);
}

// Ring modulation of carrier c by partner r, just before c is mixed: c sounds
// the product, r falls silent for this frame.
inline void ringmodulate(std::uint8_t& csample, std::uint8_t& camplitude, std::uint8_t& rsample,
                         std::uint8_t& ramplitude) {
    const int a = int(csample) - camplitude / 2;
    const int b = int(rsample) - ramplitude / 2;
    const int product = int(camplitude) * int(ramplitude) / 255;
    csample = std::uint8_t((product / 2 + a * b / 128) & 0xff);
    camplitude = std::uint8_t(product);
    rsample = 0;
    ramplitude = 0;
}

// An envelope that stays at the volume (no rise): nothing to follow.
struct steadyenvelope {
    explicit steadyenvelope(const chiptune::notespec& s) : volume(s.volume) {}
    std::uint8_t value(const chiptune::notespec&) const { return volume; }
    void step() {}
    std::uint8_t volume;
};

// An envelope that notes whether the generator asked for the amplitude, which
// it does exactly when it sets it.
template <class Envelope> struct watchedenvelope {
    Envelope env;
    mutable bool asked = false;
    std::uint8_t value(const chiptune::notespec& s) const {
        asked = true;
        return env.value(s);
    }
};

// The samples of `frames` frames of one channel, the amplitude after each and,
// for a pulse, whether it set the amplitude in that frame (`fresh`, when
// asked for; in its low part it keeps the one before).  The channel's state is worked on in a
// local copy, which the stores into the arrays cannot alias, so it can live
// in registers.  The shapes of the triangles and the sine depend on nothing
// but the phase and the amplitude, so the cycle is run first and the shapes
// then made for all frames at once, free of the cycle's frame-to-frame chain.
template <int Wave, class Envelope>
void makechunk(chiptune::notespec& channel, sinememory& sines, int frames, std::uint8_t* sample,
               std::uint8_t* amplitude, bool* fresh) {
    chiptune::notespec s = channel;
    if (Wave == wavesquare || Wave == wavenoise) {
        watchedenvelope<Envelope> watched{Envelope(s)};
        noiseclock clock(s);
        for (int j = 0; j < frames; j++) {
            watched.asked = false;
            sample[j] =
                Wave == wavenoise ? clock.sample(s, watched) : synth::generate<Wave>(s, watched);
            amplitude[j] = s.amplitude;
            if (fresh) fresh[j] = watched.asked;
            watched.env.step();
            s.notetime++;
        }
    } else if (Wave == wavesine && s.freqrise == 0 && sines.prepare(s.cyclelen, s.inflection)) {
        // Without sweep or vibrato every cycle after this one has the same
        // length, so remembered sine values are used again; the phase is
        // worked out only for values not yet known.
        Envelope env(s);
        const float k = s.inflection;
        u32 prepared = s.cyclelen;
        bool remembered = true;
        for (int j = 0; j < frames; j++) {
            const u32 length = s.cyclelen;
            if (length != prepared) {
                prepared = length;
                remembered = sines.prepare(length, k);
            }
            s.cyclepos++;
            if (s.cyclepos == s.cyclelen) {
                s.cyclepos = 0;
                s.cyclelen = nextcyclelen(s, false);
            }
            amplitude[j] = env.value(s);
            sample[j] = remembered && s.cyclepos < length
                            ? sines.sample(s.cyclepos, length, k, amplitude[j])
                            : shape<Wave>(phaseof(s.cyclepos, length), k, amplitude[j]);
            env.step();
            s.notetime++;
        }
        if (frames > 0) s.amplitude = amplitude[frames - 1];
    } else {
        Envelope env(s);
        float phase[chunkframes];
        for (int j = 0; j < frames; j++) {
            phase[j] = advance(s, Wave == waveptri);
            amplitude[j] = env.value(s);
            env.step();
            s.notetime++;
        }
        if (frames > 0) s.amplitude = amplitude[frames - 1];
        const float k = s.inflection;
        for (int j = 0; j < frames; j++) sample[j] = shape<Wave>(phase[j], k, amplitude[j]);
    }
    channel = s;
}

template <int Wave>
void makechunk(chiptune::notespec& channel, sinememory& sines, int frames, std::uint8_t* sample,
               std::uint8_t* amplitude, bool* fresh) {
    if (channel.volrise == 0)
        makechunk<Wave, steadyenvelope>(channel, sines, frames, sample, amplitude, fresh);
    else
        makechunk<Wave, trackedenvelope>(channel, sines, frames, sample, amplitude, fresh);
}

// `frames` frames of a channel that depends on no other, added into the sums
// through its table of contributions.
template <int Wave>
void renderalone(chiptune::notespec& channel, sinememory& sines, int frames,
                 const contribution* weights, std::int32_t* left, std::int32_t* right) {
    std::uint8_t sample[chunkframes], amplitude[chunkframes];
    makechunk<Wave>(channel, sines, frames, sample, amplitude, nullptr);
    for (int j = 0; j < frames; j++) {
        const contribution add = weights[int(sample[j]) - amplitude[j] / 2];
        left[j] += add.left;
        right[j] += add.right;
    }
}

// The samples of `frames` frames of a channel mixed in frame order, and the
// amplitude its generator left in each (-1 where it kept the one before).
template <int Wave>
void makesamples(chiptune::notespec& channel, sinememory& sines, int frames, std::uint8_t* sample,
                 std::int16_t* amplitude) {
    std::uint8_t made[chunkframes];
    bool fresh[chunkframes];
    // The amplitude carried into the next frame is the mix's to set: ring
    // modulation may change it.
    const std::uint8_t carried = channel.amplitude;
    makechunk<Wave>(channel, sines, frames, sample, made, fresh);
    for (int j = 0; j < frames; j++)
        amplitude[j] = Wave != wavesquare || fresh[j] ? std::int16_t(made[j]) : -1;
    channel.amplitude = carried;
}

// Mixes `frames` frames of carrier c ringed with partner p, nothing else in
// order: the general frame-order mix unrolled for one pair.  The amplitudes
// carried between frames are `ca` and `pa`; a null table is a resting channel.
void ringpair(int c, int p, int frames, const std::uint8_t* csample, const std::int16_t* cmade,
              const std::uint8_t* psample, const std::int16_t* pmade, std::uint8_t& ca,
              std::uint8_t& pa, const contribution* cweights, const contribution* pweights,
              std::int32_t* left, std::int32_t* right) {
    for (int j = 0; j < frames; j++) {
        std::uint8_t cs = csample[j], ps = psample[j];
        if (cmade[j] >= 0) ca = std::uint8_t(cmade[j]);
        if (pmade[j] >= 0) pa = std::uint8_t(pmade[j]);
        std::int32_t l = 0, r = 0;
        // A partner mixed before its carrier is heard with its own sample;
        // one mixed after it is silenced (its contribution is 0).
        if (p < c && pweights) {
            const contribution add = pweights[int(ps) - pa / 2];
            l += add.left;
            r += add.right;
        }
        ringmodulate(cs, ca, ps, pa);
        if (cweights) {
            const contribution add = cweights[int(cs) - ca / 2];
            l += add.left;
            r += add.right;
        }
        left[j] += l;
        right[j] += r;
    }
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
            ringmodulate(sample[c], spec[c].amplitude, sample[partner], spec[partner].amplitude);
        if (!rest[c]) {
            const contribution add = weigh(sample[c], spec[c].amplitude, pans[c]);
            if (wholelevel) {
                l += add.left * level;
                r += add.right * level;
            } else {
                l = truncint(float(l) + float(add.left) * vol);
                r = truncint(float(r) + float(add.right) * vol);
            }
        }
        if (!anyalive && !sound[c]) stillplaying = false;
    }
    playing = stillplaying;
    left = clampshort(l);
    right = clampshort(r);
    return allsounding;
}

int chiptune::spanlength() const {
    // The frame in which the first note or rest ends closes the span.  A
    // channel that has ended for good reads nothing in any later reading
    // pass, so it does not close the span while other channels read on
    // (until its note time would wrap around).
    u64 frames = UINT32_MAX;
    for (int c = 0; c < numchannels; c++) {
        const u32 t = specs[c].notetime, len = u32(notelen[c]);
        const bool ended = !alive[c] && !(loop && channelfile[c].is_open());
        u64 k;
        if (t < len)
            k = len - t;
        else if (ended && anyalive)
            k = std::max<u64>(1, UINT32_MAX - u64(t));
        else
            k = 1;
        frames = std::min(frames, k);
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
                makesamples<wavesquare>(s, sines[c], frames, sample[c], amplitude[c]);
                break;
            case wavetri:
                makesamples<wavetri>(s, sines[c], frames, sample[c], amplitude[c]);
                break;
            case wavenoise:
                makesamples<wavenoise>(s, sines[c], frames, sample[c], amplitude[c]);
                break;
            case wavesine:
                makesamples<wavesine>(s, sines[c], frames, sample[c], amplitude[c]);
                break;
            case waveptri:
                makesamples<waveptri>(s, sines[c], frames, sample[c], amplitude[c]);
                break;
            }
        } else if (silent) {
            // Rests keep the cycle still; a negative wave code only zeroes
            // the amplitude.
            if (!resting[c]) s.amplitude = 0;
            s.notetime += u32(frames);
        } else {
            const contribution* weights = panweight[c].at(pan[c], level);
            switch (waves[c]) {
            case wavesquare:
                renderalone<wavesquare>(s, sines[c], frames, weights, left, right);
                break;
            case wavetri:
                renderalone<wavetri>(s, sines[c], frames, weights, left, right);
                break;
            case wavenoise:
                renderalone<wavenoise>(s, sines[c], frames, weights, left, right);
                break;
            case wavesine:
                renderalone<wavesine>(s, sines[c], frames, weights, left, right);
                break;
            case waveptri:
                renderalone<waveptri>(s, sines[c], frames, weights, left, right);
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
    // Frame by frame in channel order, on local copies of the amplitudes.
    int order[maxchannels], inordercount = 0;
    std::uint8_t amp[maxchannels];
    const contribution* weights[maxchannels];
    std::int32_t partnerof[maxchannels];
    bool audible[maxchannels];
    for (int c = 0; c < channels; c++) {
        if (!inorder[c]) continue;
        order[inordercount++] = c;
        amp[c] = spec[c].amplitude;
        weights[c] = panweight[c].at(pan[c], level);
        partnerof[c] = ring[c] >= 0 && ring[c] < channels ? ring[c] : -1;
        audible[c] = !resting[c];
    }
    if (inordercount == 2 && noisy < 2) {
        // The usual case: one carrier and its partner, nothing else in order.
        const int c = partnerof[order[0]] >= 0 ? order[0] : order[1];
        const int p = partnerof[c];
        if (p >= 0 && partnerof[p] < 0) {
            ringpair(c, p, frames, sample[c], amplitude[c], sample[p], amplitude[p], amp[c], amp[p],
                     audible[c] ? weights[c] : nullptr, audible[p] ? weights[p] : nullptr, left,
                     right);
            spec[c].amplitude = amp[c];
            spec[p].amplitude = amp[p];
            return;
        }
    }
    for (int j = 0; j < frames; j++) {
        std::uint8_t now[maxchannels];
        for (int o = 0; o < inordercount; o++) {
            const int c = order[o];
            now[c] = sample[c][j];
            if (amplitude[c][j] >= 0) amp[c] = std::uint8_t(amplitude[c][j]);
        }
        std::int32_t l = 0, r = 0;
        for (int o = 0; o < inordercount; o++) {
            const int c = order[o];
            const std::int32_t partner = partnerof[c];
            if (partner >= 0) ringmodulate(now[c], amp[c], now[partner], amp[partner]);
            if (audible[c]) {
                const contribution add = weights[c][int(now[c]) - amp[c] / 2];
                l += add.left;
                r += add.right;
            }
        }
        left[j] += l;
        right[j] += r;
    }
    for (int o = 0; o < inordercount; o++) spec[order[o]].amplitude = amp[order[o]];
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
                    put(i, clampshort(left[j]), clampshort(right[j]));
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
