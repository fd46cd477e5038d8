#include "platform/quad.h"

#include "platform/gl.h"

void texturedquad(float left, float bottom, float right, float top) {
    glBegin(GL_QUADS);
    texturedquadcorners(left, bottom, right, top);
    glEnd();
}

void texturedquadcorners(float left, float bottom, float right, float top) {
    glTexCoord2f(0, 1);
    glVertex3f(left, bottom, 0);
    glTexCoord2f(1, 1);
    glVertex3f(right, bottom, 0);
    glTexCoord2f(1, 0);
    glVertex3f(right, top, 0);
    glTexCoord2f(0, 0);
    glVertex3f(left, top, 0);
}

texturedquads::texturedquads(bool unlit) : unlit_(unlit) {
    glEnable(GL_TEXTURE_2D);
    if (unlit_) glDisable(GL_LIGHTING);
}

texturedquads::~texturedquads() {
    if (open_) glEnd();
    if (unlit_) glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

void texturedquads::draw(unsigned texture, float left, float bottom, float right, float top) {
    if (!open_ || texture != bound_) {
        if (open_) glEnd();
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        open_ = true;
        bound_ = texture;
    }
    texturedquadcorners(left, bottom, right, top);
}
