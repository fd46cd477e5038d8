/*
 * Runs and draws the title screen, from which a campaign is started or loaded. Both choices
 * prepare their list first and change phase only when it offers something, so a choice with
 * nothing behind it leaves the title in place.
 */
#include "shell/screens/title.h"

#include "base/textf.h"
#include "platform/gl.h"
#include "shell/core/phases.h"
#include "shell/core/screenkit.h"
#include "shell/core/sfxids.h"
#include "shell/core/text.h"
#include "shell/saves/saveslots.h"
#include "shell/screens/shop.h"
#include "world/keyslots.h"

namespace {

// The shop list is built without CANCEL, so a count of 0 also means the list gained no entry, and
// the next attempt starts from the same state.
void newgame(int& gamephase, bool* keys, int& selindex, std::vector<bool>& p1shopships,
             std::vector<ship*>& shipselect, const std::vector<ship>& shipvec,
             std::list<int>& sfx) {
    // A campaign starts in a shop that cannot be left before a purchase, so
    // with nothing on sale it cannot start at all.
    if (buildshoplist(shipvec, p1shopships, shipselect, false) == 0) {
        sfx.push_back(sfxrefuse);
        return;
    }
    sfx.push_back(sfxconfirm);
    handover(gamephase, phaseshop, keys, selindex);
}

void loadgame(int& gamephase, bool* keys, int& selindex, std::vector<int>& fileships,
              std::vector<char*>& filedescs, std::list<int>& sfx) {
    // Without a slot there is nothing to load: the title stays, silent.
    if (listsaves(false, {}, fileships, filedescs) == 0) return;
    sfx.push_back(sfxconfirm);
    handover(gamephase, phaseloadp1, keys, selindex);
}

} // namespace

void dotitle(int& gamephase, bool* keys, int& selindex, std::vector<bool>& p1shopships,
             std::vector<ship*>& shipselect, std::vector<int>& fileships,
             std::vector<char*>& filedescs, const std::vector<ship>& shipvec, std::list<int>& sfx) {
    togglecursor(keys, selindex, sfx);
    if (!keys[keyp1fire1]) return;
    // Cleared before the choice is acted on, because either one may stay on the title; a flag left
    // set would repeat the refusal sound or the slot scan in each following frame.
    keys[keyp1fire1] = false;
    if (selindex == titlenewgame)
        newgame(gamephase, keys, selindex, p1shopships, shipselect, shipvec, sfx);
    else
        loadgame(gamephase, keys, selindex, fileships, filedescs, sfx);
}

void drawtitle(int selindex, const unsigned* screens, const unsigned* font, double gametime,
               const char* version, const char* date) {
    (void)gametime;
    setcolour(menuwhite);
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    // Lighting is off for the picture so that the plain white set above applies to it, and it is
    // turned on again after the quad.
    glDisable(GL_LIGHTING);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, screens[0]);
    // Rectangle textures take pixel coordinates; the picture's first row goes
    // along the top edge.
    glBegin(GL_QUADS);
    // Texture row 480 is paired with y 0 and row 0 with y 480, because y grows upwards on the
    // screen while the picture is stored from its top row.
    glTexCoord2f(0, 480);
    glVertex3i(0, 0, 0);
    glTexCoord2f(640, 480);
    glVertex3i(640, 0, 0);
    glTexCoord2f(640, 0);
    glVertex3i(640, 480, 0);
    glTexCoord2f(0, 0);
    glVertex3i(0, 480, 0);
    glEnd();
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);

    // Drawn after the full-screen picture, which would otherwise cover the choice and the version
    // line.
    drawtworowchoice({256, 128, 9, menublue, "New Game", menuyellow, "Load Game", menuyellow},
                     selindex, font);
    setcolour(menuwhite);
    // A null string is replaced by an empty one, since "%s" must not be given a null pointer.
    drawstring(textf("Version %s - %s", version ? version : "", date ? date : "").c_str(), 0, 16,
               font);
}
