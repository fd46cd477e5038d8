#include "shell/loop/startup.h"

#include "audio/chiptune.h"
#include "audio/soundeffects.h"
#include "platform/gl.h"
#include "shell/core/globals.h"
#include "shell/loop/loaders.h"
#include "shell/core/phases.h"
#include "shell/core/screentune.h"
#include "shell/loop/frame.h"
#include "shell/loop/graphicsprobe.h"
#include "shell/loop/heaptuning.h"
#include "shell/loop/input.h"
#include "shell/loop/release.h"
#include "shell/screens/shopstock.h"
#include "world/normalcubemap.h"
#include "world/particles.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

void openwindow(int* argc, char** argv) {
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(g_windowSize[0], g_windowSize[1]);
    glutCreateWindow("Quorvane");
    glewInit();
}

void installmenuandcallbacks() {
    g_menuId = glutCreateMenu(menu);
    glutSetMenu(g_menuId);
    glutAddMenuEntry("Quit", 0);
    glutAttachMenu(GLUT_MIDDLE_BUTTON);

    glutReshapeFunc(reshape);
    glutDisplayFunc(display);
    glutIdleFunc(idle);
    glutKeyboardFunc(keyboardKeyPressed);
    glutKeyboardUpFunc(keyboardKeyReleased);
    glutSpecialFunc(specialKeyPressed);
    glutSpecialUpFunc(specialKeyReleased);
    glutMouseFunc(mouseButtonPressed);
    glutMotionFunc(mouseMotion);
    glutPassiveMotionFunc(mouseMotion);
}

// The title picture is one texture; the loader could make more.
int numscreens = 1;

// Every catalogue, each loader followed by its message, in an order where
// nothing is read before what it refers to (ships mount catalogue guns).
void loadcontent() {
    loadscreens(&screens, numscreens);
    std::printf("done loading screens\n");
    // Effects are rendered before any audio device exists.
    loadsfx(sfxdata, sfxsize);
    std::printf("done loading & synthesizing sfx\n");
    loadguns(gunvec, gundescs, false);
    std::printf("done loading guns\n");
    loadships(shipvec, gunvec, shipdescs, false);
    std::printf("done loading ship\n");
    loadfont(font);
    std::printf("done loading font\n");
    numlevels =
        detectlevels(p1missions, p2missions, newmissions, p1missionrates, p2missionrates, false);
    std::printf("done detecting levels- highest level is %d\n", numlevels - 1);
    // The campaign's first stock: the player types on sale, their guns open.
    defaultships(shipvec, p1shopships, p2shopships);
    defaultguns(p1hangar, p2hangar, gunvec, p1shopguns, p2shopguns);
}

[[noreturn]] void audiofailed() {
    std::printf("Error Generating OpenAL Sources\n");
    releaseshellheap();
    std::exit(1);
}

// Opens the default device with one music source.  A device or context that
// does not open ends the game like a source that cannot be made: no AL call
// is ever made without a current context.
void openaudio() {
    audiodev = alcOpenDevice(nullptr);
    if (!audiodev) audiofailed();
    audiocon = alcCreateContext(audiodev, nullptr);
    if (!audiocon || !alcMakeContextCurrent(audiocon)) audiofailed();
    alGenSources(1, &source);
    alSourceRewind(source);
    if (alGetError() != AL_NO_ERROR) audiofailed();
}

} // namespace

void setfixedglstate() {
    glLightfv(GL_LIGHT0, GL_POSITION, g_lightpos);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_RESCALE_NORMAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

int startgame(int argc, char** argv) {
    keepfreedheap();
    // Line-buffered, so the console can be followed while the game runs.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("Game launched...");
    openwindow(&argc, argv);

    std::string probelog;
    GFX_LEVEL = probegraphics(currentgraphicscaps(), &probelog);
    std::printf("%s", probelog.c_str());
    // The G key may later ask for more than this; the drawing holds to it.
    gfxavailable = GFX_LEVEL;

    installmenuandcallbacks();
    std::srand(unsigned(std::time(nullptr)));

    loadcontent();
    // Made whatever the level, for the G key may raise it.  Without it the
    // lit drawing falls back to flat.
    if (!makecubemap(&cubemap)) gfxavailable = gfxflat;

    gametime = 0;
    oldtime = glutGet(GLUT_ELAPSED_TIME);
    particles = new ParticleSystem();
    // Element 0 is the shot-trail throttle of the mission frame.
    particles->lastemit.push_back(gametime);
    setfixedglstate();
    openaudio();
    // The source is initial, so the title screen keeps this tune and the
    // music stream starts it at the end of the first frame.
    music = new chiptune(tunetitle, true);
    std::printf("loaded test music\n");

    glutMainLoop();
    return 0;
}

void cleanup() {
    alSourceStop(source);
    alDeleteSources(1, &source);
    alcMakeContextCurrent(nullptr);
    alcSuspendContext(audiocon);
    alcDestroyContext(audiocon);
    alcCloseDevice(audiodev);
    releaseshellheap();
    std::exit(0);
}
