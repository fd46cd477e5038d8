/*
 * Turns a height field into unit normals, and normals into shades or normal-map pixels. The
 * normals from normalsof can be tilted by roll, then passed to diffuse and specular, which share
 * one light, and to putnormal. Those three expect unit length, which normalize ensures.
 */
#include "tools/contentgen/relief.h"

#include <cmath>

namespace cg {

Vec3 normalize(const Vec3& v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (l <= 0) return {0, 0, 1};
    return {v.x / l, v.y / l, v.z / l};
}

double dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 studiolight() {
    return normalize({-0.45, 0.55, 0.70});
}

std::vector<Vec3> normalsof(const Field& height, bool tiled) {
    std::vector<Vec3> out(size_t(height.w) * height.h);
    for (int y = 0; y < height.h; ++y)
        for (int x = 0; x < height.w; ++x) {
            auto h = [&](int px, int py) {
                return tiled ? height.wrap(px, py) : height.get(px, py);
            };
            const double dx = (h(x + 1, y) - h(x - 1, y)) * 0.5;
            // Rows grow downward, the screen's y upward.
            const double dy = (h(x, y - 1) - h(x, y + 1)) * 0.5;
            // The normal leans away from the climb: a rise of 1 per pixel to the right gives (-1,
            // 0, 1), scaled to about (-0.71, 0, 0.71).
            out[size_t(y) * height.w + x] = normalize({-dx, -dy, 1});
        }
    return out;
}

Vec3 roll(const Vec3& n, double angle) {
    const double s = qsin(angle), c = qcos(angle);
    return normalize({n.x * c + n.z * s, n.y, -n.x * s + n.z * c});
}

void putnormal(Image& out, int x, int y, const Vec3& n, double alpha) {
    out.set(x, y, {n.x * 0.5 + 0.5, n.y * 0.5 + 0.5, n.z * 0.5 + 0.5}, alpha);
}

double diffuse(const Vec3& n, double ambient) {
    const double l = dot(n, studiolight());
    return ambient + (1 - ambient) * (l > 0 ? l : 0);
}

double specular(const Vec3& n, double power) {
    // Half vector between the light and the viewer (0, 0, 1).
    const Vec3 l = studiolight();
    const Vec3 hv = normalize({l.x, l.y, l.z + 1});
    double d = dot(n, hv);
    if (d <= 0) return 0;
    double r = 1;
    // The power is cut to a whole number, so 2.9 acts as 2, and plain multiplication avoids the C
    // library's pow.
    for (int i = 0; i < int(power); ++i) r *= d;
    return r;
}

double posterize(double v, int levels) {
    if (levels <= 1) return v;
    const double k = double(levels - 1);
    // Four levels give k = 3, so 0.4 becomes floor(1.7) / 3, about 0.33.
    return std::floor(clamp(v, 0, 1) * k + 0.5) / k;
}

} // namespace cg
