#pragma once
// The picture of a mission in flight, cleared or failed (and paused): the
// tile layers under the sprites, the shots, the ships with the enemies' bars,
// the particles, the layers over the sprites, the HUD columns, the cash
// corner and mouse marker, the texts and the side masks, in that order.
// Drawing only: no ship, shot, particle or level is changed.

#include "world/ship.h"
#include "world/shot.h"

#include <list>

class Level;
class ParticleSystem;

// Draws one frame of play.  gfxlevel is the graphics level asked for; lit
// quads are drawn at no more than `gfxavailable` allows.  Reads the phase and
// the mission's kill and schedule counts from the shell's state.
void drawgameplay(int p1cash, int p2cash, const std::list<ship>& playership,
                  const std::list<ship>& enemship, const std::list<shot>& playershot,
                  const std::list<shot>& enemshot, const ship* p1ptr, const ship* p2ptr,
                  const ParticleSystem* particles, const Level* level, bool paused, int mouseplayer,
                  double transtime, unsigned cubemap, const float* lightpos, int gfxlevel,
                  const unsigned* font);
