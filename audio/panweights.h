#pragma once
// What a channel adds to the left and right sums, for the synthesiser's inner
// loops (internal to the audio code).

#include "audio/generators.h"

#include <cstdint>

namespace synth {

struct contribution {
    std::int32_t left, right;
};

// The contribution of a sample centred on half its amplitude, v = sample -
// amplitude / 2, at pan p: 32 trunc((1 - p) v) to the left and 32 trunc(p v)
// to the right, each product in single precision.
inline contribution weigh(int v, float pan) {
    const float fv = float(v);
    return {32 * truncint((1.0f - pan) * fv), 32 * truncint(pan * fv)};
}

// The contributions of every centred sample (-127..255) at one pan, times one
// whole output level: one lookup per frame instead of the arithmetic.
class panweights {
  public:
    // The table for `pan` and `level`, indexed by the centred sample.
    const contribution* at(float pan, int level) {
        if (!built_ || pan != pan_ || level != level_) {
            for (int v = -127; v <= 255; v++) {
                const contribution c = weigh(v, pan);
                table_[v + 127] = {c.left * level, c.right * level};
            }
            built_ = true;
            pan_ = pan;
            level_ = level;
        }
        return table_ + 127;
    }

  private:
    contribution table_[383];
    float pan_ = 0.0f;
    int level_ = 0;
    bool built_ = false;
};

} // namespace synth
