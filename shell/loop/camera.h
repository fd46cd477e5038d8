#pragma once
// The camera over the 640 x 480 play plane, set by the display and reshape
// callbacks: it looks straight down from `cameraheight` units over the point
// (`camerax`, `cameray`) of a world in which the plane is scaled by
// `camerascale`, through a perspective of `camerafovy` degrees, so the plane
// fills the window.  Named here so that tools reading the screen map plane
// points to pixels as the game draws them.

constexpr double camerax = 32;
constexpr double cameray = 24;
constexpr double cameraheight = 58;
constexpr float camerascale = 0.1f;
constexpr double camerafovy = 45;
constexpr double cameranear = 0.01;
constexpr double camerafar = 10000;
