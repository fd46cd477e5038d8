#pragma once
// Conversions that stay defined for every input: truncation toward zero and
// narrowing into a smaller integer type, both saturating at the limits of the
// result.  Used in the synthesiser's inner loops, so the common case (a value
// in range) costs one range test.

#include <climits>
#include <cstdint>

// v truncated toward zero; values beyond the int range saturate, NaN gives 0.
inline int truncint(float v) {
    if (v > -2147483648.0f && v < 2147483648.0f) return int(v);
    return v != v ? 0 : (v > 0.0f ? INT_MAX : INT_MIN);
}

inline int truncint(double v) {
    if (v > -2147483648.0 && v < 2147483648.0) return int(v);
    return v != v ? 0 : (v > 0.0 ? INT_MAX : INT_MIN);
}

// v held within the range of the result.
inline int clampint(long long v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

inline std::int16_t clampshort(long long v) {
    return std::int16_t(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

inline std::uint8_t clampbyte(long long v) {
    return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}
