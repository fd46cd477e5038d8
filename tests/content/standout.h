#pragma once
// How plainly one colour stands out from another, for a small thing seen
// against its ground.  Lightness first: the contrast ratio of their relative
// luminances (sRGB), 1 for equal ones, 21 for black against white; a thing
// wants 3 or more to read at a glance.  A plain difference of hue reads
// too: a coloured pixel over a grey one, or over a colour 45 degrees of hue
// or more away, counts as 3.  Under a strongly coloured light every colour
// takes the light's hue, and only lightness is left to tell them apart.

#include <algorithm>
#include <array>
#include <cmath>

// What of a colour the measure looks at, worked out once for each pixel.
struct Tone {
    double luminance = 0;  // relative luminance, 0 black to 1 white
    double hue = 0;        // degrees, 0 red, 120 green, 240 blue; set for a coloured one only
    bool coloured = false; // the eye takes it for a hue: saturated and not too dark
    bool grey = false;     // unsaturated and not too dark
};

// An sRGB byte as linear light.
inline double linearlight(int byte) {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[size_t(byte & 255)];
}

// The tone of a pixel's red, green and blue bytes.
inline Tone toneof(const unsigned char* p) {
    Tone t;
    t.luminance =
        0.2126 * linearlight(p[0]) + 0.7152 * linearlight(p[1]) + 0.0722 * linearlight(p[2]);
    const int hi = std::max(std::max(p[0], p[1]), p[2]), lo = std::min(std::min(p[0], p[1]), p[2]);
    const double saturation = hi > 0 ? double(hi - lo) / hi : 0;
    t.coloured = saturation >= 0.35 && hi >= 48;
    t.grey = saturation < 0.2 && hi >= 48;
    if (t.coloured) {
        const double r = p[0], g = p[1], b = p[2];
        double h = hi == p[0]   ? (g - b) / (hi - lo)
                   : hi == p[1] ? 2 + (b - r) / (hi - lo)
                                : 4 + (r - g) / (hi - lo);
        h *= 60;
        t.hue = h < 0 ? h + 360 : h;
    }
    return t;
}

inline double contrastratio(const Tone& a, const Tone& b) {
    return (std::max(a.luminance, b.luminance) + 0.05) /
           (std::min(a.luminance, b.luminance) + 0.05);
}

inline double huedistance(const Tone& a, const Tone& b) {
    const double d = std::fabs(a.hue - b.hue);
    return std::min(d, 360 - d);
}

// How plainly a pixel of tone p stands out from the ground under it.
inline double standout(const Tone& p, const Tone& ground) {
    const double r = contrastratio(p, ground);
    if (p.coloured && (ground.grey || (ground.coloured && huedistance(p, ground) >= 45)))
        return std::max(r, 3.0);
    return r;
}
