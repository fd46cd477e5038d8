#pragma once
// One flying ship, a player's or an enemy, and one entry of the ship catalogue.

#include "world/gun.h"

#include <cstdio>
#include <list>
#include <vector>

// Room for a one-word display name of this many characters (plus the zero).
constexpr int shipnamelength = 22;
// Images per ship: player colours, enemy colours, player and enemy normal maps,
// each as level flight, banking left, banking right.
constexpr int numshiptextures = 12;

class ship {
  public:
    float x, y;        // lower-left corner
    float vx, vy;      // velocity, units per second
    float ax, ay;      // velocity change of this frame
    float agility;     // velocity gained or braked per second (per frame for a behaviour)
    float speed;       // top speed
    float w, h;        // size
    float insety;      // 0.1 * h: the hit box is shrunk by this at top and bottom
    float insetx;      // 0.1 * w: ... and on the left and right
    float minx;        // 16 - w/2: lowest x of a player ship
    float maxx;        // 624 - w/2: highest x of a player ship
    float miny;        // 0: lowest y of a player ship
    float maxy;        // 480 - h: highest y of a player ship
    int ai;            // behaviour code; 0 steered by its player's keys
    int tag;           // random per-ship constant, drawn at every construction and copy
    int aistate;       // state or counter of the behaviour
    int aitimer;       // millisecond timer of the behaviour
    double smoketime;  // game time of the next smoke particle
    float spawntime;   // level time at which a scheduled enemy enters
    bool fire1, fire2; // a behaviour holds the trigger of gun1 / gun2
    float armor;       // current hull points; below 0 a burning wreck
    float shield;      // current shield points
    int maxarmor;      // the "Armor" stat
    int maxshield;     // the "Shield" stat
    int mods;          // upgrade allowance
    float hitcool;     // ram cooldown in seconds
    gun gun1, gun2;    // primary and secondary gun
    int expslots;      // the "Exp. Slots" stat
    int unlock;        // what destroying this ship opens in the destroyer's shop
    int id;            // ship type; -1 the CANCEL row of the hangar list
    int player;        // owner: 0 enemy, 1 or 2 a player
    unsigned tex[numshiptextures]; // images "data/ships/<id>/<i>.png"
    int texw, texh;                // pixel size of the images
    bool bumpmapped;               // all six normal maps were loaded
    char name[shipnamelength + 1]; // display name, one word

    ship();
    // Reads one ship type from the open ship file f and loads its 12 images;
    // the file's two gun indices are looked up in the gun catalogue `guns`.
    // Leaves f just after the last number.
    ship(FILE* f, int id, const std::vector<gun>& guns);
    // Every stat given; armour and shield full, guns cold.
    ship(float x, float y, float agility, float speed, float w, float h, int ai, int maxarmor,
         int maxshield, int mods, int expslots, const gun& gun1, const gun& gun2, int id,
         int player, int unlock, const unsigned* tex, int texw, int texh, const char* name);
    // Copies draw a fresh tag, recompute the derived fields, cool both guns and
    // clear smoketime, hitcool and the triggers.
    ship(const ship& o);
    ship& operator=(const ship& o);

    bool operator==(const ship& o) const;
    // Orders a level's schedule by entry time.
    bool operator<(const ship& o) const { return spawntime < o.spawntime; }

    // One frame: steering (keys or behaviour), movement, gun cooldowns, ram
    // cooldown and shield regeneration.  keys: the 12 key slots.
    void update(double dt, const bool* keys, std::list<ship>* targets);
    // Ramming between this ship and other; true when they overlap.
    bool hitship(ship* other);
    // Takes a negative shield out of the armour, less what plating guns absorb.
    void shieldoverflow();
    // Takes over o's stats and guns (cold); position, condition, size, type
    // and name stay.
    void respec(const ship& o);
    // Upgrade steps this ship's stats lie above base's.
    int getSpecDiff(const ship& base) const;

    // A width or height as the ship may use it: one that is not a positive
    // finite number becomes 16.
    static float sanesize(float v);

  private:
    void computederived();
};

// The removal test for the ship lists: left through the bottom, or burnt out.
bool shipgone(const ship& s);
