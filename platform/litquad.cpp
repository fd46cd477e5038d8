#include "platform/litquad.h"

#include "platform/gl.h"

namespace {

// Unit 0: the normalisation cube map replaces the colour with the unit light
// direction, packed into 0..1.
void setupdirectionunit(unsigned cubemap) {
    glEnable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubemap);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
}

// Unit 1: the Lambert term, the DOT3 product of that direction with the
// normal map, in all three channels.
void setupdiffuseunit() {
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_DOT3_RGB);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
}

// Unit 2 at the top level: the Lambert term times the light's colour.  The
// unit reads no texture, but it must have one bound to take part: it gets
// the colour image.
void setuplightcolourunit(const float* colour) {
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_CONSTANT);
}

} // namespace

litquads::litquads(const quadlight& light)
    : light_(light), colourunit_(light.level >= 2   ? GL_TEXTURE3_ARB
                                 : light.level >= 1 ? GL_TEXTURE2_ARB
                                                    : GL_TEXTURE0_ARB) {}

litquads::~litquads() {
    if (setup_) teardown();
}

void litquads::setup() {
    if (light_.level >= 1) {
        setupdirectionunit(light_.cubemap);
        setupdiffuseunit();
        glActiveTextureARB(GL_TEXTURE2_ARB);
        if (light_.level >= 2) {
            setuplightcolourunit(light_.colour);
            glActiveTextureARB(GL_TEXTURE3_ARB);
        }
    }
    // The colour unit, active from here on.
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    setup_ = true;
    bound_ = false;
}

void litquads::teardown() {
    glDisable(GL_TEXTURE_2D);
    if (light_.level >= 1) {
        glActiveTextureARB(GL_TEXTURE2_ARB);
        glDisable(GL_TEXTURE_2D);
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glDisable(GL_TEXTURE_CUBE_MAP);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    setup_ = false;
}

void litquads::bind(unsigned colourtex, unsigned normaltex) {
    if (light_.level >= 1) {
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glBindTexture(GL_TEXTURE_2D, normaltex);
        if (light_.level >= 2) {
            glActiveTextureARB(GL_TEXTURE2_ARB);
            glBindTexture(GL_TEXTURE_2D, colourtex);
        }
        glActiveTextureARB(colourunit_);
    }
    glBindTexture(GL_TEXTURE_2D, colourtex);
}

void litquads::draw(const planerect& quad, const planerect& lightfrom, unsigned colourtex,
                    unsigned normaltex) {
    const bool crossing = !view_.inside(quad);
    if (!setup_) setup();
    if (crossing) splitdraw();
    if (!bound_ || colourtex != colour_ || normaltex != normal_) {
        bind(colourtex, normaltex);
        bound_ = true;
        colour_ = colourtex;
        normal_ = normaltex;
    }
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    // Corners bottom-left, bottom-right, top-right, top-left; the image's
    // first row along the top edge.
    const float x[4] = {quad.left, quad.right, quad.right, quad.left};
    const float y[4] = {quad.bottom, quad.bottom, quad.top, quad.top};
    const float fromx[4] = {lightfrom.left, lightfrom.right, lightfrom.right, lightfrom.left};
    const float fromy[4] = {lightfrom.bottom, lightfrom.bottom, lightfrom.top, lightfrom.top};
    const float s[4] = {0, 1, 1, 0};
    const float t[4] = {1, 1, 0, 0};
    const float* light = light_.position;
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(s[i], t[i]);
        if (light_.level >= 1) {
            // Not normalised: the cube map does that per pixel.
            glMultiTexCoord3fARB(GL_TEXTURE0_ARB, light[0] - fromx[i], light[1] - fromy[i],
                                 light[2]);
            glMultiTexCoord2fARB(GL_TEXTURE1_ARB, s[i], t[i]);
            glMultiTexCoord2fARB(colourunit_, s[i], t[i]);
        }
        glVertex3f(x[i], y[i], 0);
    }
    glEnd();
    if (crossing) splitdraw();
}

void litquad(const planerect& quad, const planerect& lightfrom, unsigned colourtex,
             unsigned normaltex, const quadlight& light) {
    litquads quads(light);
    quads.draw(quad, lightfrom, colourtex, normaltex);
}
