#pragma once
// The numbered image sets of guns and ships, "<prefix><i>.png" for i = 0, 1,
// ...: first the colour images, which every gun and ship is meant to have,
// then their normal maps, without which the thing is drawn flat.

#include <functional>
#include <string>

// Generates `count` texture names into `textures` and loads image i into
// textures[i] by the texture rule, i = 0 .. count - 1.  `loaded(i, w, h)` is
// told the size of every image that loaded.  A missing colour image (i below
// `colourimages`) prints "Failed to create <path>" and is handed to
// `missingcolour` when one is given; a missing normal map is not reported.
// True when every normal map loaded.
bool loadimageset(const std::string& prefix, unsigned* textures, int count, int colourimages,
                  const std::function<void(int i, int w, int h)>& loaded,
                  const std::function<void(int i)>& missingcolour = nullptr);
