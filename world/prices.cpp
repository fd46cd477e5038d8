#include "world/prices.h"
#include "base/numeric.h"
#include "world/patterns.h"

#include <list>

namespace {

// Wide enough for the cubic stat forms of any int: (2^31)^4 < 2^127.  The
// terms are kept whole until they are weighed against the ship's area; only
// the final price is held within the int range.
using wide = __int128;

// The mobility forms (agility, speed): sums of the squares 1 .. n/10 with n/10
// not truncated; agility counts half.
double agilityform(double a) {
    return (a / 10 * 0.5) * (a / 10 + 1) * (2 * a / 10 + 1) / 6;
}
double speedform(double v) {
    return (v / 10) * (v / 10 + 1) * (2 * v / 10 + 1) / 6;
}

// The toughness forms (armour, shield): an enemy above 1200 is priced
// linearly, everything else by (n/10)(n/10 + 1)(n/5 + 1)/3 in whole numbers.
float toughness(int n, bool enemy) {
    if (enemy && n > 1200) return float(wide(n) * 1000);
    const wide t = n / 10;
    return float(t * (t + 1) * (wide(n / 5) + 1) / 3);
}

} // namespace

int gunprice(gun* g) {
    // The empty gun, and a gun below level 0, which has passed no level.
    if (g->id == 0 || g->gunlevel < 0) return 0;
    const int saved = g->gunlevel;
    const int top = clamplevel(saved);
    long long total = 0;
    std::list<shot> scratch;
    for (int l = 0; l <= top; ++l) {
        g->gunlevel = l;
        scratch.clear();
        ship firer;
        doshots(g, &scratch, &firer);
        long long volley = 0;
        for (const shot& t : scratch) volley += t.damage;
        const int own = g->tables().damage[l];
        const long long v = volley > own ? volley : own;
        // A level without a delay adds nothing rather than dividing by zero.
        if (g->firedelay[l] == 0) continue;
        total += 2LL * truncint(double(v) / double(g->firedelay[l]));
    }
    g->gunlevel = saved;
    return clampint(total);
}

int shipprice(ship* s) {
    const bool enemy = s->player == 0;
    const double a = s->agility, v = s->speed;
    float p1 = enemy && a > 1200 ? float(a * 250) : float(agilityform(a));
    float p2 = enemy && v > 1200 ? float(v * 500) : float(speedform(v));
    const float p3 = toughness(s->maxarmor, enemy);
    const float p4 = toughness(s->maxshield, enemy);
    const wide e = s->expslots;
    const float p5 = float(e * e * (e + 1) * (e + 1) / 4);
    // Speed is worth more on a well-armoured ship, agility on a well-shielded one.
    p2 = float(p2 * (s->maxarmor / 50.0));
    p1 = float(p1 * (s->maxshield / 100.0));
    float g = 0;
    g += float(gunprice(&s->gun1));
    g += float(gunprice(&s->gun2));
    const float z = float(double(s->w) * s->h / 1024);
    // A ship without area has no size to weigh against; that term adds nothing.
    const double tough = z == 0 ? 0.0 : (double(p3) + p4 + p5 + g) / z;
    return truncint(tough + (double(p1) + p2) * z);
}
