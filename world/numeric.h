#pragma once
// Conversions to int that stay defined for every input.

#include <climits>
#include <cmath>

// v truncated toward zero and held within the int range; NaN gives 0.
inline int truncint(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return int(v);
}

// v held within the int range.
inline int clampint(long long v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}
