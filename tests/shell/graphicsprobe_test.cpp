// The graphics-level probe against every kind of GL implementation, and on
// the real one of the test display.

#include "shell/core/phases.h"
#include "shell/loop/graphicsprobe.h"
#include "tests/support/glcontext.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A fake GL implementation. caps() hands out callbacks that answer from these fields and note each
// question in asked and unitsasked, so a test can check both what the probe decides and what it
// wanted to know. The callbacks capture `this`: the Probe must stay alive and in place for as long
// as its caps are used.
struct Probe {
    bool gl20;
    std::set<std::string> extensions;
    int units;
    std::vector<std::string> asked;
    // Last and with a default, so the four-value initialisers in the tests leave it false.
    bool unitsasked = false;

    GraphicsCaps caps() {
        GraphicsCaps c;
        c.gl20 = gl20;
        c.hasextension = [this](const char* name) {
            // Noted before the lookup, so a missing extension appears in asked too, and in the
            // order of asking.
            asked.push_back(name);
            return extensions.count(name) > 0;
        };
        c.textureunits = [this] {
            unitsasked = true;
            return units;
        };
        return c;
    }
};

const std::set<std::string> allfour = {"GL_ARB_multitexture", "GL_ARB_texture_cube_map",
                                       "GL_ARB_texture_env_combine", "GL_ARB_texture_env_dot3"};

// With GL 2.0, four or more units give light colour, three give bump tiles and two a flat picture.
// The whole log is compared, so even the missing newline after the two-unit message counts.
TEST(GraphicsProbe, LevelsAndMessages) {
    const std::string gl2 = "Ready for OpenGL 2.0 (bumptiles should work)\n";
    const std::string manual =
        "OpenGL 2.0 not supported.  Attempting manual extention configuration...\n";
    const std::string extok =
        "Suitable multitexturing extensions to OpenGL 1.x found (bumptiles should work)\n";
    const std::string flat = "OpenGL multitexturing not supported (graphics will appear flat)\n";
    struct Case {
        const char* name;
        bool gl20;
        std::set<std::string> extensions;
        int units;
        int level;
        std::string log;
    } cases[] = {
        {"gl2, 8 units",
         true,
         {},
         8,
         gfxlightcolor,
         gl2 + "8 texture units available:\nLight coloration possible!\n"},
        {"gl2, 4 units",
         true,
         {},
         4,
         gfxlightcolor,
         gl2 + "4 texture units available:\nLight coloration possible!\n"},
        {"gl2, 3 units",
         true,
         {},
         3,
         gfxbumptiles,
         gl2 + "3 texture units available:\nInsufficient units to color light.  Light will be "
               "100% white.\n"},
        {"gl2, 2 units",
         true,
         {},
         2,
         gfxflat,
         gl2 + "2 texture units available:\nInsufficient units to apply normal mapping.  "
               "Graphics will appear flat."},
        {"extensions, 4 units", false, allfour, 4, gfxlightcolor,
         manual + extok + "4 texture units available:\nLight coloration possible!\n"},
        {"no dot3",
         false,
         {"GL_ARB_multitexture", "GL_ARB_texture_cube_map", "GL_ARB_texture_env_combine"},
         8,
         gfxflat,
         manual + flat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p{c.gl20, c.extensions, c.units, {}};
        std::string log;
        EXPECT_EQ(probegraphics(p.caps(), &log), c.level);
        EXPECT_EQ(log, c.log);
    }
}

TEST(GraphicsProbe, AsksExtensionsOnlyWithoutGl2AndStopsAtTheFirstMissing) {
    Probe withgl2{true, {}, 8, {}};
    std::string log;
    probegraphics(withgl2.caps(), &log);
    EXPECT_TRUE(withgl2.asked.empty());
    EXPECT_TRUE(withgl2.unitsasked);

    // Only the second extension asked for is missing. The third is present but must not be asked
    // for, so asked ends at the cube map, and the 8 units on offer are never read.
    Probe nocubemap{false, {"GL_ARB_multitexture", "GL_ARB_texture_env_combine"}, 8, {}};
    probegraphics(nocubemap.caps(), &log);
    EXPECT_EQ(nocubemap.asked,
              (std::vector<std::string>{"GL_ARB_multitexture", "GL_ARB_texture_cube_map"}));
    EXPECT_FALSE(nocubemap.unitsasked) << "no unit count without multitexturing";
}

TEST(GraphicsProbe, TheTestDisplayReachesLightColouring) {
    // GL can only be queried with a current context, so this comes before currentgraphicscaps().
    ensureglcontext();
    std::string log;
    EXPECT_EQ(probegraphics(currentgraphicscaps(), &log), gfxlightcolor) << log;
}

} // namespace
