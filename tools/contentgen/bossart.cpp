#include "tools/contentgen/bossart.h"

#include <cmath>

namespace cg {

namespace {

// The left half of a ship in cells.  Figures are placed by `u`, the distance
// of a cell from the ship's centre line (0 next to it), and `v`, its row from
// the nose; the outermost ring of cells stays empty for the outline.
class Canvas {
  public:
    Canvas(int halfwidth, int rows)
        : w(halfwidth), h(rows), rows_(size_t(rows), std::string(size_t(halfwidth), '.')) {}

    // Every cell whose centre passes `inside(u, v)` takes `m`.
    template <class F> void paint(char m, F inside) {
        for (int v = 1; v < h - 1; ++v)
            for (int u = 0; u < w - 1; ++u)
                if (inside(u + 0.5, v + 0.5)) rows_[size_t(v)][size_t(w - 1 - u)] = m;
    }
    // Cells already holding `from` become `m` where `inside` holds.
    template <class F> void repaint(char from, char m, F inside) {
        paint('\0', [&](double u, double v) { return at(u, v) == from && inside(u, v); });
        for (std::string& row : rows_)
            for (char& c : row)
                if (c == '\0') c = m;
    }
    void disc(char m, double cu, double cv, double ru, double rv) {
        paint(m, [&](double u, double v) { return radius(u, v, cu, cv, ru, rv) <= 1; });
    }
    void ring(char m, double cu, double cv, double ru, double rv, double from, double to) {
        paint(m, [&](double u, double v) {
            const double r = radius(u, v, cu, cv, ru, rv);
            return r >= from && r <= to;
        });
    }
    void block(char m, int u0, int v0, int u1, int v1) {
        paint(m,
              [&](double u, double v) { return u >= u0 && u < u1 + 1 && v >= v0 && v < v1 + 1; });
    }
    static double radius(double u, double v, double cu, double cv, double ru, double rv) {
        const double du = (u - cu) / ru, dv = (v - cv) / rv;
        return std::sqrt(du * du + dv * dv);
    }
    char at(double u, double v) const { return rows_[size_t(v)][size_t(w - 1 - int(u))]; }
    std::vector<std::string> rows() const { return rows_; }

  private:
    int w, h;
    std::vector<std::string> rows_;
};

} // namespace

std::vector<std::string> anchorhalf() {
    Canvas c(16, 32);
    // An octagonal keep with its corners cut, armour plates on its flanks.
    c.paint('H', [](double u, double v) {
        const double half = 13 - std::fmax(0, 7 - v) - std::fmax(0, v - 23);
        return v >= 2 && v <= 28 && u <= half;
    });
    c.block('W', 13, 10, 14, 19);
    c.block('w', 14, 11, 14, 18);
    c.ring('h', 0, 15, 11.5, 12.5, 0.9, 1.0);
    // Four turrets, the front pair with long guns.
    for (double tv : {7.5, 22.5}) {
        c.disc('E', 9.5, tv, 3.6, 3.6);
        c.disc('H', 9.5, tv, 1.9, 1.9);
    }
    c.block('G', 9, 1, 9, 5);
    c.disc('D', 9.5, 22.5, 1.0, 1.0);
    // The reactor dome in an armour collar.
    c.disc('A', 0, 15, 6.5, 6.5);
    c.disc('C', 0, 15, 5, 5);
    c.disc('L', 0, 15, 1.6, 1.6);
    c.block('h', 0, 3, 1, 7);
    c.block('G', 0, 1, 0, 2);
    // Engines under the rear wall.
    c.block('D', 0, 24, 1, 25);
    c.block('E', 3, 26, 6, 29);
    c.block('F', 4, 30, 5, 30);
    return c.rows();
}

std::vector<std::string> wardenhalf() {
    Canvas c(16, 44);
    // A long spine with a pointed nose.
    c.paint('H', [](double u, double v) {
        return v >= 1 && v <= 39 && u <= std::fmin(5, 0.5 + v * 0.55);
    });
    c.block('h', 2, 11, 2, 36);
    c.block('A', 4, 12, 4, 30);
    c.disc('C', 0, 8, 1.6, 3.2);
    // Forward-swept wings, their tips ahead of their roots.
    c.paint('W', [](double u, double v) {
        if (u < 5 || u > 14) return false;
        const double front = 18 - (u - 5) * 6 / 9, rear = 30 - (u - 5) * 10 / 9;
        return v >= front && v <= rear;
    });
    c.paint('w', [](double u, double v) {
        if (u < 5 || u > 14) return false;
        const double rear = 30 - (u - 5) * 10 / 9;
        return v <= rear && v > rear - 1;
    });
    // Rocket pods at the wing tips, a rack of tubes down each.
    c.block('E', 11, 8, 14, 24);
    c.paint('D', [](double u, double v) {
        return u >= 12 && u < 14 && v >= 10 && v < 23 && int(v) % 2 == 0;
    });
    c.block('G', 11, 5, 11, 7);
    c.block('G', 14, 5, 14, 7);
    // Tail fins, lamps along the spine, twin engines.
    c.paint('W', [](double u, double v) {
        return u >= 5 && u <= 5 + (v - 33) * 0.7 && v >= 33 && v <= 40;
    });
    c.block('L', 0, 20, 0, 21);
    c.block('L', 0, 28, 0, 29);
    c.block('E', 1, 38, 4, 40);
    c.block('F', 2, 41, 3, 42);
    return c.rows();
}

std::vector<std::string> leviathanhalf() {
    Canvas c(32, 46);
    // A crescent wing swept far back, carved out behind by a second curve.
    c.disc('W', 0, 29, 30, 16);
    c.repaint('W', '.',
              [](double u, double v) { return Canvas::radius(u, v, 0, 43, 25, 15) <= 1; });
    c.repaint('W', 'A', [](double u, double v) {
        const double r = Canvas::radius(u, v, 0, 29, 30, 16);
        return r >= 0.86 && r <= 0.92;
    });
    c.repaint('W', 'w',
              [](double u, double v) { return Canvas::radius(u, v, 0, 29, 30, 16) > 0.95; });
    // The saucer of the hull over it, ringed with panels and lamps.
    c.disc('H', 0, 21, 20, 19);
    c.ring('h', 0, 21, 20, 19, 0.84, 0.9);
    c.ring('A', 0, 21, 20, 19, 0.56, 0.62);
    c.disc('L', 14, 21, 1.3, 1.3);
    c.disc('L', 9, 7.5, 1.3, 1.3);
    c.disc('L', 9, 34.5, 1.3, 1.3);
    c.disc('C', 0, 15, 6, 5.5);
    c.disc('L', 0, 15, 1.5, 1.5);
    // Hangar mouths, forward guns, the engine bank.
    c.block('D', 4, 27, 8, 30);
    c.block('G', 6, 1, 6, 4);
    c.block('G', 16, 5, 16, 9);
    c.block('E', 3, 38, 10, 41);
    c.block('F', 4, 42, 5, 44);
    c.block('F', 8, 42, 9, 44);
    return c.rows();
}

} // namespace cg
