#include "world/vector3d.h"

float VECTOR3D::GetLength() const {
    return 0;
}
void VECTOR3D::Normalize() {}
VECTOR3D VECTOR3D::GetNormalized() const {
    return *this;
}
void VECTOR3D::PackTo01() {}
VECTOR3D VECTOR3D::GetPackedTo01() const {
    return *this;
}
VECTOR3D VECTOR3D::GetRotatedX(double) const {
    return *this;
}
VECTOR3D VECTOR3D::GetRotatedY(double) const {
    return *this;
}
VECTOR3D VECTOR3D::GetRotatedZ(double) const {
    return *this;
}
VECTOR3D VECTOR3D::GetRotatedAxis(double, const VECTOR3D&) const {
    return *this;
}
