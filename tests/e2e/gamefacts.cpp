// gamefacts: prints the facts of the game that the end-to-end tests drive it
// by, taken from the game's own headers, so that no test keeps a copy that
// could drift from the game.  One fact a line, "KIND NAME VALUE":
//   phase NAME VALUE      every phase of shell/core/phases.h by its name
//   saveword NAME INDEX   the save header's words, by name, in file order
//   savesize NAME BYTES   the save file's parts: word, header, shiprecord,
//                         mission, checksum
//   mainrow NAME ROW      the main menu's rows, top to bottom (and
//                         mainentries, their number)
//   mainlabel ROW TEXT    the main menu's label on each row (TEXT to the end
//                         of the line)
//   launch x|y VALUE      where a launched ship is put (its lower-left
//                         corner, play-plane units)
//   gfx NAME VALUE        the graphics levels (gfxflat, gfxbumptiles,
//                         gfxlightcolor)
//   keyslot NAME INDEX    the key slots of the game's `keys` (keyp1left ...
//                         keyp2fire2, and numkeyslots, their number)
//   titlerow NAME ROW     the title's rows (titlenewgame, titleloadgame)
//   upgraderow NAME ROW   the upgrade screen's rows, top to bottom
//                         (upgradearmor ... upgradecancel, and upgraderows,
//                         their number)
//   behaviour NAME CODE   the ships' behaviour codes (ainone, a ship a
//                         player steers; aisimple, one that falls straight
//                         down ...)
//   emptygunslots MASK    the slots the empty gun, type 0, fits: 1 the
//                         first, 2 the second, 3 both

#include "shell/core/launch.h"
#include "shell/core/phases.h"
#include "shell/saves/savefile.h"
#include "shell/screens/mainmenu.h"
#include "shell/screens/title.h"
#include "shell/screens/upgrade.h"
#include "world/ai.h"
#include "world/gun.h"
#include "world/keyslots.h"

#include <cstdio>

int main() {
#define QV_PRINT_PHASE(name, value) std::printf("phase %s %d\n", #name, value);
    QV_PHASES(QV_PRINT_PHASE)
#undef QV_PRINT_PHASE

#define QV_PRINT_NAMED(kind, name) std::printf("%s %s %d\n", kind, #name, int(name));
    QV_PRINT_NAMED("saveword", headicon)
    QV_PRINT_NAMED("saveword", headcash)
    QV_PRINT_NAMED("saveword", headships)
    QV_PRINT_NAMED("saveword", headguns)
    QV_PRINT_NAMED("saveword", headmissions)
    QV_PRINT_NAMED("saveword", headnumshopships)
    QV_PRINT_NAMED("saveword", headnumshopguns)
    QV_PRINT_NAMED("saveword", headnummissions)
    QV_PRINT_NAMED("saveword", headnumhangar)
    QV_PRINT_NAMED("saveword", headcurship)
    std::printf("savesize word %d\nsavesize header %d\nsavesize shiprecord %d\n"
                "savesize mission %d\nsavesize checksum %d\n",
                savewordbytes, saveheaderbytes, shiprecordbytes, savemissionbytes,
                savechecksumbytes);

    QV_PRINT_NAMED("mainrow", mainmissions)
    QV_PRINT_NAMED("mainrow", mainhangar)
    QV_PRINT_NAMED("mainrow", mainshop)
    QV_PRINT_NAMED("mainrow", mainsavep1)
    QV_PRINT_NAMED("mainrow", mainloadp1)
    QV_PRINT_NAMED("mainrow", mainsavep2)
    QV_PRINT_NAMED("mainrow", mainloadp2)
    QV_PRINT_NAMED("mainrow", mainp2off)
    QV_PRINT_NAMED("mainrow", mainentries)
    for (int row = 0; row < mainentries; ++row)
        std::printf("mainlabel %d %s\n", row, mainlabels[row]);

    std::printf("launch x %g\nlaunch y %g\n", double(launchx), double(launchy));

    QV_PRINT_NAMED("gfx", gfxflat)
    QV_PRINT_NAMED("gfx", gfxbumptiles)
    QV_PRINT_NAMED("gfx", gfxlightcolor)

    QV_PRINT_NAMED("keyslot", keyp1left)
    QV_PRINT_NAMED("keyslot", keyp1up)
    QV_PRINT_NAMED("keyslot", keyp1right)
    QV_PRINT_NAMED("keyslot", keyp1down)
    QV_PRINT_NAMED("keyslot", keyp1fire1)
    QV_PRINT_NAMED("keyslot", keyp1fire2)
    QV_PRINT_NAMED("keyslot", keyp2left)
    QV_PRINT_NAMED("keyslot", keyp2up)
    QV_PRINT_NAMED("keyslot", keyp2right)
    QV_PRINT_NAMED("keyslot", keyp2down)
    QV_PRINT_NAMED("keyslot", keyp2fire1)
    QV_PRINT_NAMED("keyslot", keyp2fire2)
    QV_PRINT_NAMED("keyslot", numkeyslots)

    QV_PRINT_NAMED("titlerow", titlenewgame)
    QV_PRINT_NAMED("titlerow", titleloadgame)

    QV_PRINT_NAMED("upgraderow", upgradearmor)
    QV_PRINT_NAMED("upgraderow", upgradeshield)
    QV_PRINT_NAMED("upgraderow", upgradespeed)
    QV_PRINT_NAMED("upgraderow", upgradeagility)
    QV_PRINT_NAMED("upgraderow", upgradeslots)
    QV_PRINT_NAMED("upgraderow", upgradegun1)
    QV_PRINT_NAMED("upgraderow", upgradegun2)
    QV_PRINT_NAMED("upgraderow", upgradeconfirm)
    QV_PRINT_NAMED("upgraderow", upgradesell)
    QV_PRINT_NAMED("upgraderow", upgradeselect)
    QV_PRINT_NAMED("upgraderow", upgradecancel)
    QV_PRINT_NAMED("upgraderow", upgraderows)

    QV_PRINT_NAMED("behaviour", ainone)
    QV_PRINT_NAMED("behaviour", aisimple)
#undef QV_PRINT_NAMED

    const gun empty(false);
    std::printf("emptygunslots %d\n", (empty.slot1 ? 1 : 0) | (empty.slot2 ? 2 : 0));
    return 0;
}
