/*
 * Works out a graphics level in two steps: first whether multitexturing is there, through GL 2.0
 * or a set of older extensions, then whether enough texture units back it. probegraphics asks only
 * the GraphicsCaps it is handed, which currentgraphicscaps fills with live GLEW and GL queries.
 */
#include "shell/loop/graphicsprobe.h"

#include "base/textf.h"
#include "platform/gl.h"
#include "shell/core/phases.h"

int probegraphics(const GraphicsCaps& caps, std::string* log) {
    int level = gfxflat;
    if (caps.gl20) {
        *log += "Ready for OpenGL 2.0 (bumptiles should work)\n";
        level = gfxbumptiles;
    } else {
        *log += "OpenGL 2.0 not supported.  Attempting manual extention configuration...\n";
        static const char* const needed[] = {"GL_ARB_multitexture", "GL_ARB_texture_cube_map",
                                             "GL_ARB_texture_env_combine",
                                             "GL_ARB_texture_env_dot3"};
        bool all = true;
        for (const char* ext : needed) {
            if (!caps.hasextension(ext)) {
                all = false;
                break;
            }
        }
        if (all) {
            level = gfxbumptiles;
            *log += "Suitable multitexturing extensions to OpenGL 1.x found (bumptiles should "
                    "work)\n";
        } else {
            *log += "OpenGL multitexturing not supported (graphics will appear flat)\n";
        }
    }
    if (level > gfxflat) {
        // The unit count can raise the level or take it back: 4 or more give gfxlightcolor,
        // exactly 3 keep gfxbumptiles, and 2 or fewer fall to gfxflat.
        const int units = caps.textureunits();
        *log += textf("%d texture units available:\n", units);
        if (units >= 4) {
            level = gfxlightcolor;
            *log += "Light coloration possible!\n";
        } else if (units == 3) {
            *log += "Insufficient units to color light.  Light will be 100% white.\n";
        } else {
            *log += "Insufficient units to apply normal mapping.  Graphics will appear flat.";
            level = gfxflat;
        }
    }
    return level;
}

GraphicsCaps currentgraphicscaps() {
    GraphicsCaps caps;
    // GLEW must have been initialised on a current context before this is asked.
    caps.gl20 = glewIsSupported("GL_VERSION_2_0");
    caps.hasextension = [](const char* name) { return glewIsSupported(name) != 0; };
    caps.textureunits = [] {
        // A query that fails leaves this 0, which probegraphics counts as too few units.
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        return int(units);
    };
    return caps;
}
