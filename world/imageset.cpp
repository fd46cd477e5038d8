/*
 * Loads a numbered run of images in order, reporting outcomes through callbacks, while the return
 * value covers the normal maps alone.
 */
#include "world/imageset.h"

#include "base/textf.h"
#include "platform/gl.h"
#include "platform/texture.h"

#include <cstdio>

bool loadimageset(const std::string& prefix, unsigned* textures, int count, int colourimages,
                  const std::function<void(int i, int w, int h)>& loaded,
                  const std::function<void(int i)>& missingcolour) {
    glGenTextures(count, textures);
    bool allnormalmaps = true;
    for (int i = 0; i < count; ++i) {
        const std::string path = textf("%s%i.png", prefix.c_str(), i);
        int w = 0, h = 0;
        if (loadtexture(path, textures[i], GL_TEXTURE_2D, &w, &h)) {
            loaded(i, w, h);
        } else if (i < colourimages) {
            std::printf("Failed to create %s\n", path.c_str());
            if (missingcolour) missingcolour(i);
        } else {
            // With count 40 and colourimages 20, as guns pass, images 20 to 39 land here; one
            // failure settles the result.
            allnormalmaps = false;
        }
    }
    return allnormalmaps;
}
