#include "world/particles.h"

#include "platform/quadqueue.h"

#include <cmath>

void Particle::draw(quadqueue& queue) const {
    const int i = drawnframe();
    if (i < 0 || i >= int(sizes.size())) return;
    // Colours are clamped when drawn, so an alpha below 0 is simply invisible.
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha()};
    const float half = float(sizes[i]) / 2.0f;
    // Corners land on whole units, truncated toward zero.
    const float left = std::trunc(pos[0] - half);
    const float right = std::trunc(pos[0] + half);
    const float bottom = std::trunc(pos[1] - half);
    const float top = std::trunc(pos[1] + half);
    queue.textured(planerect{left, bottom, right, top}, textures[i], colour);
}

void Particle::draw() {
    quadqueue queue;
    draw(queue);
}

void ParticleSystem::draw() {
    quadqueue queue;
    draw(queue);
}

void ParticleSystem::draw(quadqueue& queue) const {
    for (const Particle* p : live) p->draw(queue);
}
