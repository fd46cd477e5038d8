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

#include "shell/core/launch.h"
#include "shell/core/phases.h"
#include "shell/saves/savefile.h"
#include "shell/screens/mainmenu.h"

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
#undef QV_PRINT_NAMED
    for (int row = 0; row < mainentries; ++row)
        std::printf("mainlabel %d %s\n", row, mainlabels[row]);

    std::printf("launch x %g\nlaunch y %g\n", double(launchx), double(launchy));
    return 0;
}
