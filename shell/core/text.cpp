/*
 * Draws text, highlight bars and menu pictures as textured quads. The quads take the current GL
 * colour, so the message and cash functions set a colour first and then go through drawstring.
 * begintextured and endtextured bracket the quads of one call and must not be nested: endtextured
 * sets a fixed state instead of restoring the earlier one, so an inner pair would leave the outer
 * quads lit and untextured.
 */
#include "shell/core/text.h"

#include "base/textf.h"
#include "platform/gl.h"
#include "platform/quad.h"
#include "shell/core/menupalette.h"

#include <cstring>
#include <string>

namespace {

void begintextured() {
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
}

void endtextured() {
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

// x at which a text of `text`'s length ends at `right`.
int rightaligned(const std::string& text, int right) {
    // Five characters take 80 units, so a text ending at 624 starts at 544. Line breaks count as
    // cells too, so this suits single-line texts only.
    return right - glyphsize * int(text.size());
}

} // namespace

void drawstring(const char* text, int x, int y, const unsigned* font) {
    if (!text) return;
    begintextured();
    int penx = x, peny = y;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const unsigned char b = *p;
        // The backslash is above 31 and would otherwise draw its glyph as well as break the line.
        if (b > 31 && b != '\\') {
            glBindTexture(GL_TEXTURE_2D, font[b]);
            texturedquad(penx, peny, penx + glyphsize, peny + glyphsize);
        }
        if (b == '\n' || b == '\\') {
            penx = x;
            peny -= glyphsize;
        } else {
            penx += glyphsize;
        }
    }
    endtextured();
}

void drawhilight(const char* text, int x, int y, const unsigned* font) {
    // A null text still draws a bar, 16 units wide from the margins alone. Five cells at x 100
    // span 92 to 188.
    const int n = text ? int(std::strlen(text)) : 0;
    begintextured();
    glBindTexture(GL_TEXTURE_2D, font[256]);
    texturedquad(x - 8, y - 8, x + glyphsize * n + 8, y + 24);
    endtextured();
}

void drawmessage(const char* text, int kind, const unsigned* font) {
    switch (kind) {
    case -1:
        setcolour(menupaleblue);
        break;
    case 1:
        setcolour(menuyellow);
        break;
    case 2:
        setcolour(menupink);
        break;
    case 3:
        setcolour(menured);
        break;
    default:
        setcolour(menuwhite);
        break;
    }
    drawstring(text, 64, 272, font);
}

void cashcorner(int p1figure, int p2figure, const unsigned* font, const char* p1format) {
    setcolour(menuwhite);
    drawstring(textf("%i", p2figure).c_str(), 16, 464, font);
    // Kept in a named string because its length decides where it starts.
    const std::string p1 = textf(p1format, p1figure);
    drawstring(p1.c_str(), rightaligned(p1, 624), 464, font);
}

// With 100 in cash, a change of -150 is red, while -100 leaves exactly 0 and is pink. The result
// line is coloured by its own sign, independently of the change.
void costreadout(int change, int result, int p1cash, const char* changeformat,
                 const char* resultformat, const unsigned* font) {
    // Summed wide: cash near the int limits must not wrap into a wrong colour.
    if (change < 0 && (long long)p1cash + change < 0)
        setcolour(menured);
    else if (change < 0)
        setcolour(menupink);
    else if (change == 0)
        setcolour(menuwhite);
    else
        setcolour(menupaleblue);
    const std::string changetext = textf(changeformat, change);
    drawstring(changetext.c_str(), rightaligned(changetext, 624), 448, font);

    setcolour(result < 0 ? menupink : menuwhite);
    const std::string resulttext = textf(resultformat, result);
    drawstring(resulttext.c_str(), rightaligned(resulttext, 624), 432, font);
}

void drawmenupicture(unsigned texture, int left, int centrey, int w, int h) {
    begintextured();
    glBindTexture(GL_TEXTURE_2D, texture);
    // An odd height loses one unit: h = 33 reaches 16 units each way.
    texturedquad(left, centrey - h / 2, left + w, centrey + h / 2);
    endtextured();
}
