// The saturating conversions: in range they truncate toward zero like a cast;
// beyond the range of the result they stop at its limits; NaN gives 0.

#include "base/numeric.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(TruncInt, TruncatesTowardZeroAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double v;
        int want;
    };
    const Case cases[] = {
        {0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {2147483647.0, INT_MAX},
        {2147483647.9, INT_MAX},
        {2147483648.0, INT_MAX},
        {1e300, INT_MAX},
        {inf, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-2147483649.0, INT_MIN},
        {-inf, INT_MIN},
        {nan, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncint(c.v), c.want) << "double " << c.v;
        // Single precision gives the same figure wherever the value is a float.
        const float f = float(c.v);
        if (std::isnan(f) || double(f) == c.v) {
            EXPECT_EQ(truncint(f), c.want) << "float " << f;
        }
    }
    // The largest float below 2^31 is still in range.
    EXPECT_EQ(truncint(2147483520.0f), 2147483520);
    EXPECT_EQ(truncint(-2147483520.0f), -2147483520);
    EXPECT_EQ(truncint(2147483648.0f), INT_MAX);
    EXPECT_EQ(truncint(-2147483648.0f), INT_MIN);
}

TEST(Narrowing, HoldsValuesWithinTheResultsRange) {
    struct Case {
        long long v;
        int asint, asshort, asbyte;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {200, 200, 200, 200},
        {255, 255, 255, 255},
        {256, 256, 256, 255},
        {-1, -1, -1, 0},
        {32767, 32767, 32767, 255},
        {32768, 32768, 32767, 255},
        {-32768, -32768, -32768, 0},
        {-32769, -32769, -32768, 0},
        {2147483647LL, INT_MAX, 32767, 255},
        {2147483648LL, INT_MAX, 32767, 255},
        {-2147483649LL, INT_MIN, -32768, 0},
        {LLONG_MAX, INT_MAX, 32767, 255},
        {LLONG_MIN, INT_MIN, -32768, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clampint(c.v), c.asint) << c.v;
        EXPECT_EQ(clampshort(c.v), c.asshort) << c.v;
        EXPECT_EQ(clampbyte(c.v), c.asbyte) << c.v;
    }
}

} // namespace
