/*
 * Defines the state that the game's code shares, with starting values and no functions. Containers
 * start empty and object pointers null, so both need filling before use. Constructors of globals
 * in other files must not rely on the containers, as C++ leaves the order of initialisation
 * between files open.
 */
#include "shell/core/globals.h"

#include "shell/core/phases.h"

int g_windowSize[2] = {640, 480};
bool g_fullscreen = false;
int g_menuId = 0;
int g_mousePosition[2] = {0, 0};
int GFX_LEVEL = gfxflat;
int gfxavailable = gfxflat;
unsigned cubemap = 0;
float g_lightpos[4] = {640, 480, 1000, 0};
unsigned font[257] = {};
unsigned screens = 0;
bool showfps = false;
double framerate = 0;

double gametime = 0;
double dt = 0;
int oldtime = 0;
double transtime = 0;
bool paused = false;
int mouseplayer = 0;
int gamephase = phasetitle;
bool keys[numkeyslots] = {};
bool p1inplay = false, p2inplay = false;

ALCdevice* audiodev = nullptr;
ALCcontext* audiocon = nullptr;
unsigned source = 0;
chiptune* music = nullptr;
float musicvolume = 8.0f;
// Bare pointers: clearing the vector does not free the samples.
std::vector<short*> sfxdata;
std::vector<unsigned> sfxsize;
std::list<int> sfxreqs;
std::list<unsigned> sfxsources;

std::vector<ship> shipvec;
std::vector<char*> shipdescs;
std::vector<gun> gunvec;
std::vector<char*> gundescs;
// A list element keeps its address while others come and go. The vectors above may move their
// elements when they grow, which ends any pointer into them.
std::list<ship> playership;
std::list<ship> enemship;
std::list<shot> playershot;
std::list<shot> enemshot;
ship* p1ptr = nullptr;
ship* p2ptr = nullptr;
int p1outship = 0, p2outship = 0;
ParticleSystem* particles = nullptr;
Level* level = nullptr;
int numlevels = 0;
int numlevelships = 0;
int numlevelkills = 0;

std::vector<ship> p1hangar, p2hangar;
// std::vector<bool> packs its flags, so an element cannot be passed as a bool pointer or
// reference.
std::vector<bool> p1shopships, p2shopships;
std::vector<bool> p1shopguns, p2shopguns;
std::vector<bool> p1missions, p2missions;
std::vector<bool> newmissions;
std::vector<float> p1missionrates, p2missionrates;
int p1cash = 0, p2cash = 0;
int p1ship = 0, p2ship = 0;

int selindex = 0;
int shipindex = 0;
ship* selectedship = nullptr;
ship* oldship = nullptr;
gun* oldgun = nullptr;
std::vector<Level*> levselect;
std::vector<gun*> gunselect;
std::vector<ship*> shipselect;
std::vector<int> fileships;
std::vector<char*> filedescs;
// Three lines of 29, 29 and 21 characters, broken by backslashes.
char corrupttext[256] = "Your saved game is corrupted.\\"
                        "It failed its integrity test,\\"
                        "and cannot be loaded.";
