#include "world/particles.h"

#include "base/textf.h"

#include "platform/gl.h"
#include "platform/image.h"
#include "platform/texture.h"

#include <string>

namespace {

std::string framepath(int kind, int frame) {
    return textf("data/particles/%d_%d.png", kind, frame);
}

} // namespace

// Kinds are read in order until the first kind without a frame 0; a kind's
// frames until its first missing frame.  A missing file is not an error.
ParticleSystem::ParticleSystem() {
    for (int kind = 0; kind < maxparticlekinds; ++kind) {
        auto img = gfx::read_image(framepath(kind, 0));
        if (!img) break;
        kindsizes[kind].clear();
        kindtextures[kind].clear();
        for (int frame = 1; img; ++frame) {
            GLuint name = 0;
            glGenTextures(1, &name);
            kindsizes[kind].push_back(img->width);
            kindtextures[kind].push_back(name);
            loadtexture(std::move(img), name, GL_TEXTURE_2D);
            img = gfx::read_image(framepath(kind, frame));
        }
    }
    lastemit.clear();
}
