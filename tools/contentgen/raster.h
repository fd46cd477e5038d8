#pragma once
// Images, height fields and the little arithmetic the generator shares.  Only
// +, -, *, / and sqrt touch floating point here, and sine and cosine are our
// own series, so the pictures come out the same on every C library.

#include <string>
#include <vector>

namespace cg {

constexpr double pi = 3.14159265358979323846;

double clamp(double v, double lo, double hi);
double lerp(double a, double b, double t);
// 0 below e0, 1 above e1, a smooth S-curve between.
double smoothstep(double e0, double e1, double v);
double qsin(double x);
double qcos(double x);

struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb mix(const Rgb& a, const Rgb& b, double t);
Rgb scale(const Rgb& c, double k);
// From 0xRRGGBB.
Rgb hex(unsigned v);

// An 8-bit RGBA picture, rows top first.
struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    Image() = default;
    Image(int width, int height) : w(width), h(height), px(size_t(width) * height * 4, 0) {}
    unsigned char* at(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
    const unsigned char* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
    // Writes a colour (components 0..1) and an alpha (0..1), rounded to bytes.
    void set(int x, int y, const Rgb& c, double a = 1.0);
    // Source-over blending of a colour with coverage a.
    void blend(int x, int y, const Rgb& c, double a);
    double alpha(int x, int y) const { return at(x, y)[3] / 255.0; }
};

// A grid of doubles: heights, masks, coverage.
struct Field {
    int w = 0, h = 0;
    std::vector<double> v;
    Field() = default;
    Field(int width, int height, double fill = 0)
        : w(width), h(height), v(size_t(width) * height, fill) {}
    double& at(int x, int y) { return v[size_t(y) * w + x]; }
    double at(int x, int y) const { return v[size_t(y) * w + x]; }
    // Clamped to the edge outside the grid.
    double get(int x, int y) const;
    // Wrapped around outside the grid (tiles repeat).
    double wrap(int x, int y) const;
};

// Box blur with the given radius; `tiled` wraps at the edges instead of
// clamping.
Field blur(const Field& f, int radius, bool tiled);

// Distance in pixels from every pixel where inside(x, y) > 0.5 to the nearest
// pixel outside (0 outside), by a two-pass chamfer transform.
Field insidedistance(const Field& inside);

// Value noise with a lattice every `cell` pixels that repeats every `period`
// lattice cells, smooth between lattice points; in [0, 1].
double valuenoise(double x, double y, int cell, int period, unsigned seed);
// Sum of octaves of value noise that repeats every `size` pixels (size a
// multiple of every cell used), starting at `cell` and halving; in [0, 1].
double fractal(double x, double y, int cell, int octaves, int size, unsigned seed);

// Writes an image as an 8-bit RGBA PNG with fixed settings and no time or
// text chunks, so equal images give equal files.  Creates parent directories.
bool writepng(const std::string& path, const Image& img);

// Creates a directory and its parents.
bool makedirs(const std::string& path);

} // namespace cg
