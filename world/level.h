#pragma once
// One mission: its header (name, briefing, unlocks, reward, tune, light), the
// scrolling tile maps of its three background layers and the schedule of the
// enemy ships that enter during it.

#include "world/ship.h"

#include <cstdio>
#include <list>
#include <vector>

// Three background layers of 64-unit square tiles, ten to a row, so a row
// spans the 640-unit width of the play plane.
constexpr int numlayers = 3;
constexpr int tilesperrow = 10;
constexpr int tilesize = 64;
// Images per layer: "data/levels/<n>/layer<i>/0.png" up to 99.png.
constexpr int maxlayertiles = 100;
// Limits on what a level file may ask for, so a bad file cannot make the game
// allocate without end: rows per layer map, ships per formation.
constexpr int maxlayerrows = 10000;
constexpr int maxformationsize = 1000;
// Scheduled enemies enter with their bottom edge here, at the top of the screen.
constexpr float schedulespawny = 470;

class Level {
  public:
    int num = 0;                        // the level number
    int scrolltime = 0;                 // seconds the layers scroll; -1 for ever
    float bosstime = -1;                // spawn time of the boss (the last "b" line), -1 none
    int layerrows[numlayers] = {};      // rows of each tile map
    float layerspeed[numlayers] = {};   // downward scroll speed, units per second
    int underlayers = 0;                // layers drawn beneath ships and shots, 0..3
    double leveltime = 0;               // seconds since the mission started
    int alwaysopen = 0;                 // open to both players from a campaign's start
    int numunlocks = 0;                 // length of unlocks
    int* unlocks = nullptr;             // levels opened when the mission is cleared; owned
    int reward = 0;                     // shop unlock on a full clear: >0 ship type, <0 gun negated
    int bounty = 0;                     // cash on a full clear: a tenth of the schedule's price
    char name[32] = {};                 // mission name, trimmed
    char description[256] = {};         // briefing, its line end included
    char tune[16] = {};                 // music directory under "data/chiptunes/"
    std::list<ship> schedule;           // enemies not yet released, ascending by spawntime
    int numtiles[numlayers] = {};       // tile images each layer loaded, 0..100
    int lightpos[3] = {};               // light position x, y, z
    float lightcolor[4] = {0, 0, 0, 1}; // light colour, alpha 1
    int** tilemap = nullptr;            // per layer layerrows x 10 tile numbers, row-major; owned
    int scrollrow[numlayers] = {};      // map row at the bottom of the screen
    double scrolloffset[numlayers] = {};                 // sub-tile offset, 0 down to -64
    unsigned int tiletex[numlayers][maxlayertiles] = {}; // tile image textures
    unsigned int bumptex[numlayers][maxlayertiles] = {}; // normal maps, 0 for none
    bool tileblank[numlayers][maxlayertiles] = {};       // image wholly transparent: adds nothing

    // Reads only the header of level n: name, briefing and header numbers.
    explicit Level(int n);
    // Reads all of level n: header, tile images (needs a GL context when the
    // level has any), tile maps and the schedule, built from copies of the
    // ship catalogue's models.
    Level(int n, const std::vector<ship>* catalogue);
    // Gives back the unlock list, the tile maps and every tile texture the
    // level made (a GL context must be current when it made any).
    ~Level();
    // A level owns raw arrays.
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Schedules a copy of catalogue model `model` entering at level time t at
    // (x, y) with behaviour code ai, and adds its price to the bounty.  A model
    // outside the catalogue prints "invalid ship model" and model 0 is used.
    void addShip(float t, float x, float y, int model, int ai, const std::vector<ship>* catalogue);
    // Formation type 0 horiz, 1 horizSetAI, 2 vert; any other adds nothing.
    void addFormation(int type, float t, float x, int model, int count,
                      const std::vector<ship>* catalogue);
    // One frame: the clock, the scrolling of the layers and the release of
    // the enemies that are due into `enemies`.
    void update(double dt, std::list<ship>* enemies);

    // Draws one layer over the play plane: 9 rows of 10 cells from the
    // bottom, the lowest row at the layer's scroll offset showing its current
    // map row and the rows above it the map rows before that, wrapping
    // round.  A tile with a normal map is lit (graphics level gfx, the cube
    // map, the light at lightpos x, y, z, the level's light colour), one
    // without is drawn flat in white.  Cells without a tile image draw
    // nothing.  Expects unit 0 active and the play plane's camera set.
    void draw(int layer, unsigned int cubemap, const float* lightpos, int gfx) const;
    // Layers 0, 1 and 2 in turn.
    void draw(unsigned int cubemap, const float* lightpos, int gfx) const;

    // The tile image number of map cell (row, column) of a layer, or -1 where
    // there is no such cell or its number names no image the layer loaded.
    int tileat(int layer, int row, int column) const;

  private:
    bool readheader(std::FILE* f, const char* path);
    void loadtiles();
    void freetiles();
    void readmaps(std::FILE* f, const char* path);
    void readschedule(std::FILE* f, const char* path, const std::vector<ship>* catalogue);
    void resetscroll();
    void scroll(int layer, double dt);
};

// The behaviour code of catalogue model `model`, or of model 0 when there is
// no such model (0 for an empty catalogue).
int modelai(const std::vector<ship>* catalogue, int model);

// Formations: `count` ships of one model entering together at level time t.
// A row centred on x, left edges 50 apart, all with one behaviour code drawn
// at random from those the behaviour table marks for random rows.
void horiz(Level* level, float x, float t, int model, int count,
           const std::vector<ship>* catalogue);
// The same row, each ship with its model's behaviour code.
void horizSetAI(Level* level, float x, float t, int model, int count,
                const std::vector<ship>* catalogue);
// A column at x rising from the top of the screen, 50 apart, with the model's code.
void vert(Level* level, float x, float t, int model, int count, const std::vector<ship>* catalogue);
