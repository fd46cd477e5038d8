/*
 * Sets up the game's globals without entering its main loop, so that single frames can be drawn on
 * demand. openmissionscene must succeed first, as it creates the GL context, catalogues, particle
 * pool and level the rest rely on. fillmissionscene then replaces the play lists that
 * drawmissionframe shows and dumpmissionframe saves.
 */
#include "bench/drawscene.h"

#include "platform/gl.h"
#include "shell/core/globals.h"
#include "shell/loop/loaders.h"
#include "shell/core/phases.h"
#include "shell/loop/frame.h"
#include "shell/loop/graphicsprobe.h"
#include "shell/loop/heaptuning.h"
#include "shell/loop/startup.h"
#include "world/level.h"
#include "world/normalcubemap.h"
#include "world/particles.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

// Stops at the first failed step and returns its reason. The display is tested before glutInit,
// which would end the process without one, and the GL calls need the window's context.
std::string opengame() {
    if (!std::getenv("DISPLAY")) return "no X display (run under the tests' Xvfb)";
    if (chdir(QV_SOURCE_DIR) != 0) return "cannot enter " QV_SOURCE_DIR;
    keepfreedheap(); // as the game does
    int argc = 1;
    char name[] = "quorvane-bench";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    glutCreateWindow("quorvane-bench");
    glewInit();
    std::string log;
    GFX_LEVEL = gfxavailable = probegraphics(currentgraphicscaps(), &log);
    if (gfxavailable < gfxlightcolor) return "the context offers only graphics level " + log;
    reshape(640, 480);
    setfixedglstate();
    loadguns(gunvec, gundescs, false);
    loadships(shipvec, gunvec, shipdescs, false);
    loadfont(font);
    makecubemap(&cubemap);
    particles = new ParticleSystem();
    level = new Level(0, &shipvec);
    for (int i = 0; i < 3; ++i) g_lightpos[i] = float(level->lightpos[i]);
    gamephase = phasegameplay;
    return "";
}

float spread(float range) {
    return float(std::rand()) / 2147483648.0f * range;
}

} // namespace

std::string openmissionscene() {
    // A failure is kept too: later calls return the same status without another try.
    static const std::string status = opengame();
    return status;
}

// Needs at least one ship, and three if there are shots: ships 0 and 1 go to the players, and shot
// 0 comes from an enemy.
void fillmissionscene(int ships, int shots, int particlecount) {
    std::srand(1);
    playership.clear();
    enemship.clear();
    playershot.clear();
    enemshot.clear();
    particles->clear();
    for (int i = 0; i < ships; ++i) {
        ship s(shipvec[size_t(i) % shipvec.size()]);
        s.x = spread(600);
        s.y = spread(440);
        s.ax = float(i % 3) - 1;
        s.armor = i % 7 == 0 ? -10.0f : float(s.maxarmor) * 0.75f;
        s.player = i < 2 ? i + 1 : 0;
        (i < 2 ? playership : enemship).push_back(s);
    }
    p1ptr = &playership.front();
    p2ptr = playership.size() > 1 ? &playership.back() : nullptr;
    for (int i = 0; i < shots; ++i) {
        ship& owner = i % 2 ? playership.front() : enemship.front();
        // Shots 0 to 3 use enemy gun1, player gun1, enemy gun2 and player gun2, then the cycle
        // repeats.
        gun* g = i % 4 < 2 ? &owner.gun1 : &owner.gun2;
        if (g->id == 0) g = &owner.gun1;
        shot t(spread(640), spread(480), g, i % numshotkinds, i % 2);
        (i % 2 ? playershot : enemshot).push_back(t);
    }
    for (int i = 0; i < particlecount; ++i)
        particles->add(spread(640), spread(480), 0, 0, 0, 0, i % 5, 0.1f, i % 2 == 0);
    p1cash = 123456;
    p2cash = 789;
    mouseplayer = 1;
}

void drawmissionframe() {
    display();
    // Waits until rendering is complete, so a timed frame includes the drawing itself.
    glFinish();
}

void dumpmissionframe(const std::string& path) {
    std::vector<unsigned char> pixels(640 * 480 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Mesa's software renderer keeps the back buffer's content on a swap.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(pixels.data(), 1, pixels.size(), f);
        std::fclose(f);
    }
}
