#pragma once
// The normalisation cube map of the lit drawing: looked up with an
// unnormalised direction, it yields that direction's unit vector packed into
// a colour (0.5 + 0.5 c per component; red x, green y, blue z).  Six faces
// of 32 x 32 texels, read with linear filtering.

// Edge of a face in texels.
constexpr int cubemapedge = 32;

// Fills the six faces of the cube map bound to GL_TEXTURE_CUBE_MAP (level 0,
// GL_RGBA8 from RGB bytes).  Prints a message and returns false, uploading
// nothing, when its face buffer cannot be had.
bool GenerateNormalisationCubeMap();

// Makes the cube map once: a new texture name into *name, its faces filled,
// linear filtering and edges clamped in all three directions.  Returns
// whether the faces were filled.
bool makecubemap(unsigned* name);
