#pragma once
// One projectile in flight, living in stages: when a stage runs out the shot
// turns into the next kind of the gun that fired it.

#include "world/gun.h"
#include "world/ship.h"

#include <list>
#include <memory>

// Motion codes (a shot's `motion`); any other value flies straight.
constexpr int motionstraight = 0;
constexpr int motionaim = 1;
constexpr int motionaccel = 2;
constexpr int motionsettle = 3;
constexpr int motionveerleft = 4;
constexpr int motionveerright = 5;
constexpr int motionscatter1 = 6;
constexpr int motionscatter2 = 7;
constexpr int motionscatter3 = 8;
constexpr int motionhoming = 9;

class shot {
  public:
    float x;  // left edge
    float y;  // bottom edge
    float vx; // velocity, units per second
    float vy;
    float w; // size
    float h;
    float age;        // seconds in the current stage
    float life;       // length of the current stage; 0 unlimited
    int motion;       // motion code
    int damage;       // shield and armour taken from the ship it hits
    unsigned tex;     // image of the current kind and side
    unsigned bumptex; // normal map of the current kind and side
    int texw;         // pixel size of the image
    int texh;
    bool bumpmapped;                         // the firing gun has all its normal maps
    bool hit;                                // spent on a ship
    std::shared_ptr<const shottables> owner; // the firing gun's tables
    int kind;                                // current kind, index into the owner's tables
    int side; // the firing ship's player: 0 enemy (flies down), 1 or 2 a player

    shot();
    // The gun forms below hold every kind within the gun's ten tables.
    // A shot of one kind whose centre is (cx, cy).
    shot(float cx, float cy, gun* g, int kind, int side);
    // kinds = {velocity kind, look kind, motion kind, damage kind, side}: one shot
    // may fly like one kind, look like a second, move like a third and hit like a
    // fourth.
    shot(float cx, float cy, gun* g, const int* kinds);
    // Every field given; no owner, kind 0.
    shot(float x, float y, float vx, float vy, float w, float h, int motion, int damage,
         unsigned tex, unsigned bumptex, int texw, int texh, bool bumpmapped, int side, float life);
    // Copies start a fresh stage clock and are not spent; assignment copies
    // every field.
    shot(const shot& o);
    shot& operator=(const shot& o) = default;

    // One frame: motion, movement and the change of stage.  targets are the
    // ships of the other side.
    void update(double dt, std::list<ship>* targets);
    // Hit test against s and damage on a hit (shield first, then armour).
    // The test itself is inline: it runs for every shot against every ship.
    bool hitship(ship* s) {
        // The shot's whole box against the ship's inset box.
        if (!s->insetoverlaps(x, y, w, h)) return false;
        takehit(s);
        return true;
    }

    bool operator<(const shot& o) const { return age < o.age; }

  private:
    // The parts of a shot that come from one kind of its gun's tables: its
    // velocity (for its side), its size and look (the kind it counts as),
    // its motion and stage length.
    void flyas(const shottables& t, int k);
    void lookas(const shottables& t, int k);
    void moveas(const shottables& t, int k);
    void takehit(ship* s);
};

// The removal test for the shot lists: spent, last stage over, or off the plane.
bool shotgone(const shot& t);
