#pragma once
// The phase machine: `gamephase` holds one of these values.  The phase table
// (phasetable.h) gives each its logic, its drawing and its tune.

// Every phase, by name and value.  One list, so that the enum below and
// `allphases` cannot drift apart.
#define QV_PHASES(PHASE)                                                                           \
    PHASE(phasetitle, 0)                                                                           \
    PHASE(phasemainmenu, 10)                                                                       \
    PHASE(phasemissionmenu, 20)                                                                    \
    PHASE(phasemconfirm, 21)                                                                       \
    PHASE(phasegameplay, 22)                                                                       \
    PHASE(phasemissionclear, 23)                                                                   \
    PHASE(phasemissionfailed, 24)                                                                  \
    PHASE(phasehangar, 30)                                                                         \
    PHASE(phaseupgrade, 31)                                                                        \
    PHASE(phasegunup, 32)                                                                          \
    PHASE(phaseshop, 40)                                                                           \
    PHASE(phasecheckout, 41)                                                                       \
    PHASE(phasesavep1, 50)                                                                         \
    PHASE(phaseloadp1, 60)                                                                         \
    PHASE(phasecorruptsave, 61)                                                                    \
    PHASE(phasesavep2, 70)                                                                         \
    PHASE(phaseloadp2, 80)

enum {
#define QV_PHASE_ENUM(name, value) name = value,
    QV_PHASES(QV_PHASE_ENUM)
#undef QV_PHASE_ENUM
};

// Every phase value, in the order above.
constexpr int allphases[] = {
#define QV_PHASE_VALUE(name, value) name,
    QV_PHASES(QV_PHASE_VALUE)
#undef QV_PHASE_VALUE
};

// Graphics levels: flat, normal-mapped in white light, normal-mapped in
// coloured light.
enum { gfxflat = 0, gfxbumptiles = 1, gfxlightcolor = 2 };
