#pragma once
// The save slots: the numbered files of the save directory, which savepath()
// names (the directory must exist; the game never creates it), writing and
// reading one slot, and the two parallel lists that the save and load screens
// show, per entry the ship type whose picture is its icon and its text.

#include "shell/saves/savefile.h"
#include "world/gun.h"
#include "world/ship.h"

#include <string>
#include <vector>

// Bytes of every slot text.
constexpr int slottextsize = 64;

// The largest save, for the writer and the reader alike: a save that would be
// larger is not written, and the reader reads no more of a file than this (a
// file is read before it is checked).  A longer file loads when its save ends
// within the limit, since what follows the checksum is ignored; else it is
// damaged, as too large.
constexpr long maxsavefilebytes = 1 << 20;

// The file of slot n.
std::string savepath(int slot);

// Writes `player`'s campaign to slot n without ever destroying the slot's old
// file: the new file is written whole under a temporary name beside it (which
// the slot scan never lists), every write checked, flushed to the disk and
// closed, and only then renamed over the slot.  A save larger than
// maxsavefilebytes is not written at all.  On any failure the temporary file
// is removed, the old slot stays as it was, "Error opening save file for
// writing. ..." and the cause are printed, and the result is false.
bool saveslot(int slot, const char* key, const playercampaign& player);

enum slotload {
    slotloaded,  // the campaign was read into the player
    slotgone,    // the file cannot be opened: nothing changed
    slotdamaged, // not a regular file, unreadable, a save too large, or turned
                 // away by its counts or checksum: nothing changed
};

// Reads slot n whole into `player` and `newmissions` (decodesave): all or
// nothing.  Prints "Error opening save file for reading." for a file that
// cannot be opened, and what is wrong with a damaged one.
slotload loadslot(int slot, const char* key, const std::vector<ship>& shipvec,
                  const std::vector<gun>& gunvec, playercampaign& player,
                  std::vector<bool>& newmissions);

// Scans the slot files from 0 up to the first that cannot be opened, and
// rebuilds the lists: per slot its icon (header word 0) and a text of cash and
// counts ("$%i", a line break, then glyphs 128, 129 and 130 with the ship, gun
// and mission counts); for a save list a "New File" entry with the icon of the
// first ship of `hangar` (0 when it is empty), whose index is the first free
// slot number; then the CANCEL entry (null text, icon 0).  Texts left in the
// lists are freed first.  A file shorter than its header reads the missing
// words as 0.  Returns the number of slot files found.
int listsaves(bool savelist, const std::vector<ship>& hangar, std::vector<int>& fileships,
              std::vector<char*>& filedescs);

// Frees the texts (made with new[]) and empties both lists.
void freesavelist(std::vector<int>& fileships, std::vector<char*>& filedescs);
