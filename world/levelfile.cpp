#include "world/level.h"

#include "base/textf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

// The level file "data/levels/<n>/config.txt", a stream of blank-separated
// tokens in which only the name and briefing lines and the schedule lines
// care about line ends:
//
//   line 1      mission name (at most 31 bytes; trailing blanks dropped)
//   line 2      briefing (at most 255 bytes, line end kept)
//   alwaysopen numunlocks unlock... reward tune scrolltime
//   rows0 rows1 rows2 speed0 speed1 speed2 underlayers
//   lightx lighty lightz red green blue
//   layer1 <rows0 x 10 tile numbers>   (likewise layer2, layer3)
//   enemies
//   e <time> <x> <model>                      one ship
//   b <time> <x> <model>                      the boss
//   f <time> <x> <type> <model> <count>       a formation
//
// A map lists its layer from the far end (row 0) to the row shown first at
// the bottom of the screen (the last).  Schedule lines must start in the
// first column; other lines after "enemies" are ignored.

namespace {

std::string levelpath(int n) {
    return textf("data/levels/%d/config.txt", n);
}

// Reads one word as "%s" would: skips blanks and line ends, then takes
// everything up to the next one.  At most size - 1 bytes are kept; the rest
// of a longer word is skipped.  The byte after the word stays unread.
bool readword(std::FILE* f, char* buf, std::size_t size) {
    int c;
    do c = std::fgetc(f);
    while (c != EOF && std::isspace(c));
    std::size_t n = 0;
    while (c != EOF && !std::isspace(c)) {
        if (n + 1 < size) buf[n++] = char(c);
        c = std::fgetc(f);
    }
    buf[n] = '\0';
    if (c != EOF) std::ungetc(c, f);
    return n > 0;
}

bool readint(std::FILE* f, int* v) {
    return std::fscanf(f, "%d", v) == 1;
}
bool readfloat(std::FILE* f, float* v) {
    return std::fscanf(f, "%f", v) == 1;
}

// One line of at most size - 1 bytes; an empty string at the end of the file.
void readline(std::FILE* f, char* buf, int size) {
    if (!std::fgets(buf, size, f)) buf[0] = '\0';
}

// Line ends become blanks, then blanks are dropped from the end.
void trimname(char* s) {
    for (char* p = s; *p; ++p)
        if (*p == '\r' || *p == '\n') *p = ' ';
    std::size_t n = std::strlen(s);
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) s[--n] = '\0';
}

// The schedule line as printed in a message: without its line end.
std::string shown(const char* line) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

} // namespace

int modelai(const std::vector<ship>* catalogue, int model) {
    if (!catalogue || catalogue->empty()) return 0;
    if (model < 0 || model >= int(catalogue->size())) model = 0;
    return (*catalogue)[model].ai;
}

Level::Level(int n) {
    num = n;
    const std::string path = levelpath(n);
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        std::printf("error loading %s\n", path.c_str());
        return;
    }
    readheader(f, path.c_str());
    std::fclose(f);
}

Level::Level(int n, const std::vector<ship>* catalogue) {
    num = n;
    const std::string path = levelpath(n);
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        std::printf("error loading %s\n", path.c_str());
        resetscroll();
        return;
    }
    const bool header = readheader(f, path.c_str());
    // A map that is not read from the file stays all tile 0.
    tilemap = new int*[numlayers];
    for (int i = 0; i < numlayers; ++i) tilemap[i] = new int[layerrows[i] * tilesperrow]();
    loadtiles();
    if (header) {
        readmaps(f, path.c_str());
        readschedule(f, path.c_str(), catalogue);
    }
    std::fclose(f);
    leveltime = 0;
    resetscroll();
}

Level::~Level() {
    freetiles();
    delete[] unlocks;
    if (tilemap) {
        for (int i = 0; i < numlayers; ++i) delete[] tilemap[i];
        delete[] tilemap;
    }
}

// Reads the name, the briefing and the header numbers.  At the first number
// that is missing the level is reported as invalid and the fields not yet
// read keep their defaults; counts are kept within what the game can hold.
bool Level::readheader(std::FILE* f, const char* path) {
    readline(f, name, sizeof name);
    trimname(name);
    readline(f, description, sizeof description);

    bool ok = readint(f, &alwaysopen) && readint(f, &numunlocks);
    if (ok) {
        // Only the unlocks actually present are kept.
        std::vector<int> read;
        int v;
        for (int i = 0; i < numunlocks && readint(f, &v); ++i) read.push_back(v);
        ok = int(read.size()) == std::max(numunlocks, 0);
        numunlocks = int(read.size());
        if (numunlocks > 0) {
            unlocks = new int[numunlocks];
            std::copy(read.begin(), read.end(), unlocks);
        }
    } else {
        numunlocks = 0;
    }
    ok = ok && readint(f, &reward) && readword(f, tune, sizeof tune) && readint(f, &scrolltime);
    for (int i = 0; i < numlayers; ++i) ok = ok && readint(f, &layerrows[i]);
    for (int i = 0; i < numlayers; ++i) ok = ok && readfloat(f, &layerspeed[i]);
    ok = ok && readint(f, &underlayers);
    for (int i = 0; i < 3; ++i) ok = ok && readint(f, &lightpos[i]);
    for (int i = 0; i < 3; ++i) ok = ok && readfloat(f, &lightcolor[i]);
    lightcolor[3] = 1;

    for (int& rows : layerrows) rows = std::clamp(rows, 0, maxlayerrows);
    underlayers = std::clamp(underlayers, 0, numlayers);
    if (!ok) std::printf("%s is not a valid level file!\n", path);
    return ok;
}

// Each layer's map follows its keyword, "layer1" for layer 0 and so on.  A
// keyword that does not match leaves that map as it is; the next layer's
// keyword is looked for from where the wrong word ended.
void Level::readmaps(std::FILE* f, const char* path) {
    for (int i = 0; i < numlayers; ++i) {
        char word[32];
        const std::string keyword = textf("layer%d", i + 1);
        if (!readword(f, word, sizeof word) || keyword != word) {
            std::printf("%s is not a valid level file!\n", path);
            continue;
        }
        const int cells = layerrows[i] * tilesperrow;
        for (int c = 0; c < cells && readint(f, &tilemap[i][c]); ++c) {
        }
    }
}

void Level::readschedule(std::FILE* f, const char* path, const std::vector<ship>* catalogue) {
    char word[32];
    if (!readword(f, word, sizeof word) || std::strcmp(word, "enemies") != 0) {
        std::printf("%s is not a valid level file!\n", path);
        return;
    }
    bounty = 0;
    // The first line read is what follows "enemies" on its own line.
    char line[100];
    while (std::fgets(line, sizeof line, f)) {
        char letter;
        float t, x;
        int model, type, count;
        switch (line[0]) {
        case 'e':
        case 'b':
            // A spawn time that is not a number would hold up the schedule
            // for ever, so such lines are skipped like short ones.
            if (std::sscanf(line, "%c %f %f %d", &letter, &t, &x, &model) != 4 ||
                !std::isfinite(t) || !std::isfinite(x)) {
                std::printf("%s: skipped the schedule line \"%s\"\n", path, shown(line).c_str());
                break;
            }
            addShip(t, x, schedulespawny, model, modelai(catalogue, model), catalogue);
            if (line[0] == 'b') bosstime = t;
            break;
        case 'f':
            if (std::sscanf(line, "%c %f %f %d %d %d", &letter, &t, &x, &type, &model, &count) !=
                    6 ||
                !std::isfinite(t) || !std::isfinite(x)) {
                std::printf("%s: skipped the schedule line \"%s\"\n", path, shown(line).c_str());
                break;
            }
            addFormation(type, t, x, model, count, catalogue);
            break;
        default:
            break;
        }
    }
    // A stable sort: ships due at the same time enter in the order added.
    schedule.sort();
    bounty = int(std::trunc(0.1 * double(bounty)));
}

void Level::resetscroll() {
    for (int i = 0; i < numlayers; ++i) {
        scrollrow[i] = layerrows[i] - 1;
        scrolloffset[i] = 0;
    }
}

int Level::tileat(int layer, int row, int column) const {
    if (layer < 0 || layer >= numlayers || !tilemap || !tilemap[layer]) return -1;
    if (row < 0 || row >= layerrows[layer] || column < 0 || column >= tilesperrow) return -1;
    const int k = tilemap[layer][row * tilesperrow + column];
    return k >= 0 && k < numtiles[layer] ? k : -1;
}
