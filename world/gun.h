#pragma once
// One weapon: a gun type as its data file describes it, and, when mounted on a
// ship, its upgrade level and running cooldown.

#include <cstdint>
#include <cstdio>
#include <memory>

// Ten shot kinds per gun, ten upgrade levels, forty images per gun.
constexpr int numshotkinds = 10;
constexpr int numgunlevels = 10;
constexpr int numguntextures = 40;
// Room for a one-word display name of this many characters (plus the zero).
constexpr int gunnamelength = 22;

// Firing patterns (the gun's `pattern`), the codes of the pattern table
// (world/patterns.h); a code the table does not know fires as patternsingle.
constexpr int patternsingle = 0;
constexpr int patternstaggered = 1;
constexpr int patterncenterpairs = 2;
constexpr int patterntwin = 3;
constexpr int patternmixed = 4;
constexpr int patternarmor = 5;
constexpr int patternrepair = 6;
constexpr int patternring = 7;
constexpr int patterntiered = 8;
constexpr int patternwings = 9;

// Particle effect bits of a shot kind (the gun's `fx`).
constexpr unsigned fxtrail = 1;
constexpr unsigned fxpuff = 2;
constexpr unsigned fxhit = 4;
constexpr unsigned fxsparks = 8;

// A gun type's tables per shot kind k: what a shot reads from the gun that
// fired it for its whole flight (its stages, its look, its particle effects).
// Every copy of a gun shares one set with the shots it fires, so the tables
// outlive the ship and the gun.
struct shottables {
    float shotvx[numshotkinds];         // x velocity of a shot of kind k
    float shotvy[numshotkinds];         // y velocity of a player's shot (negated for enemies)
    float shotw[numshotkinds];          // shot width of kind k
    float shoth[numshotkinds];          // shot height of kind k
    int shotmotion[numshotkinds];       // motion code of kind k
    float shotlife[numshotkinds];       // stage length of kind k in seconds; 0 unlimited
    int damage[numshotkinds];           // damage of kind k; absorbed or repaired amount for plating
    unsigned tex[numguntextures];       // 0-9 player images, 10-19 enemy, 20-29 / 30-39 normal maps
    int texw[numshotkinds];             // pixel width used for kind k
    int texh[numshotkinds];             // pixel height used for kind k
    bool bumpmapped;                    // all 20 normal maps were loaded
    std::int8_t nextkind[numshotkinds]; // kind a shot turns into when its stage ends; -1 none
    std::uint8_t fx[numshotkinds];      // particle effect bits of kind k
};

// The rest of a gun record, copied as a whole.
struct gundata {
    int id;                        // gun type: index in the catalogue; 0 the empty gun
    bool slot1;                    // may be mounted as a ship's gun1
    bool slot2;                    // may be mounted as a ship's gun2
    int gunlevel;                  // upgrade level 0..9
    float firedelay[numgunlevels]; // seconds between volleys, by level
    double cooldown;               // seconds until the next volley; negative while catching up
    int pattern;                   // firing pattern code
    char name[gunnamelength + 1];  // display name, one word
};

class gun : public gundata {
  public:
    // The default gun: type 1, both slots, staggered pattern, damage 10*k.
    gun();
    // gun(true) is the default gun; gun(false) the empty gun ("No Equip", id 0).
    explicit gun(bool b);
    // Reads one gun type from the open gun file f and loads its 40 images
    // "data/guns/<id>/<i>.png".  Leaves f just after the last number.
    gun(FILE* f, int id);
    // What gun(f, id) does before it loads the images: reads the record of
    // gun type `id` from f into this gun, with a console message for a
    // malformed one.  Needs no GL context.
    void readrecord(FILE* f, int id);
    // A copy is the record's copy, sharing the tables, and always cold:
    // cooldown 0.
    gun(const gun& o);
    gun& operator=(const gun& o);

    // Asks for one volley: true when one is due (and charges the cooldown).
    bool fire();
    // One frame of the cooldown clock with the state of this gun's trigger.
    void update(double dt, bool firing);

    // The per-kind tables.
    const shottables& tables() const { return *tables_; }
    // The tables to change: while other guns or shots share them, this gun
    // first takes a copy of its own, so what they hold never changes.
    shottables& edittables();
    // The tables as a shot keeps them.
    std::shared_ptr<const shottables> sharedtables() const { return tables_; }

  private:
    std::shared_ptr<shottables> tables_;
};

// A gun level as the ten-entry tables may use it: held within 0..9, so a level
// from outside (a save file) never indexes past them.
inline int clamplevel(int level) {
    return level < 0 ? 0 : level >= numgunlevels ? numgunlevels - 1 : level;
}
