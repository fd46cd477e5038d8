#include "shell/menucursor.h"

#include "shell/sfxids.h"
#include "world/keyslots.h"

void movecursor(bool* keys, int& selindex, std::list<int>& sfx) {
    if (keys[keyp1up]) {
        --selindex;
        keys[keyp1up] = false;
        sfx.push_back(sfxcursor);
    }
    if (keys[keyp1down]) {
        ++selindex;
        keys[keyp1down] = false;
        sfx.push_back(sfxcursor);
    }
}

void wrapcursor(int& selindex, int count) {
    if (count <= 0) {
        selindex = 0;
        return;
    }
    if (selindex < 0) selindex += count;
    if (selindex >= count) selindex -= count;
    // A cursor that one step cannot bring back (never left so by a screen)
    // still lands on a row, so no list is read outside its entries.
    if (selindex < 0 || selindex >= count) selindex = (selindex % count + count) % count;
}

void togglecursor(bool* keys, int& selindex, std::list<int>& sfx) {
    if (!keys[keyp1up] && !keys[keyp1down]) return;
    selindex = selindex == 0 ? 1 : 0;
    keys[keyp1up] = false;
    keys[keyp1down] = false;
    sfx.push_back(sfxcursor);
}
