#pragma once
// Light from a height field.  A sprite or tile is modelled as a relief: its
// colour image is shaded from the relief's normals under a fixed studio
// light, and its normal map stores the very same normals, so the light of the
// game falls on the picture the way the picture was drawn.

#include "tools/contentgen/raster.h"

#include <vector>

namespace cg {

struct Vec3 {
    double x = 0, y = 0, z = 1;
};
Vec3 normalize(const Vec3& v);
double dot(const Vec3& a, const Vec3& b);

// The direction of the studio light that bakes shading into colour images:
// from the upper left, well above the plane.  x right, y up, z toward the
// viewer.
Vec3 studiolight();

// Per-pixel normals of a height field (rows top first, heights in pixels).
// `tiled` wraps the differences around the edges so tiles join seamlessly.
std::vector<Vec3> normalsof(const Field& height, bool tiled);

// Tilts a normal about the screen's vertical axis by `angle` radians; a
// positive angle turns it to the right (the surface rolls right).
Vec3 roll(const Vec3& n, double angle);

// Writes a normal as a DOT3 normal-map pixel: RGB = n * 0.5 + 0.5.
void putnormal(Image& out, int x, int y, const Vec3& n, double alpha = 1.0);

// Diffuse shading factor for a normal under the studio light: `ambient` plus
// the rest scaled by the Lambert term.
double diffuse(const Vec3& n, double ambient);
// A small highlight where the normal mirrors the studio light to the viewer.
double specular(const Vec3& n, double power);

// Rounds a shade to one of `levels` steps, the flat bands of pixel art.
double posterize(double v, int levels);

} // namespace cg
