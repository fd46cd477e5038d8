#pragma once
// Every piece of the shell's state, defined in one place (globals.cpp).  The
// game world and the audio code never see these names: the shell hands them
// over by reference, pointer or copy.

#include <AL/al.h>
#include <AL/alc.h>

#include "world/gun.h"
#include "world/keyslots.h"
#include "world/ship.h"
#include "world/shot.h"

#include <list>
#include <vector>

class Level;
class ParticleSystem;
class chiptune;

// Window, display and graphics.
extern int g_windowSize[2];    // window size in pixels
extern bool g_fullscreen;      // the window fills the screen (never snapped)
extern int g_menuId;           // the middle-button pop-up menu
extern int g_mousePosition[2]; // last pointer position, window pixels, origin top left
extern int GFX_LEVEL;          // gfxflat, gfxbumptiles or gfxlightcolor
extern int gfxavailable; // highest level the context can draw: the probe's, flat without a cube map
extern unsigned cubemap; // normalisation cube map texture
extern float g_lightpos[4]; // the light over the play plane; w = 0
extern unsigned font[257];  // glyph texture per byte; 256 is the highlight bar
extern unsigned screens;    // title picture texture
extern bool showfps;        // draw the frame rate
extern double framerate;    // 1/dt of this frame, -1 while paused

// Frame clock and play control.
extern double gametime;        // seconds of unpaused play
extern double dt;              // this frame's length, 1/120 .. 1/30 s
extern int oldtime;            // GLUT milliseconds at the previous measured frame
extern double transtime;       // seconds since the current mission ended
extern bool paused;            // play frozen (P in flight)
extern int mouseplayer;        // 0 no mouse steering, else the steered player
extern int gamephase;          // the current phase (phases.h)
extern bool keys[numkeyslots]; // the key slots (world/keyslots.h)
// Whether each player has a ship in flight: false at the start of every idle
// callback, set by the mission frame for the end of the mission to read.
extern bool p1inplay, p2inplay;

// Audio.
extern ALCdevice* audiodev;
extern ALCcontext* audiocon;
extern unsigned source;                // the one music source
extern chiptune* music;                // the tune being streamed
extern float musicvolume;              // this frame's music level: 8, lowered before a boss
extern std::vector<short*> sfxdata;    // rendered PCM per sound effect id
extern std::vector<unsigned> sfxsize;  // sample count per effect
extern std::list<int> sfxreqs;         // effect ids requested this frame
extern std::list<unsigned> sfxsources; // sources of the effects in flight

// Catalogues and play lists.
extern std::vector<ship> shipvec;    // ship catalogue, index = type id
extern std::vector<char*> shipdescs; // description per ship type, or null
extern std::vector<gun> gunvec;      // gun catalogue; 0 is the empty gun
extern std::vector<char*> gundescs;  // description per gun type, or null
extern std::list<ship> playership;   // player ships in flight
extern std::list<ship> enemship;     // enemy ships in flight
extern std::list<shot> playershot;   // shots fired by players
extern std::list<shot> enemshot;     // shots fired by enemies
extern ship* p1ptr;                  // each player's ship in playership, or null
extern ship* p2ptr;
extern int p1outship, p2outship;  // type each player last put into play
extern ParticleSystem* particles; // the particle pool, made once
extern Level* level;              // the mission being briefed or flown
extern int numlevels;             // missions found at start-up
extern int numlevelships;         // enemies scheduled this mission, at least 1
extern int numlevelkills;         // enemies shot down this mission

// Campaign.
extern std::vector<ship> p1hangar, p2hangar;              // owned ships; 0 is the flagship
extern std::vector<bool> p1shopships, p2shopships;        // per ship type: may be bought
extern std::vector<bool> p1shopguns, p2shopguns;          // per gun type: may be mounted
extern std::vector<bool> p1missions, p2missions;          // per mission: open
extern std::vector<bool> newmissions;                     // per mission: opened, not cleared
extern std::vector<float> p1missionrates, p2missionrates; // best destruction rate
extern int p1cash, p2cash;
extern int p1ship, p2ship; // hangar index flown next

// Screens.
extern int selindex;                  // cursor row of the current screen
extern int shipindex;                 // the chosen shop or hangar entry
extern ship* selectedship;            // working copy of the ship being upgraded
extern ship* oldship;                 // the hangar ship that copy came from
extern gun* oldgun;                   // the gun slot the gun choice changes
extern std::vector<Level*> levselect; // mission list entries, null (CANCEL) last
extern std::vector<gun*> gunselect;   // gun choice entries, null (CANCEL) last
extern std::vector<ship*> shipselect; // shop entries
extern std::vector<int> fileships;    // icon ship type per listed save slot
extern std::vector<char*> filedescs;  // text per listed save slot
extern char corrupttext[256];         // the corrupt-save message
