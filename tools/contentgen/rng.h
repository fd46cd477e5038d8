#pragma once
// The generator's own random stream, so the images depend only on their seeds
// and never on the C library.

#include <cstdint>

class Rng {
  public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) { next(); }

    // Next 32 random bits (a 32-bit variant of SplitMix).
    uint32_t next() {
        uint32_t z = (state_ += 0x9e3779b9u);
        z = (z ^ (z >> 16)) * 0x85ebca6bu;
        z = (z ^ (z >> 13)) * 0xc2b2ae35u;
        return z ^ (z >> 16);
    }
    // Uniform in [0, 1).
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Uniform integer in [0, n).
    int below(int n) { return n <= 0 ? 0 : int(next() % uint32_t(n)); }

  private:
    uint32_t state_;
};

// A hash of integer coordinates, for noise that needs no state.
inline uint32_t hash3(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x27d4eb2fu;
    h ^= uint32_t(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xc2b2ae35u;
    h *= 0x165667b1u;
    h ^= h >> 15;
    h *= 0x9e3779b1u;
    h ^= h >> 13;
    return h;
}
