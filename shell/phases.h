#pragma once
// The phase machine: `gamephase` holds one of these values; each has a logic
// handler run by idle and a drawing function run by display.

enum {
    phasetitle = 0,
    phasemainmenu = 10,
    phasemissionmenu = 20,
    phasemconfirm = 21,
    phasegameplay = 22,
    phasemissionclear = 23,
    phasemissionfailed = 24,
    phasehangar = 30,
    phaseupgrade = 31,
    phasegunup = 32,
    phaseshop = 40,
    phasecheckout = 41,
    phasesavep1 = 50,
    phaseloadp1 = 60,
    phasecorruptsave = 61,
    phasesavep2 = 70,
    phaseloadp2 = 80,
};

// Graphics levels: flat, normal-mapped in white light, normal-mapped in
// coloured light.
enum { gfxflat = 0, gfxbumptiles = 1, gfxlightcolor = 2 };
