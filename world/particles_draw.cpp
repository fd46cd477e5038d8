#include "world/particles.h"

#include "platform/gl.h"
#include "platform/quad.h"

#include <cmath>

void Particle::draw(texturedquads& quads) const {
    const int i = drawnframe();
    if (i < 0 || i >= int(sizes.size())) return;
    // Colours are clamped when drawn, so an alpha below 0 is simply invisible.
    glColor4f(1.0f, 1.0f, 1.0f, alpha());
    const float half = float(sizes[i]) / 2.0f;
    // Corners land on whole units, truncated toward zero.
    const float left = std::trunc(pos[0] - half);
    const float right = std::trunc(pos[0] + half);
    const float bottom = std::trunc(pos[1] - half);
    const float top = std::trunc(pos[1] + half);
    quads.draw(textures[i], left, bottom, right, top);
}

void Particle::draw() {
    texturedquads quads(true);
    draw(quads);
}

// One switch of texturing and lighting for all the particles; those in a row
// that show the same frame image share one run of quads.
void ParticleSystem::draw() {
    texturedquads quads(true);
    for (Particle* p : live) p->draw(quads);
}
