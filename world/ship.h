#pragma once
// One flying ship, a player's or an enemy, and one entry of the ship catalogue.

#include "world/gun.h"

#include <cstdio>
#include <list>
#include <vector>

class savereader;
class savewriter;

// Room for a one-word display name of this many characters (plus the zero).
constexpr int shipnamelength = 22;
// Images per ship: player colours, enemy colours, player and enemy normal maps,
// each as level flight, banking left, banking right.
constexpr int numshiptextures = 12;

// The plain data of a ship, with the values of a default ship.  Copied as a
// whole; what a copy changes is the ship's copy rule.
struct shipdata {
    float x = 0, y = 0;   // lower-left corner
    float vx = 0, vy = 0; // velocity, units per second
    float ax = 0, ay = 0; // velocity change of this frame
    float agility = 1;    // velocity gained or braked per second (per frame for a behaviour)
    float speed = 1;      // top speed
    float w = 16, h = 16; // size
    float insety = 0;     // 0.1 * h: the hit box is shrunk by this at top and bottom
    float insetx = 0;     // 0.1 * w: ... and on the left and right
    float minx = 0;       // 16 - w/2: lowest x of a player ship
    float maxx = 0;       // 624 - w/2: highest x of a player ship
    float miny = 0;       // 0: lowest y of a player ship
    float maxy = 0;       // 480 - h: highest y of a player ship
    int ai = 0;           // behaviour code; 0 steered by its player's keys
    int tag = 0;          // random per-ship constant, drawn at every construction and copy
    int aistate = 0;      // state or counter of the behaviour
    int aitimer = 0;      // millisecond timer of the behaviour
    double smoketime = 0; // game time of the next smoke particle
    float spawntime = 0;  // level time at which a scheduled enemy enters
    bool fire1 = false;   // a behaviour holds the trigger of gun1
    bool fire2 = false;   // ... of gun2
    float armor = 100;    // current hull points; below 0 a burning wreck
    float shield = 100;   // current shield points
    int maxarmor = 100;   // the "Armor" stat
    int maxshield = 100;  // the "Shield" stat
    int mods = 0;         // upgrade allowance
    float hitcool = 0;    // ram cooldown in seconds
    gun gun1{true};       // primary gun
    gun gun2{false};      // secondary gun
    int expslots = 10;    // the "Exp. Slots" stat
    int unlock = 0;       // what destroying this ship opens in the destroyer's shop
    int id = 0;           // ship type; -1 the CANCEL row of the hangar list
    int player = 0;       // owner: 0 enemy, 1 or 2 a player
    unsigned tex[numshiptextures] = {};               // images "data/ships/<id>/<i>.png"
    int texw = 16, texh = 16;                         // pixel size of the images
    bool bumpmapped = false;                          // all six normal maps were loaded
    char name[shipnamelength + 1] = "emanon tluafed"; // display name, one word
};

class ship : public shipdata {
  public:
    ship();
    // Reads one ship type from the open ship file f and loads its 12 images;
    // the file's two gun indices are looked up in the gun catalogue `guns`.
    // Leaves f just after the last number.
    ship(FILE* f, int id, const std::vector<gun>& guns);
    // What ship(f, id, guns) does besides loading the images: reads the
    // record of ship type `id` from f into this ship, with a console message
    // for a malformed one.  Needs no GL context.
    void readrecord(FILE* f, int id, const std::vector<gun>& guns);
    // Every stat given; armour and shield full, guns cold.
    ship(float x, float y, float agility, float speed, float w, float h, int ai, int maxarmor,
         int maxshield, int mods, int expslots, const gun& gun1, const gun& gun2, int id,
         int player, int unlock, const unsigned* tex, int texw, int texh, const char* name);
    // A copy is the data's copy (the guns copy cold by their own rule), then
    // a fresh tag, the derived fields recomputed, and smoketime, hitcool and
    // the triggers cleared.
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
    // The hit test of rams and shots: the box (bx, by, bw, bh) against this
    // ship's box shrunk by its insets; touching edges overlap.  Inline: it
    // runs for every shot against every ship.
    bool insetoverlaps(float bx, float by, float bw, float bh) const {
        return !(bx > x + w - insetx || x + insetx > bx + bw || by > y + h - insety ||
                 y + insety > by + bh);
    }
    // Takes a negative shield out of the armour, less what plating guns absorb.
    void shieldoverflow();
    // Takes over o's stats and guns (cold); position, condition, size, type
    // and name stay.
    void respec(const ship& o);
    // Upgrade steps this ship's stats lie above base's.
    int getSpecDiff(const ship& base) const;

    // The ship's record in a save file, ten words: id, maxarmor, maxshield,
    // speed and agility truncated toward zero, expslots, then gun1's id and
    // level and gun2's id and level.  Name, size, images and mods are not
    // stored: they come back from the ship catalogue by id.
    void write(savewriter& out) const;
    // Reads one record into this default ship: the stats as stored, armour and
    // shield full, no behaviour, a fresh tag.  A type of the catalogue brings
    // back its size, mods, images and name; a gun type of the gun catalogue is
    // mounted (cold) with the stored level, held within 0..9.  An id the
    // catalogue lacks keeps the default ship's (or gun's) fields.
    void read(savereader& in, const std::vector<ship>& shipvec, const std::vector<gun>& gunvec);

    // A width or height as the ship may use it: one that is not a positive
    // finite number becomes 16.
    static float sanesize(float v);

  private:
    // What the copy rule changes after copying the data.
    void copyfixups();
    void computederived();
};

// The removal test for the ship lists: left through the bottom, or burnt out.
bool shipgone(const ship& s);
