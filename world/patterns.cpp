#include "world/patterns.h"

#include <array>

// One volley being appended: positions on the firing ship, both shot forms.
class volley {
  public:
    volley(gun* g, std::list<shot>* out, ship* s) : g_(g), out_(out), s_(s) {}

    // The gun that fires and the ship that carries it.
    gun& weapon() const { return *g_; }
    ship& firer() const { return *s_; }

    // A shot of kind k centred at fraction f of the ship's width, mid-height.
    void kindat(double f, int k) { kind(cx(f), cy(), k); }
    // The same at an explicit centre.
    void kind(float x, float y, int k) { out_->emplace_back(x, y, g_, k, s_->player); }
    // Velocity kind a, look b, motion c, damage d, centred as kindat.
    void mixat(double f, int a, int b, int c, int d) { mix(cx(f), cy(), a, b, c, d); }
    // The same at an explicit centre.
    void mix(float x, float y, int a, int b, int c, int d) {
        const std::array<int, 5> kinds = {a, b, c, d, s_->player};
        out_->emplace_back(x, y, g_, kinds.data());
    }
    // A shot of kind k that starts where it would have been half a firing
    // period earlier: lowered in y, and in x too when inx is set.
    void backat(double f, int k, bool inx) {
        const double half = 0.5 * g_->firedelay[g_->gunlevel];
        const shottables& t = g_->tables();
        const double vy = s_->player != 0 ? t.shotvy[k] : -t.shotvy[k];
        const double x = s_->x + f * s_->w - (inx ? t.shotvx[k] * half : 0.0);
        const double y = s_->y + s_->h / 2.0 - vy * half;
        out_->emplace_back(float(x), float(y), g_, k, s_->player);
    }

  private:
    float cx(double f) const { return float(s_->x + f * s_->w); }
    float cy() const { return float(s_->y + s_->h / 2.0); }

    gun* g_;
    std::list<shot>* out_;
    ship* s_;
};

namespace {

void single(volley& v, int l) {
    v.kindat(0.5, l);
}

void staggered(volley& v, int l) {
    if (l == 0 || l == 2) v.kindat(0.5, 0);
    if (l == 1 || l > 2) {
        v.kindat(0.25, 0);
        v.kindat(0.75, 0);
    }
    if (l > 1) {
        v.kindat(0.25, 1);
        v.kindat(0.75, 2);
    }
    if (l > 3) {
        v.kindat(0.1, 3);
        v.kindat(0.9, 4);
    }
    if (l == 5) v.kindat(0.5, 5);
    // From level 6 the outer streams alternate in time with the inner ones.
    if (l > 5) {
        v.backat(0.25, 5, false);
        v.backat(0.75, 5, false);
    }
    if (l > 6) {
        v.backat(0.25, 6, true);
        v.backat(0.75, 7, true);
    }
    if (l > 7) {
        v.backat(0.1, 8, true);
        v.backat(0.9, 9, true);
    }
    if (l == 9) v.kindat(0.5, 5);
}

void centerpairs(volley& v, int l) {
    v.kindat(0.45, 0);
    v.kindat(0.55, 0);
    if (l >= 2) {
        v.kindat(0.4, 1);
        v.kindat(0.6, 2);
    }
    if (l >= 4) {
        v.kindat(0.35, 3);
        v.kindat(0.65, 4);
    }
    if (l >= 6) {
        v.kindat(0.3, 5);
        v.kindat(0.7, 6);
    }
    if (l >= 8) {
        v.kindat(0.4, 7);
        v.kindat(0.6, 8);
    }
    if (l >= 9) {
        v.kindat(0.45, 9);
        v.kindat(0.55, 9);
    }
}

void twin(volley& v, int l) {
    v.kindat(0.2, l);
    v.kindat(0.8, l);
}

// Velocity kinds 0..7 are eight fixed directions; look, motion and damage
// grow with the level.
void mixed(volley& v, int l) {
    if (l == 0) {
        v.kindat(0.35, 0);
        v.kindat(0.65, 0);
        return;
    }
    // Each pair of shots fires its strength as look, motion and damage kind;
    // -1 leaves the pair out.  Level l's strongest pair fires kind l.
    struct kinds {
        int p, q, r, t, u;
    };
    static const kinds table[9] = {{1, 0, -1, -1, -1}, {2, 1, 0, -1, -1}, {3, 2, 1, 0, -1},
                                   {4, 3, 2, 1, 0},    {9, 3, 2, 1, 0},   {9, 8, 2, 1, 0},
                                   {9, 8, 7, 1, 0},    {9, 8, 7, 6, 0},   {9, 8, 7, 6, 5}};
    const kinds& k = table[l - 1];
    v.mixat(0.35, 0, k.p, 0, k.p);
    v.mixat(0.65, 0, k.p, 0, k.p);
    v.mixat(0.05, 1, k.q, 0, k.q);
    v.mixat(0.95, 1, k.q, 0, k.q);
    if (k.r < 0) return;
    v.mixat(0.5, 2, k.r, 1, k.r);
    v.mixat(0.5, 3, k.r, 2, k.r);
    if (k.t < 0) return;
    v.mixat(0.5, 4, k.t, 3, k.t);
    v.mixat(0.5, 5, k.t, 4, k.t);
    if (k.u < 0) return;
    v.mixat(0.5, 6, k.u, 5, k.u);
    v.mixat(0.5, 7, k.u, 6, k.u);
}

// Plating fires nothing: it soaks up damage where shots hit the ship.
void armor(volley&, int) {}

void repair(volley& v, int l) {
    ship& s = v.firer();
    s.shield -= 5;
    if (s.shield < 0) s.shield = 0;
    s.armor += v.weapon().tables().damage[l];
    if (s.armor > s.maxarmor) s.armor = float(s.maxarmor);
}

// Eight points of the ship's box, each with its own velocity kind; a point
// fires its strength as look, motion and damage kind, -1 not at all.
void ring(volley& v, int l) {
    const ship* s = &v.firer();
    if (l == 0) {
        v.kind(float(s->x + s->w / 2.0), float(s->y + double(s->h)), 0);
        return;
    }
    struct strengths {
        int front, sides, back, corners;
    };
    static const strengths table[10] = {
        {0, -1, -1, -1}, {-1, 0, -1, -1}, {1, 0, -1, -1}, {2, 1, 0, -1}, {3, -1, -1, 2},
        {-1, 3, -1, 2},  {4, 3, -1, 2},   {5, 4, 2, 3},   {7, 5, 3, 4},  {9, 7, 6, 8}};
    const strengths& t = table[l];
    const double x = s->x, y = s->y, w = s->w, h = s->h;
    struct point {
        double px, py;
        int strength;
    };
    const point points[8] = {
        {x + w / 2, y + h, t.front}, {x, y + h / 2, t.sides}, {x + w, y + h / 2, t.sides},
        {x + w / 2, y, t.back},      {x, y + h, t.corners},   {x + w, y + h, t.corners},
        {x, y, t.corners},           {x + w, y, t.corners},
    };
    for (int a = 0; a < 8; ++a) {
        const point& p = points[a];
        if (p.strength < 0) continue;
        v.mix(float(p.px), float(p.py), a, p.strength, p.strength, p.strength);
    }
}

// Pairs from the middle outwards; the kind of each pair by level, -1 silent.
void tiered(volley& v, int l) {
    static const int table[10][4] = {
        {0, -1, -1, -1}, {1, -1, -1, -1}, {1, 0, -1, -1}, {2, 0, -1, -1}, {2, 1, -1, -1},
        {2, 1, 0, -1},   {3, 1, 0, -1},   {3, 2, 0, -1},  {3, 2, 1, -1},  {3, 2, 1, 0}};
    static const double pairs[4][2] = {{0.43, 0.57}, {0.29, 0.71}, {0.15, 0.85}, {0.01, 0.99}};
    for (int i = 0; i < 4; ++i) {
        const int k = table[l][i];
        if (k < 0) continue;
        v.kindat(pairs[i][0], k);
        v.kindat(pairs[i][1], k);
    }
}

void wings(volley& v, int l) {
    switch (l) {
    case 0:
        v.kindat(0.5, 8);
        return;
    case 1:
        v.kindat(0.5, 8);
        v.kindat(0.5, 4);
        return;
    case 2:
    case 3:
        v.kindat(0.9, 8);
        v.kindat(0.1, 9);
        v.kindat(0.5, 4);
        if (l == 3) v.kindat(0.5, 0);
        return;
    default:
        break;
    }
    // Levels 4..9 start with the outer wings.
    v.kindat(0.9, 0);
    v.kindat(0.9, 4);
    v.kindat(0.1, 4);
    v.kindat(0.1, 0);
    switch (l) {
    case 4:
        v.kindat(0.5, 8);
        return;
    case 5:
        v.kindat(0.5, 0);
        v.kindat(0.5, 4);
        return;
    case 6:
        v.kindat(0.7, 0);
        v.kindat(0.3, 4);
        v.kindat(0.5, 8);
        return;
    default:
        break;
    }
    v.kindat(0.7, 0);
    v.kindat(0.7, 4);
    v.kindat(0.3, 4);
    v.kindat(0.3, 0);
    if (l >= 8) v.kindat(0.5, 8);
    if (l == 9) v.kindat(0.5, 9);
}

// One row per pattern code, in code order.
// clang-format off
constexpr patternrow rows[] = {
    {patternsingle, single},
    {patternstaggered, staggered},
    {patterncenterpairs, centerpairs},
    {patterntwin, twin},
    {patternmixed, mixed},
    {patternarmor, armor},
    {patternrepair, repair},
    {patternring, ring},
    {patterntiered, tiered},
    {patternwings, wings},
};
// clang-format on

} // namespace

codetable<patternrow> patterns() {
    return codetable<patternrow>::of<rows>();
}

void doshots(gun* g, std::list<shot>* out, ship* s) {
    const int l = g->gunlevel;
    // A level outside the tables fires nothing.
    if (l < 0 || l >= numgunlevels) return;
    // A code the table does not know fires as patternsingle.
    const patternrow* row = patterns().find(g->pattern);
    if (!row) row = patterns().find(patternsingle);
    volley v(g, out, s);
    row->run(v, l);
}
