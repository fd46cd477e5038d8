#include "world/particles.h"

#include "platform/gl.h"
#include "platform/quad.h"

#include <cmath>

void Particle::draw() {
    const int i = drawnframe();
    if (i < 0 || i >= int(sizes.size())) return;
    // Colours are clamped when drawn, so an alpha below 0 is simply invisible.
    glColor4f(1.0f, 1.0f, 1.0f, alpha());
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glBindTexture(GL_TEXTURE_2D, textures[i]);
    const float half = float(sizes[i]) / 2.0f;
    // Corners land on whole units, truncated toward zero.
    const float left = std::trunc(pos[0] - half);
    const float right = std::trunc(pos[0] + half);
    const float bottom = std::trunc(pos[1] - half);
    const float top = std::trunc(pos[1] + half);
    texturedquad(left, bottom, right, top);
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

void ParticleSystem::draw() {
    for (Particle* p : live) p->draw();
}
