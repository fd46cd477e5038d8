#pragma once
// The one way a textured rectangle of the play plane is drawn: one image
// pixel per unit, corners bottom-left, bottom-right, top-right, top-left, and
// the image's first row (t = 0) along the top edge, so images uploaded
// without flipping show upright.  z is 0.

void texturedquad(float left, float bottom, float right, float top);
