#pragma once
// Decides the graphics level from what the GL implementation offers.

#include <functional>
#include <string>

// What the probe may ask of the GL implementation.
struct GraphicsCaps {
    bool gl20 = false;                             // GL 2.0 core is there
    std::function<bool(const char*)> hasextension; // asked only without GL 2.0
    std::function<int()> textureunits;             // asked only when multitexturing works
};

// Returns the graphics level (gfxflat, gfxbumptiles or gfxlightcolor) and
// appends the console messages of the probe to *log.  The extensions are
// asked for in a fixed order, stopping at the first one missing.
int probegraphics(const GraphicsCaps& caps, std::string* log);

// The probe's questions answered by the current GL context through GLEW.
GraphicsCaps currentgraphicscaps();
