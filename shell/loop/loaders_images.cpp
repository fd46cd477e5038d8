/*
 * Generates texture names in one call and then loads images into them, so a GL context must be
 * current.
 */
#include "shell/loop/loaders.h"

#include "base/textf.h"
#include "platform/gl.h"
#include "platform/texture.h"

void loadfont(unsigned* font) {
    glGenTextures(257, font);
    for (int code = 0; code < 256; ++code)
        loadtexture(textf("data/font/%i.png", code), font[code], GL_TEXTURE_2D);
    loadtexture("data/font/hilight.png", font[256], GL_TEXTURE_2D);
}

void loadscreens(unsigned* textures, int count) {
    if (count < 1) return;
    glGenTextures(count, textures);
    // Only the first name gets an image, however large count is.
    loadtexture("data/screens/title.png", textures[0], GL_TEXTURE_RECTANGLE_ARB);
}
