#include "platform/quad.h"

#include "platform/gl.h"

void texturedquad(float left, float bottom, float right, float top) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex3f(left, bottom, 0);
    glTexCoord2f(1, 1);
    glVertex3f(right, bottom, 0);
    glTexCoord2f(1, 0);
    glVertex3f(right, top, 0);
    glTexCoord2f(0, 0);
    glVertex3f(left, top, 0);
    glEnd();
}

viewcheck::viewcheck() {
    float p[16], mv[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += p[k * 4 + r] * mv[c * 4 + k];
            m_[c * 4 + r] = sum;
        }
}

bool viewcheck::inside(const planerect& r) const {
    const float xs[2] = {r.left, r.right}, ys[2] = {r.bottom, r.top};
    for (float x : xs) {
        for (float y : ys) {
            const float cx = m_[0] * x + m_[4] * y + m_[12];
            const float cy = m_[1] * x + m_[5] * y + m_[13];
            const float cz = m_[2] * x + m_[6] * y + m_[14];
            const float cw = m_[3] * x + m_[7] * y + m_[15];
            // A little short of the clip volume's faces, so that rounding
            // cannot count a corner on an edge as inside.  Not-a-number
            // corners fail every test and count as outside.
            const float limit = cw * 0.999f;
            if (!(cw > 0 && cx < limit && -cx < limit && cy < limit && -cy < limit && cz < limit &&
                  -cz < limit))
                return false;
        }
    }
    return true;
}

flatquads::flatquads(bool textured, bool unlit) : textured_(textured), unlit_(unlit) {}

flatquads::~flatquads() {
    if (begun_) end();
}

void flatquads::begin() {
    if (textured_) glEnable(GL_TEXTURE_2D);
    if (unlit_) glDisable(GL_LIGHTING);
    begun_ = true;
    bound_ = false;
}

void flatquads::end() {
    if (unlit_) glEnable(GL_LIGHTING);
    if (textured_) glDisable(GL_TEXTURE_2D);
    begun_ = false;
}

void flatquads::draw(unsigned texture, const planerect& quad) {
    const bool crossing = !view_.inside(quad);
    if (!begun_) begin();
    if (crossing) splitdraw();
    if (textured_ && (!bound_ || texture != texture_)) {
        glBindTexture(GL_TEXTURE_2D, texture);
        bound_ = true;
        texture_ = texture;
    }
    texturedquad(quad.left, quad.bottom, quad.right, quad.top);
    if (crossing) splitdraw();
}

void splitdraw() {
    // An empty primitive of another kind: the quads before it cannot be
    // merged with those after it, and nothing is drawn.
    glBegin(GL_POINTS);
    glEnd();
}
