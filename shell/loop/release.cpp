/*
 * Frees the shell's heap objects by kind: arrays and single objects through the two templates
 * here, menu lists through the free functions that go with them.
 */
#include "shell/loop/release.h"

#include "audio/chiptune.h"
#include "shell/core/globals.h"
#include "shell/saves/saveslots.h"
#include "shell/screens/gunchoice.h"
#include "shell/screens/missionmenu.h"
#include "shell/screens/shop.h"
#include "world/level.h"
#include "world/particles.h"

namespace {

template <class T> void deletearrays(std::vector<T*>& list) {
    // Descriptions are made with new char[], so delete[] is the matching form; it does nothing for
    // null entries.
    for (T* p : list) delete[] p;
    list.clear();
}

template <class T> void deleteone(T*& p) {
    delete p;
    p = nullptr;
}

} // namespace

void releaseshellheap() {
    deletearrays(shipdescs);
    deletearrays(gundescs);
    deletearrays(sfxdata);
    sfxsize.clear();
    freeshoplist(shipselect);
    freemissionlist(levselect);
    freesavelist(fileships, filedescs);
    freegunlist(gunselect);
    deleteone(music);
    deleteone(particles);
    deleteone(level);
    deleteone(selectedship);
}
