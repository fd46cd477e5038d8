#include "world/particles.h"

#include "world/ship.h"

#include <cstddef>
#include <utility>

Particle::Particle(const float* p, const float* v, const float* a,
                   std::vector<unsigned int> textures, std::vector<int> sizes, float framelength,
                   bool fade)
    : pos{p[0], p[1]}, vel{v[0], v[1]}, acc{a[0], a[1]}, age(0), frameclock(0),
      lifetime(framelength * float(textures.size())), framelength(framelength),
      sizes(std::move(sizes)), frame(0), textures(std::move(textures)), fade(fade) {}

void Particle::update(float dt) {
    vel[0] += acc[0] * dt;
    vel[1] += acc[1] * dt;
    pos[0] += vel[0] * dt;
    pos[1] += vel[1] * dt;
    age += dt;
    frameclock += dt;
    // At most one frame a step: a long step leaves its surplus in the clock.
    if (frameclock >= framelength) {
        frameclock -= framelength;
        frame += 1;
    }
}

int Particle::drawnframe() const {
    const int count = int(textures.size());
    return frame >= count ? count - 1 : frame;
}

float Particle::alpha() const {
    if (!fade) return 1.0f;
    if (!(lifetime > 0)) return 0.0f;
    return 1.0f - age / lifetime;
}

ParticleSystem::~ParticleSystem() {
    clear();
}

void ParticleSystem::add(float x, float y, float vx, float vy, float ax, float ay, int kind,
                         float framelength, bool fade) {
    if (kind < 0 || kind >= maxparticlekinds || kindtextures[kind].empty()) return;
    const float p[2] = {x, y};
    const float v[2] = {vx, vy};
    const float a[2] = {ax, ay};
    live.push_back(new Particle(p, v, a, kindtextures[kind], kindsizes[kind], framelength, fade));
}

void ParticleSystem::update(float dt, std::list<ship>, std::list<ship>) {
    // A particle stays while its frame equals its frame count (the last frame
    // is drawn once more, invisible when fading) and goes once past it.
    std::size_t kept = 0;
    for (Particle* p : live) {
        if (p->frame > int(p->textures.size()))
            delete p;
        else
            live[kept++] = p;
    }
    live.resize(kept);
    for (Particle* p : live) p->update(dt);
}

void ParticleSystem::clear() {
    for (Particle* p : live) delete p;
    live.clear();
}
