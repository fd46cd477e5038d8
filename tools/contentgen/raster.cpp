/*
 * Supplies the arithmetic, pixel writing, field filters, noise and PNG output that the painters
 * build on. Colours stay doubles in 0..1 until Image::set turns them into bytes, and Image::blend
 * stores its result through the same path. Noise goes from fractal through valuenoise to lattice,
 * which hashes coordinates and seed, so no state passes between calls. A finished image goes to
 * writepng, which makes the parent directories before it opens the file.
 */
#include "tools/contentgen/raster.h"

#include "tools/contentgen/rng.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace cg {

double clamp(double v, double lo, double hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

double smoothstep(double e0, double e1, double v) {
    // The edges must differ, or this divides by zero. With edges 0 and 5, v = 1 gives t = 0.2 and
    // a result of 0.104.
    const double t = clamp((v - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Sine by reduction to [-pi/2, pi/2] and a Taylor series that is exact to
// double precision there.
double qsin(double x) {
    const double twopi = 2 * pi;
    // Rounds to the nearest whole turn; the cast truncates toward zero, so the half takes the sign
    // of x. For x = 5, k is 1 and about -1.28 remains.
    const double k = double(static_cast<long long>(x / twopi + (x >= 0 ? 0.5 : -0.5)));
    x -= k * twopi;
    if (x > pi / 2) x = pi - x;
    if (x < -pi / 2) x = -pi - x;
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n < 12; ++n) {
        // Builds each term from the last, without factorials or powers: n = 1 turns x into -x^3 /
        // 6.
        term *= -x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double qcos(double x) {
    return qsin(x + pi / 2);
}

Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)};
}
Rgb scale(const Rgb& c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}
Rgb hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

static unsigned char tobyte(double v) {
    // Clamping first keeps the cast in range; the added half rounds, so 0.5 becomes 128.
    return (unsigned char)(clamp(v, 0, 1) * 255.0 + 0.5);
}

void Image::set(int x, int y, const Rgb& c, double a) {
    // Pixels outside the image are dropped, so shapes may run over its edges.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = at(x, y);
    p[0] = tobyte(c.r);
    p[1] = tobyte(c.g);
    p[2] = tobyte(c.b);
    p[3] = tobyte(a);
}

void Image::blend(int x, int y, const Rgb& c, double a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    a = clamp(a, 0, 1);
    unsigned char* p = at(x, y);
    const double da = p[3] / 255.0;
    const double oa = a + da * (1 - a);
    auto comp = [&](double s, unsigned char d) {
        // Stored colours are not premultiplied by alpha, so the weighted sum is divided by the new
        // alpha. Half coverage over a half-opaque pixel gives alpha 0.75, with the new colour
        // weighing two thirds.
        return oa > 0 ? (s * a + d / 255.0 * da * (1 - a)) / oa : 0.0;
    };
    const Rgb out{comp(c.r, p[0]), comp(c.g, p[1]), comp(c.b, p[2])};
    set(x, y, out, oa);
}

double Field::get(int x, int y) const {
    x = x < 0 ? 0 : (x >= w ? w - 1 : x);
    y = y < 0 ? 0 : (y >= h ? h - 1 : y);
    return at(x, y);
}

double Field::wrap(int x, int y) const {
    x %= w;
    y %= h;
    // In C++ the remainder keeps the sign of x: with w = 8, -1 stays -1 and becomes 7 here.
    if (x < 0) x += w;
    if (y < 0) y += h;
    return at(x, y);
}

Field blur(const Field& f, int radius, bool tiled) {
    Field a(f.w, f.h), b(f.w, f.h);
    const double n = 2 * radius + 1;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            double s = 0;
            for (int k = -radius; k <= radius; ++k) s += tiled ? f.wrap(x + k, y) : f.get(x + k, y);
            a.at(x, y) = s / n;
        }
    // The second pass must read the row averages in a, not f. Together they average a full square,
    // at radius 1 with 6 reads per pixel instead of 9.
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            double s = 0;
            for (int k = -radius; k <= radius; ++k) s += tiled ? a.wrap(x, y + k) : a.get(x, y + k);
            b.at(x, y) = s / n;
        }
    return b;
}

Field insidedistance(const Field& inside) {
    const double big = 1e9, d1 = 1.0, d2 = 1.4142135623730951;
    Field d(inside.w, inside.h);
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) d.at(x, y) = inside.at(x, y) > 0.5 ? big : 0;
    // Beyond the grid counts as outside the shape, so a shape touching the border still falls to 1
    // there.
    auto look = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= d.w || y >= d.h) ? 0.0 : d.at(x, y);
    };
    // This pass relies on neighbours above and to the left being settled already; the next runs in
    // reverse for the other sides. Midway down a strip three pixels wide, this one leaves 1, 2,
    // 1.41 and the next 1, 2, 1.
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) {
            double& v = d.at(x, y);
            if (v == 0) continue;
            v = std::min({v, look(x - 1, y) + d1, look(x, y - 1) + d1, look(x - 1, y - 1) + d2,
                          look(x + 1, y - 1) + d2});
        }
    for (int y = d.h - 1; y >= 0; --y)
        for (int x = d.w - 1; x >= 0; --x) {
            double& v = d.at(x, y);
            if (v == 0) continue;
            v = std::min({v, look(x + 1, y) + d1, look(x, y + 1) + d1, look(x + 1, y + 1) + d2,
                          look(x - 1, y + 1) + d2});
        }
    return d;
}

static double lattice(int x, int y, int period, unsigned seed) {
    // The period must be at least 1, since a remainder by zero is undefined.
    x %= period;
    y %= period;
    if (x < 0) x += period;
    if (y < 0) y += period;
    // Keeps the top 24 bits and divides by 2^24, so the value stays below 1.
    return (hash3(x, y, seed) >> 8) * (1.0 / 16777216.0);
}

double valuenoise(double x, double y, int cell, int period, unsigned seed) {
    const double fx = x / cell, fy = y / cell;
    // Floor, not truncation, keeps cells continuous below zero: x = -1 with cell 8 lies in cell
    // -1, at 0.875 of its width.
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = smoothstep(0, 1, fx - ix), ty = smoothstep(0, 1, fy - iy);
    const double a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
    const double c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

double fractal(double x, double y, int cell, int octaves, int size, unsigned seed) {
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves && cell >= 1; ++o) {
        // The period grows as the cell halves, so every octave repeats after the same size: size
        // 64 and cell 16 give periods 4, 8, 16. The seed offset gives each octave its own lattice.
        sum += amp * valuenoise(x, y, cell, size / cell, seed + 101u * unsigned(o));
        norm += amp;
        amp *= 0.5;
        cell /= 2;
    }
    return sum / norm;
}

bool makedirs(const std::string& path) {
    // Starting at 1 skips the empty name before a leading slash. For "a/b" this makes "a", then
    // "a/b"; a name that already exists is accepted.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

bool writepng(const std::string& path, const Image& img) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && !makedirs(path.substr(0, slash))) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure in any call below also
    // ends in this cleanup.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    png_set_compression_strategy(png, 0);
    png_set_compression_window_bits(png, 15);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, png_uint_32(img.w), png_uint_32(img.h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.h; ++y) png_write_row(png, const_cast<unsigned char*>(img.at(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show up only here.
    return std::fclose(f) == 0;
}

} // namespace cg
