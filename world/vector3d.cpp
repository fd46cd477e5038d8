/*
 * Computes lengths, unit vectors and rotations for a float vector. The Get forms work on a copy
 * and leave the object alone; Normalize and PackTo01 overwrite it. Packing and axis rotation both
 * normalise first, so they depend on how Normalize treats a zero vector.
 */
#include "world/vector3d.h"

#include <cmath>

float VECTOR3D::GetLength() const {
    // Squares are summed in double, so large or tiny float components neither overflow nor vanish
    // before the root.
    return float(std::sqrt(double(x) * x + double(y) * y + double(z) * z));
}

void VECTOR3D::Normalize() {
    const float l = GetLength();
    // Unit vectors stay bit for bit; a zero vector stays zero.
    if (l == 1.0f || l == 0.0f) return;
    const float k = 1.0f / l;
    x *= k;
    y *= k;
    z *= k;
}

VECTOR3D VECTOR3D::GetNormalized() const {
    VECTOR3D v(*this);
    v.Normalize();
    return v;
}

void VECTOR3D::PackTo01() {
    *this = GetPackedTo01();
}

VECTOR3D VECTOR3D::GetPackedTo01() const {
    VECTOR3D v = GetNormalized();
    // For example (0, 0, 2) normalises to (0, 0, 1) and packs to (0.5, 0.5, 1); a zero vector
    // gives 0.5 throughout.
    v = v * 0.5f + VECTOR3D(0.5f, 0.5f, 0.5f);
    return v;
}

namespace {

// Sine and cosine of an angle in degrees, rounded to single precision.
void sincosdeg(double degrees, float& s, float& c) {
    const double r = degrees * 3.141592653589793 / 180;
    s = float(std::sin(r));
    c = float(std::cos(r));
}

} // namespace

VECTOR3D VECTOR3D::GetRotatedX(double degrees) const {
    if (degrees == 0) return *this;
    float s, c;
    sincosdeg(degrees, s, c);
    return VECTOR3D(x, y * c - z * s, y * s + z * c);
}

VECTOR3D VECTOR3D::GetRotatedY(double degrees) const {
    if (degrees == 0) return *this;
    float s, c;
    sincosdeg(degrees, s, c);
    // Positive angles turn z towards x, so the minus sits in the z row: 90 degrees takes (0, 0, 1)
    // to about (1, 0, 0).
    return VECTOR3D(x * c + z * s, y, -x * s + z * c);
}

VECTOR3D VECTOR3D::GetRotatedZ(double degrees) const {
    if (degrees == 0) return *this;
    float s, c;
    sincosdeg(degrees, s, c);
    return VECTOR3D(x * c - y * s, x * s + y * c, z);
}

VECTOR3D VECTOR3D::GetRotatedAxis(double degrees, const VECTOR3D& axis) const {
    if (degrees == 0) return *this;
    float s, c;
    sincosdeg(degrees, s, c);
    const VECTOR3D u = axis.GetNormalized();
    const float t = 1 - c;
    // r0 to r2 are the rotation matrix's rows. The axis needs a direction but not unit length: (0,
    // 0, 5) gives (c, -s, 0), (s, c, 0), (0, 0, 1), matching GetRotatedZ.
    const VECTOR3D r0(u.x * u.x + (1 - u.x * u.x) * c, u.x * u.y * t - u.z * s,
                      u.x * u.z * t + u.y * s);
    const VECTOR3D r1(u.x * u.y * t + u.z * s, u.y * u.y + (1 - u.y * u.y) * c,
                      u.y * u.z * t - u.x * s);
    const VECTOR3D r2(u.x * u.z * t - u.y * s, u.y * u.z * t + u.x * s,
                      u.z * u.z + (1 - u.z * u.z) * c);
    return VECTOR3D(DotProduct(r0), DotProduct(r1), DotProduct(r2));
}
