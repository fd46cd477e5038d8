#pragma once
// Start-up loading of the numbered content directories: the gun and ship
// catalogues with their descriptions, the mission list, the font and the
// title picture.  Each function is called once by start-up with the shell's
// containers; images become textures by the texture rule.

#include "world/gun.h"
#include "world/ship.h"

#include <vector>

// Catalogue and mission list sizes without the `unlimited` flag.
constexpr int contentcap = 20;

// Exit statuses of the two start-up failures that end the game.
constexpr int exitnoships = 1;
constexpr int exitnolevels = -1;

// The gun catalogue: element 0 the empty gun, then gun types 1, 2, ... from
// "data/guns/%i/config.txt" up to the first missing file or, unless
// `unlimited`, type 19.  `descs` runs in step: descs[i] is gun i's
// description or null (always null for the empty gun).
void loadguns(std::vector<gun>& guns, std::vector<char*>& descs, bool unlimited);

// The ship catalogue: ship types 0, 1, ... from "data/ships/%i/config.txt" up
// to the first missing file or, unless `unlimited`, type 19, their guns
// looked up in `guns` (load the guns first).  `descs` runs in step.  Without
// a file for type 0 the game cannot run: prints "Error loading ships- can't
// find first config.txt" and ends the process with status `exitnoships`.
void loadships(std::vector<ship>& ships, std::vector<gun>& guns, std::vector<char*>& descs,
               bool unlimited);

// Counts the missions "data/levels/%d/config.txt" from 0 up to the first
// missing file or, unless `unlimited`, 20 of them, and sizes the per-mission
// lists: not open to either player, every one new, rates 0; then opens to
// both players the missions open at a campaign's start (openstartmissions).
// Returns the count.  Without mission 0 prints "No level files found.  Game
// cannot proceed." and ends the process with status `exitnolevels`.
int detectlevels(std::vector<bool>& p1missions, std::vector<bool>& p2missions,
                 std::vector<bool>& newmissions, std::vector<float>& p1rates,
                 std::vector<float>& p2rates, bool unlimited);

// Generates 257 texture names into `font` and loads "data/font/%i.png" into
// entries 0..255 and "data/font/hilight.png" into entry 256.  A missing image
// leaves its name without an image.
void loadfont(unsigned* font);

// Generates `count` texture names into `textures` and loads
// "data/screens/title.png" into the first as a GL_TEXTURE_RECTANGLE_ARB
// texture.  A count below 1 loads nothing.
void loadscreens(unsigned* textures, int count);
