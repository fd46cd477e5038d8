#include "shell/mission/gameplayhud.h"

#include "base/numeric.h"
#include "base/textf.h"
#include "platform/gl.h"
#include "platform/quad.h"
#include "platform/quadqueue.h"
#include "shell/core/menupalette.h"
#include "shell/core/phases.h"
#include "shell/core/text.h"

#include <cmath>
#include <string>

namespace {

constexpr menucolour armourred{0.4f, 0.1f, 0};
constexpr menucolour shieldblue{0, 0, 1};
constexpr menucolour grey{0.8f, 0.8f, 0.8f};
constexpr int hudwidth = 16;

// value / max as a share of a full bar; 0 where the ship's file gave no
// positive maximum or the share is not a finite number.
float barshare(float value, int max) {
    if (max <= 0) return 0;
    const float share = value / max;
    return std::isfinite(share) ? share : 0;
}

// A rectangle in the current colour (texturing is off, so the quad's texture
// coordinates go unused).
void fill(float left, float bottom, float right, float top) {
    texturedquad(left, bottom, right, top);
}

} // namespace

void queueenemybars(quadqueue& queue, const ship& s) {
    float armour = std::trunc(enemybarlength * barshare(s.armor, s.maxarmor));
    const float shield = std::trunc(enemybarlength * barshare(s.shield, s.maxshield));
    const float x0 = float(truncint(s.x));
    const float top = s.y + s.h;
    float armourcolour[4] = {armourred.r, armourred.g, armourred.b, 1};
    if (armour < 0) {
        // A wreck: yellow turning red as it burns down to -maxarmor.
        armour = -armour;
        armourcolour[0] = 1;
        armourcolour[1] = 1 - armour / enemybarlength;
        armourcolour[2] = 0;
    }
    queue.plain(planerect{x0, top + 2, x0 + armour, top + 3}, armourcolour);
    const float shieldcolour[4] = {shieldblue.r, shieldblue.g, shieldblue.b, 1};
    queue.plain(planerect{x0, top, x0 + shield, top + 1}, shieldcolour);
}

void drawhudcolumn(const ship& s, int player) {
    // Player 1's column stands at the right edge with its armour inside,
    // player 2's at the left edge, mirrored.
    const float left = player == 1 ? 640 - hudwidth : 0;
    const float half = hudwidth / 2;
    const float armourleft = player == 1 ? left : left + half;
    const float shieldleft = player == 1 ? left + half : left;
    glDisable(GL_LIGHTING);
    glColor4f(1, 0, 0, 0.5f);
    fill(left, 0, left + hudwidth, 480);
    setcolour(armourred);
    fill(armourleft, 0, armourleft + half, barshare(s.armor, s.maxarmor) * 480);
    setcolour(shieldblue);
    fill(shieldleft, 0, shieldleft + half, barshare(s.shield, s.maxshield) * 480);
    glEnable(GL_LIGHTING);
}

void drawcashandmarker(int p1cash, int p2cash, int mouseplayer, const unsigned* font) {
    cashcorner(p1cash, p2cash, font);
    const char marker[] = {127, 0};
    if (mouseplayer == 1) {
        const int width = glyphsize * int(textf("%i", p1cash).size());
        drawstring(marker, 624 - width, 448, font);
    } else if (mouseplayer == 2) {
        drawstring(marker, 16, 448, font);
    }
}

void drawplaytexts(bool paused, int phase, double transtime, int kills, int scheduled,
                   const unsigned* font) {
    if (paused) {
        setcolour(menuwhite);
        drawstring("[PAUSED]", 256, 312, font);
    }
    if (phase == phasemissionclear) {
        // Blinks in eighths of a second, hidden first.
        if (truncint(transtime * 8) % 2 != 0) {
            setcolour(menuyellow);
            drawstring("[MISSION CLEAR!]", 192, 312, font);
        }
        if (transtime > 1) {
            const float rate = float(kills) / float(scheduled);
            // Counts up from 0 between 1 and 3 seconds.
            const double f = transtime < 3 ? (transtime - 1) / 2 : 1;
            if (kills == scheduled && f == 1) {
                // A full clear pulses: olive at each whole second, white at
                // each half.
                double p = 2 * (transtime - std::trunc(transtime));
                if (p > 1) p = 2 - p;
                glColor4f(float(0.5 + 0.5 * p), float(0.5 + 0.5 * p), float(p), 1);
            } else {
                setcolour(grey);
            }
            drawstring(textf("DESTRUCTION: %d%%", truncint(rate * f * 100)).c_str(), 192, 280,
                       font);
        }
    } else if (phase == phasemissionfailed) {
        setcolour(menured);
        drawstring("[MISSION FAILED]", 192, 312, font);
    }
}

void drawsidemasks() {
    glDisable(GL_LIGHTING);
    glColor4f(0, 0, 0, 1);
    fill(-128, 0, 0, 480);
    fill(640, 0, 768, 480);
    glEnable(GL_LIGHTING);
}
