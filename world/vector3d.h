#pragma once
// A small three-component vector: normalisation, packing of a direction into
// 0..1 (for colour textures), dot products and rotations in degrees.

// How a point lies against a plane.
constexpr int POINT_ON_PLANE = 0;
constexpr int POINT_IN_FRONT_OF_PLANE = 1;
constexpr int POINT_BEHIND_PLANE = 2;

class VECTOR3D {
  public:
    float x, y, z;

    VECTOR3D() : x(0), y(0), z(0) {}
    VECTOR3D(float x, float y, float z) : x(x), y(y), z(z) {}
    VECTOR3D(const VECTOR3D& v) = default;
    VECTOR3D& operator=(const VECTOR3D& v) = default;
    ~VECTOR3D() {}

    void SetX(float v) { x = v; }
    void SetY(float v) { y = v; }
    void SetZ(float v) { z = v; }
    float GetX() const { return x; }
    float GetY() const { return y; }
    float GetZ() const { return z; }

    float GetLength() const;
    // Scales to length 1 in place; a zero vector stays zero.
    void Normalize();
    VECTOR3D GetNormalized() const;
    // The normalised vector mapped from -1..1 to 0..1 per component.
    void PackTo01();
    VECTOR3D GetPackedTo01() const;

    float DotProduct(const VECTOR3D& v) const { return x * v.x + y * v.y + z * v.z; }
    VECTOR3D operator+(const VECTOR3D& v) const { return VECTOR3D(x + v.x, y + v.y, z + v.z); }
    VECTOR3D operator*(float f) const { return VECTOR3D(x * f, y * f, z * f); }
    bool operator==(const VECTOR3D& v) const { return x == v.x && y == v.y && z == v.z; }

    // Rotations counterclockwise seen from the positive end of the axis.
    VECTOR3D GetRotatedX(double degrees) const;
    VECTOR3D GetRotatedY(double degrees) const;
    VECTOR3D GetRotatedZ(double degrees) const;
    VECTOR3D GetRotatedAxis(double degrees, const VECTOR3D& axis) const;
    void RotateX(double degrees) { *this = GetRotatedX(degrees); }
    void RotateY(double degrees) { *this = GetRotatedY(degrees); }
    void RotateZ(double degrees) { *this = GetRotatedZ(degrees); }
    void RotateAxis(double degrees, const VECTOR3D& axis) { *this = GetRotatedAxis(degrees, axis); }
};

inline VECTOR3D operator*(float f, const VECTOR3D& v) {
    return v * f;
}
