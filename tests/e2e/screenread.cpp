// Reads the real game's screens back for the end-to-end tests
// (tests/e2e/screentext.sh): texts checked against the game's own font, a
// figure read cell by cell, and the highlight bar's colour.  One call reads
// one screenshot with the game's own image reader, so the tests can afford
// hundreds of readings on a slow machine.
//   screenread text SHOT FONTDIR X Y TEXT R G B WINX WINY
//     prints the share (percent) of the text's glyph pixels the shot shows
//   screenread right SHOT FONTDIR RIGHT Y R G B WINX WINY
//     prints the figure that ends at x = RIGHT on line Y
//   screenread bar SHOT X Y R G B WINX WINY
//     exits 0 when a highlight bar of the colour stands at (X, Y), else 1
//   screenread pixel X Y
//     prints the window pixel (column, then row from the top) under (X, Y)
// Texts and figures are placed by the lower-left corner of their first
// glyph, in play-plane units; colours are 0..1 a channel; (WINX, WINY) is
// where the game's 640 x 480 window stands on the screen.  Bad arguments or
// an unreadable shot exit with status 2 and a message.

#include "platform/image.h"
#include "shell/loop/camera.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The game's camera looks straight down at the plane point under the
// window's centre; the plane units its 480 rows span follow from its height
// and field of view: window pixels per plane unit.
const double pi = std::acos(-1.0);
const double pixelsperunit =
    480 / (2 * cameraheight * std::tan(camerafovy * pi / 360) / double(camerascale));
const double centrex = camerax / double(camerascale);
const double centrey = cameray / double(camerascale);

// The plane point under the centre of window pixel (wx, wy), rows counted
// from the bottom.
double planex(int wx) {
    return centrex + (wx + 0.5 - 320) / pixelsperunit;
}
double planey(int wy) {
    return centrey + (wy + 0.5 - 240) / pixelsperunit;
}

// The window pixel (column, row from the top) under plane point (x, y).
int windowcolumn(double x) {
    return int(320 + (x - centrex) * pixelsperunit);
}
int windowrow(double y) {
    return 479 - int(240 + (y - centrey) * pixelsperunit);
}

// The channels a glyph pixel must have to be called nearly opaque.
constexpr int opaque = 200;
// How far a screen channel may stand from the value the glyph gives it.
constexpr double tolerance = 24;

int usage() {
    std::fprintf(stderr, "usage: screenread text SHOT FONTDIR X Y TEXT R G B WINX WINY\n"
                         "       screenread right SHOT FONTDIR RIGHT Y R G B WINX WINY\n"
                         "       screenread bar SHOT X Y R G B WINX WINY\n"
                         "       screenread pixel X Y\n");
    return 2;
}

bool integer(const char* text, int& value) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end || errno || v < -1000000 || v > 1000000) return false;
    value = int(v);
    return true;
}

bool real(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && !*end;
}

// Three channels 0..1 from three arguments.
bool colour(char** args, double rgb[3]) {
    return real(args[0], rgb[0]) && real(args[1], rgb[1]) && real(args[2], rgb[2]);
}

// A raster read as one run of samples; a sample past its end reads 0.
struct samples {
    std::vector<unsigned char> bytes;
    int at(long k) const { return k >= 0 && k < long(bytes.size()) ? bytes[size_t(k)] : 0; }
};

// The glyph of byte `code` as RGBA rows (16 x 16); a glyph that cannot be
// read is blank, and said so.
samples loadglyph(const std::string& fontdir, unsigned char code) {
    const std::string path = fontdir + "/" + std::to_string(code) + ".png";
    samples glyph;
    const std::unique_ptr<gfx::image> img = gfx::read_image(path);
    if (img)
        glyph.bytes = img->pixels;
    else
        std::fprintf(stderr, "screenread: cannot read glyph %s\n", path.c_str());
    return glyph;
}

// A window region of a screenshot as RGB rows `width` wide.  The shot is
// cut as ImageMagick's crop cuts it, the tool the tests read screens with
// elsewhere: only the part that lies on the shot is kept, packed at that
// part's own width; a region that starts exactly at the shot's right or
// bottom edge gives the whole shot, one beyond it a single white pixel.
// Regions that stay on the shot, as the tests' do, read plainly.
struct region {
    int left = 0; // window pixel of the top left corner
    int top = 0;
    int width = 0;
    int height = 0;
    samples rgb;
    int at(int col, int row, int channel) const {
        return rgb.at(3 * (long(row) * width + col) + channel);
    }
};

// The region of width x height pixels whose top left corner is window pixel
// (left, top), both moved into the screen when the window stands off its
// corner at (winx, winy).
region cut(const gfx::image& shot, int left, int top, int width, int height, int winx, int winy) {
    region r;
    r.left = winx + left < 0 ? -winx : left;
    r.top = winy + top < 0 ? -winy : top;
    r.width = width;
    r.height = height;
    int x = r.left + winx, y = r.top + winy, w = width, h = height;
    if (x > shot.width || y > shot.height) {
        r.rgb.bytes.assign(3, 255);
        return r;
    }
    if (x + w > shot.width) w = shot.width - x;
    if (y + h > shot.height) h = shot.height - y;
    if (w == 0 || h == 0) x = 0, y = 0, w = shot.width, h = shot.height;
    r.rgb.bytes.reserve(size_t(w) * size_t(h) * 3);
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            for (int c = 0; c < 3; ++c)
                r.rgb.bytes.push_back(
                    shot.pixels[(size_t(j) * size_t(shot.width) + size_t(i)) * 4 + size_t(c)]);
    return r;
}

// Which of `cells` glyph cells of a text at plane point (x, y) the region
// pixel (col, row) shows: sets `cell` (from 0) and `texel` (the offset of its
// texel in the glyph's RGBA rows); false when it shows none.
bool locate(const region& r, int col, int row, int x, int y, int cells, int& cell, int& texel) {
    const double px = planex(r.left + col);
    const double py = planey(479 - (r.top + row)); // window rows count from the bottom
    cell = int((px - x) / 16);
    if (px < x || cell >= cells) return false;
    const int tx = int(px - x - 16 * cell);
    const int ty = int(y + 16 - py); // texel row, 0 at the glyph top
    if (py < y || ty < 0 || ty > 15) return false;
    texel = 4 * (ty * 16 + tx);
    return true;
}

// Whether the region pixel (col, row) shows texel `texel` of the glyph drawn
// in the colour, over black when `onblack`, else over anything.
bool shows(const samples& glyph, int texel, const region& r, int col, int row, const double rgb[3],
           bool onblack) {
    const double a = glyph.at(texel + 3);
    for (int c = 0; c < 3; ++c) {
        const double lo = glyph.at(texel + c) * rgb[c] * a / 255;
        const double hi = onblack ? lo : lo + 255 * (1 - a / 255);
        const double got = r.at(col, row, c);
        if (got < lo - tolerance || got > hi + tolerance) return false;
    }
    return true;
}

// The share (percent) of the nearly opaque glyph pixels of `text` at plane
// point (x, y) that the shot shows as the game would draw them.
int textscore(const gfx::image& shot, const std::string& fontdir, int x, int y,
              const std::string& text, const double rgb[3], int winx, int winy) {
    const int cells = int(text.size());
    std::vector<samples> glyphs;
    for (char ch : text) glyphs.push_back(loadglyph(fontdir, static_cast<unsigned char>(ch)));
    // The window region under the text, with a margin.
    const region r = cut(shot, x - 4, 480 - y - 20, 16 * cells + 8, 24, winx, winy);
    long good = 0, total = 0;
    int cell = 0, texel = 0;
    for (int row = 0; row < r.height; ++row)
        for (int col = 0; col < r.width; ++col) {
            if (!locate(r, col, row, x, y, cells, cell, texel) ||
                glyphs[size_t(cell)].at(texel + 3) < opaque)
                continue;
            ++total;
            good += shows(glyphs[size_t(cell)], texel, r, col, row, rgb, false);
        }
    return total ? int(100.0 * double(good) / double(total)) : 0;
}

// Reads a figure drawn in the colour on black that ends at x = right on line
// y, one cell at a time from the right: each cell is the glyph of the
// character set whose whole cell (the glyph over black) matches best, as
// long as 80% of that glyph's own nearly opaque pixels show; an empty cell
// ends the figure.  Fourteen cells at most.
std::string readright(const gfx::image& shot, const std::string& fontdir, int right, int y,
                      const double rgb[3], int winx, int winy) {
    const std::string chars = "0123456789$-=()";
    const int cells = 14;
    const size_t n = chars.size();
    std::vector<samples> glyphs;
    for (char ch : chars) glyphs.push_back(loadglyph(fontdir, static_cast<unsigned char>(ch)));
    const int x = right - 16 * cells;
    const region r = cut(shot, x - 4, 480 - y - 20, 16 * cells + 8, 24, winx, winy);
    // Per cell and glyph: pixels that match over the whole cell, and over the
    // glyph's nearly opaque pixels, with their counts.
    std::vector<long> whole(cells * n), wholen(cells * n), lit(cells * n), litn(cells * n);
    int cell = 0, texel = 0;
    for (int row = 0; row < r.height; ++row)
        for (int col = 0; col < r.width; ++col) {
            if (!locate(r, col, row, x, y, cells, cell, texel)) continue;
            for (size_t c = 0; c < n; ++c) {
                const size_t k = size_t(cell) * n + c;
                const bool ok = shows(glyphs[c], texel, r, col, row, rgb, true);
                whole[k] += ok;
                ++wholen[k];
                if (glyphs[c].at(texel + 3) >= opaque) {
                    lit[k] += ok;
                    ++litn[k];
                }
            }
        }
    std::string figure;
    for (int at = cells - 1; at >= 0; --at) {
        size_t best = 0;
        double bestscore = -1;
        for (size_t c = 0; c < n; ++c) {
            const size_t k = size_t(at) * n + c;
            const double score = wholen[k] ? double(whole[k]) / double(wholen[k]) : 0;
            if (score > bestscore) best = c, bestscore = score;
        }
        const size_t k = size_t(at) * n + best;
        if (!litn[k] || double(lit[k]) / double(litn[k]) < 0.8) break;
        figure.insert(figure.begin(), chars[best]);
    }
    return figure;
}

// Whether the shot shows a highlight bar of the colour at plane point (x, y).
// The bar's picture shades it, so the pixel need only be bright enough and
// in the colour's proportions.  A point off the shot reads its nearest edge.
bool onbar(const gfx::image& shot, int x, int y, const double want[3], int winx, int winy) {
    const int wx = windowcolumn(x);
    const int wy = windowrow(y);
    const int sx = std::min(std::max(wx + winx, 0), shot.width - 1);
    const int sy = std::min(std::max(wy + winy, 0), shot.height - 1);
    const unsigned char* px = &shot.pixels[(size_t(sy) * size_t(shot.width) + size_t(sx)) * 4];
    double top = px[0], wtop = want[0];
    for (int c = 1; c < 3; ++c) {
        if (px[c] > top) top = px[c];
        if (want[c] > wtop) wtop = want[c];
    }
    if (top < 60) return false;
    for (int c = 0; c < 3; ++c) {
        const double d = px[c] / top - want[c] / wtop;
        if (d > 0.15 || d < -0.15) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "pixel") {
        double x = 0, y = 0;
        if (argc != 4 || !real(argv[2], x) || !real(argv[3], y)) return usage();
        std::printf("%d %d\n", windowcolumn(x), windowrow(y));
        return 0;
    }
    const int want = command == "text" ? 12 : command == "right" ? 11 : command == "bar" ? 10 : 0;
    if (!want || argc != want) return usage();
    int x = 0, y = 0, winx = 0, winy = 0;
    double rgb[3];
    const bool text = command == "text";
    const int at = command == "bar" ? 3 : 4; // the first number
    const int rgbat = text ? 7 : at + 2;
    if (!integer(argv[at], x) || !integer(argv[at + 1], y) || !colour(argv + rgbat, rgb) ||
        !integer(argv[rgbat + 3], winx) || !integer(argv[rgbat + 4], winy))
        return usage();
    const std::unique_ptr<gfx::image> shot = gfx::read_image(argv[2]);
    if (!shot) {
        std::fprintf(stderr, "screenread: cannot read the screenshot %s\n", argv[2]);
        return 2;
    }
    if (command == "bar") return onbar(*shot, x, y, rgb, winx, winy) ? 0 : 1;
    if (text) {
        std::printf("%d\n", textscore(*shot, argv[3], x, y, argv[6], rgb, winx, winy));
        return 0;
    }
    std::printf("%s", readright(*shot, argv[3], x, y, rgb, winx, winy).c_str());
    return 0;
}
