/*
 * Hands decoded images to GL: the overload taking a path reads the file and passes the result to
 * the one that uploads. The texture stays bound to its target afterwards.
 */
#include "platform/texture.h"

#include "platform/gl.h"

bool loadtexture(std::unique_ptr<gfx::image> img, unsigned name, unsigned target) {
    if (!img) return false;
    glBindTexture(target, name);
    const GLint wrap = target == GL_TEXTURE_RECTANGLE_ARB ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // Rows are tightly packed whatever the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL copies the pixels during this call, so the image may be freed on return.
    glTexImage2D(target, 0, GL_RGBA, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img->pixels.data());
    return true;
}

bool loadtexture(const std::string& path, unsigned name, unsigned target, int* w, int* h) {
    auto img = gfx::read_image(path);
    if (!img) return false;
    // The size is taken before the move below, which leaves img null.
    if (w) *w = img->width;
    if (h) *h = img->height;
    return loadtexture(std::move(img), name, target);
}
