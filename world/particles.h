#pragma once
// Particles: short-lived animated sprites (smoke, fire, sparks, hit flashes,
// trail puffs).  Each kind is an image sequence loaded once; each live
// particle moves with a constant acceleration, steps through its kind's frames
// at a fixed rate and may fade out over its life.

#include <list>
#include <vector>

class ship;
class quadqueue;

// The kinds the game emits; the data directory must provide frame 0 of each.
constexpr int particlesmoke = 0;
constexpr int particleburn = 1;
constexpr int particlespark = 2;
constexpr int particlehit = 3;
constexpr int particlepuff = 4;

// Kinds are numbered 0 .. maxparticlekinds - 1.
constexpr int maxparticlekinds = 100;

class Particle {
  public:
    float pos[2];                       // centre, play-field units
    float vel[2];                       // units per second
    float acc[2];                       // units per second squared
    float age;                          // seconds since creation; the fade clock
    float frameclock;                   // seconds spent in the current frame
    float lifetime;                     // frame count times framelength
    float framelength;                  // seconds per frame
    std::vector<int> sizes;             // per frame the edge of the square (the image's width)
    int frame;                          // current frame; runs one past the last before removal
    std::vector<unsigned int> textures; // per frame the GL texture
    bool fade;                          // alpha falls from 1 to 0 over lifetime

    Particle(const float* p, const float* v, const float* a, std::vector<unsigned int> textures,
             std::vector<int> sizes, float framelength, bool fade);

    void update(float dt);
    void draw();
    // Queues the particle as an unlit textured quad (see platform/quadqueue.h).
    void draw(quadqueue& queue) const;

    // The frame drawn now: `frame`, held at the last one once it runs past.
    int drawnframe() const;
    // The alpha the particle is drawn with, unclamped (it goes below 0 late in
    // a fading particle's life).  A fading particle without a positive
    // lifetime is fully faded.
    float alpha() const;
};

class ParticleSystem {
  public:
    std::vector<unsigned int> kindtextures[maxparticlekinds]; // per kind its frames' textures
    std::vector<int> kindsizes[maxparticlekinds];             // per kind its frames' widths
    std::vector<Particle*> live;                              // creation order, owned
    std::vector<double> lastemit; // emission throttle times, kept for the shell

    // Loads the kinds from "data/particles/<kind>_<frame>.png"; needs a GL context.
    ParticleSystem();
    ~ParticleSystem();
    // The system owns its particles by raw pointer.
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Adds one particle of `kind` centred at (x, y).  A kind outside
    // 0 .. maxparticlekinds - 1 or without frames adds nothing.
    void add(float x, float y, float vx, float vy, float ax, float ay, int kind, float framelength,
             bool fade);
    // Removes the particles past their last frame, then advances the rest by
    // dt.  The ship lists are handed over by the mission frame and not read.
    void update(float dt, std::list<ship> enemies, std::list<ship> players);
    void draw();
    // Queues every live particle, in order, behind what the queue holds.
    void draw(quadqueue& queue) const;
    // Deletes every live particle; the kinds and lastemit stay.
    void clear();
};
