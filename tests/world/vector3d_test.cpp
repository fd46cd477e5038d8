// The vector maths the normal-map cube is built with, and the named colours.

#include "world/color.h"
#include "world/vector3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Checks the vector and colour classes against small tables of hand-worked results. Expected
// vectors are held as plain floats in vec; expectnear compares them within a tolerance where
// rounding is allowed, and bitequal is used where an operation must leave its input untouched. The
// tests share no state, so they can run in any order.
struct vec {
    float x, y, z;
};

// The tolerance is absolute and applies to each component; 0 demands equal values, though -0 still
// passes for 0.
void expectnear(const VECTOR3D& v, vec want, float tolerance = 1e-6f) {
    EXPECT_NEAR(v.GetX(), want.x, tolerance);
    EXPECT_NEAR(v.GetY(), want.y, tolerance);
    EXPECT_NEAR(v.GetZ(), want.z, tolerance);
}

// Compares bytes because == would let -0 pass for 0.
bool bitequal(const VECTOR3D& a, const VECTOR3D& b) {
    return std::memcmp(&a.x, &b.x, sizeof(float)) == 0 &&
           std::memcmp(&a.y, &b.y, sizeof(float)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(float)) == 0;
}

TEST(Vector3d, NormalizeAndPack) {
    struct row {
        vec in, normalized, packed;
    };
    // Packing normalizes first, then maps each component c to c / 2 + 0.5. So (3, 0, 4), of length
    // 5, becomes (0.6, 0, 0.8) and packs to (0.8, 0.5, 0.9). The zero vector has no direction: it
    // stays zero and packs to the midpoint.
    const row rows[] = {
        {{0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},       {{0, 0, 1}, {0, 0, 1}, {0.5f, 0.5f, 1}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}, {0.8f, 0.5f, 0.9f}}, {{0, 0, -2}, {0, 0, -1}, {0.5f, 0.5f, 0}},
        {{0, -5, 0}, {0, -1, 0}, {0.5f, 0, 0.5f}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.in.x << "," << r.in.y << "," << r.in.z);
        VECTOR3D v(r.in.x, r.in.y, r.in.z);
        expectnear(v.GetNormalized(), r.normalized);
        expectnear(v.GetPackedTo01(), r.packed);
        expectnear(v, r.in, 0); // the const forms leave it alone
        // The in-place forms each get a fresh copy, so packing is not fed an already normalized
        // vector.
        VECTOR3D n(v);
        n.Normalize();
        expectnear(n, r.normalized);
        VECTOR3D p(v);
        p.PackTo01();
        expectnear(p, r.packed);
    }
}

TEST(Vector3d, UnitAndZeroVectorsStayBitForBit) {
    const VECTOR3D unit(0, 1, 0), zero;
    VECTOR3D a(unit), b(zero);
    a.Normalize();
    b.Normalize();
    EXPECT_TRUE(bitequal(a, unit));
    EXPECT_TRUE(bitequal(b, zero));
}

TEST(Vector3d, AccessorsDotSumAndScale) {
    VECTOR3D v;
    v.SetX(1);
    v.SetY(2);
    v.SetZ(3);
    EXPECT_EQ(v.GetX(), 1);
    EXPECT_EQ(v.GetY(), 2);
    EXPECT_EQ(v.GetZ(), 3);
    EXPECT_FLOAT_EQ(v.GetLength(), std::sqrt(14.0f));
    EXPECT_EQ(v.DotProduct(VECTOR3D(4, -5, 6)), 4 - 10 + 18);
    EXPECT_TRUE(v + VECTOR3D(1, 1, 1) == VECTOR3D(2, 3, 4));
    EXPECT_TRUE(v * 2 == VECTOR3D(2, 4, 6));
    EXPECT_TRUE(2 * v == VECTOR3D(2, 4, 6));
    // Differs in z alone, so a comparison that skipped z would fail here.
    EXPECT_FALSE(v == VECTOR3D(1, 2, 4));
}

TEST(Vector3d, RotationsAreCounterclockwiseAboutTheirAxis) {
    struct row {
        const char* what;
        VECTOR3D got;
        vec want;
    };
    const VECTOR3D ex(1, 0, 0), ey(0, 1, 0), ez(0, 0, 1);
    // The axes of length 5 and 2 show that an axis need not be a unit vector. A turn of 120 about
    // (1,1,1) cycles the axes, taking x to y.
    const row rows[] = {
        {"z 90 of x", ex.GetRotatedZ(90), {0, 1, 0}},
        {"x 90 of y", ey.GetRotatedX(90), {0, 0, 1}},
        {"y 90 of z", ez.GetRotatedY(90), {1, 0, 0}},
        {"z -90 of x", ex.GetRotatedZ(-90), {0, -1, 0}},
        {"x 180 of y", ey.GetRotatedX(180), {0, -1, 0}},
        {"axis (0,0,5) 90 of x", ex.GetRotatedAxis(90, VECTOR3D(0, 0, 5)), {0, 1, 0}},
        {"axis (1,1,1) 120 of x", ex.GetRotatedAxis(120, VECTOR3D(1, 1, 1)), {0, 1, 0}},
        {"axis (0,2,0) 90 of z", ez.GetRotatedAxis(90, VECTOR3D(0, 2, 0)), {1, 0, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        expectnear(r.got, r.want, 1e-6f);
    }
    // Each in-place turn starts from the last one's result: x, y, z, -x, then back to x.
    VECTOR3D v(1, 0, 0);
    v.RotateZ(90);
    expectnear(v, {0, 1, 0});
    v.RotateX(90);
    expectnear(v, {0, 0, 1});
    v.RotateY(-90);
    expectnear(v, {-1, 0, 0});
    v.RotateAxis(180, VECTOR3D(0, 0, 1));
    expectnear(v, {1, 0, 0});
}

TEST(Vector3d, RotationByZeroIsExact) {
    // The tiny z would be swamped if even a minute share of y leaked into it.
    const VECTOR3D v(0.1f, -7.3f, 1e-20f);
    EXPECT_TRUE(bitequal(v.GetRotatedX(0), v));
    EXPECT_TRUE(bitequal(v.GetRotatedY(0), v));
    EXPECT_TRUE(bitequal(v.GetRotatedZ(0), v));
    // A zero axis cannot be normalized, yet a zero angle must still return the vector unchanged.
    EXPECT_TRUE(bitequal(v.GetRotatedAxis(0, VECTOR3D(0, 0, 0)), v));
}

TEST(Color, NamedColours) {
    struct row {
        const COLOR& c;
        float r, g, b, a;
    };
    // Black is the one row with alpha 0.
    const row rows[] = {{white, 1, 1, 1, 1},
                        {black, 0, 0, 0, 0},
                        {red, 1, 0, 0, 1},
                        {green, 0, 1, 0, 1},
                        {blue, 0, 0, 1, 1}};
    for (const row& r : rows) {
        EXPECT_EQ(r.c.r, r.r);
        EXPECT_EQ(r.c.g, r.g);
        EXPECT_EQ(r.c.b, r.b);
        EXPECT_EQ(r.c.a, r.a);
    }
    const COLOR c(0.25f, 0.5f, 0.75f, 1);
    const COLOR d(c);
    EXPECT_EQ(d.r, 0.25f);
    EXPECT_EQ(d.b, 0.75f);
}

} // namespace
