/*
 * Turns player 1's key slots into cursor moves and phase changes, and draws the two-row choices.
 * The state stays with the caller and is changed through the pointers and references passed in.
 * movecursor does not check the range of selindex, so wrapcursor has to run before the index is
 * used on a list.
 */
#include "shell/core/screenkit.h"

#include "shell/core/sfxids.h"
#include "shell/core/text.h"
#include "world/keyslots.h"

#include <string>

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
    // With 5 rows, -1 becomes 4 and 5 becomes 0. A cursor at -7 is still -2 after this step, and
    // the modulo below makes it 3; count is added there because % keeps the sign of a negative
    // operand.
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

void handover(int& gamephase, int next, bool* keys, int& selindex) {
    stayafterconfirm(keys, selindex);
    gamephase = next;
}

void stayafterconfirm(bool* keys, int& selindex) {
    keys[keyp1fire1] = false;
    selindex = 0;
}

void drawtworowchoice(const tworowchoice& choice, int selindex, const unsigned* font) {
    setcolour(choice.bar);
    // drawhilight takes its width from a text's length, so a run of spaces stands in for the cell
    // count. A negative count is held to 0 because the string constructor would take it as a huge
    // size.
    drawhilight(std::string(choice.barcells > 0 ? choice.barcells : 0, ' ').c_str(), choice.x,
                choice.y - 32 * selindex, font);
    setcolour(choice.firstcolour);
    drawstring(choice.first, choice.x, choice.y, font);
    setcolour(choice.secondcolour);
    drawstring(choice.second, choice.x, choice.y - 32, font);
}
