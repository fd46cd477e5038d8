// The particles of a mission against their tables: what one hit, one trail
// pulse and one burst emit (count, kind, place, motion, frame length, and the
// random draws in their order), the pulse rhythm, the smoke owed after a
// repair, and the spark that would have no time to brake.

#include "shell/mission/missioneffects.h"
#include "tests/shell/missionfixture.h"

#include <cmath>

namespace {

using MissionEffects = MissionTest;

// The next `n` uniform draws after seeding with `seed`, as the frame draws them.
std::vector<double> draws(unsigned seed, int n) {
    // Seeding makes the sequence repeatable. The second seeding, after the draws are taken,
    // rewinds the generator, so the code under test receives the very numbers returned here. No
    // other draw may come between this call and the code being checked.
    std::srand(seed);
    std::vector<double> u;
    // The divisor is 2 to the power 31, one more than the largest value a 31-bit rand() returns,
    // so a draw can be 0 but stays below 1.
    for (int i = 0; i < n; ++i) u.push_back(std::rand() / 2147483648.0);
    std::srand(seed);
    return u;
}

// The wanted values in the order position, velocity, acceleration; kind is a particle number,
// which expectparticle turns into a texture name.
struct expected {
    int kind;
    float x, y, vx, vy, ax, ay, framelength;
};

void expectparticle(const Particle& q, const expected& e, int i) {
    // In this fixture a kind's first texture is 100 plus the kind, so the texture tells which kind
    // was emitted.
    EXPECT_EQ(q.textures[0], unsigned(100 + e.kind)) << "particle " << i;
    EXPECT_FLOAT_EQ(q.pos[0], e.x) << "particle " << i;
    EXPECT_FLOAT_EQ(q.pos[1], e.y) << "particle " << i;
    EXPECT_FLOAT_EQ(q.vel[0], e.vx) << "particle " << i;
    EXPECT_FLOAT_EQ(q.vel[1], e.vy) << "particle " << i;
    // Accelerations are quotients by sometimes tiny braking times, which magnify rounding. The
    // margin therefore grows with the value, and the fixed part covers values near zero: a wanted
    // 1000 may be off by about 1.
    EXPECT_NEAR(q.acc[0], e.ax, 1e-3 * std::fabs(e.ax) + 1e-4) << "particle " << i;
    EXPECT_NEAR(q.acc[1], e.ay, 1e-3 * std::fabs(e.ay) + 1e-4) << "particle " << i;
    EXPECT_FLOAT_EQ(q.framelength, e.framelength) << "particle " << i;
    EXPECT_TRUE(q.fade) << "particle " << i;
}

// The level's top layer scrolls down at 30 units a second: puffs drift down
// at 0.75 to 1.25 times that.
double drift(double u) {
    // A draw of 0 gives -22.5, one half gives -30, and a draw close to 1 comes near -37.5.
    return (0.75 + 0.5 * u) * -30.0;
}

TEST_F(MissionEffects, AHitLeavesAPuffAFlashAndThreeSparksAsTheTablesDraw) {
    gun g = standinggun(1, 10, fxpuff | fxhit | fxsparks | fxtrail);
    shot s(100, 200, &g, 0, 1); // centred on (100, 200), 4 x 4
    s.vx = 40;
    s.vy = 300;
    s.hit = true;
    // Puff and flash take two draws each and the three sparks four each, which makes 2 + 2 + 12 =
    // 16. An effect that took one draw more or fewer would shift the values of those after it.
    const std::vector<double> u = draws(5, 16);
    shoteffects(s, pool, -30, false);

    ASSERT_EQ(pool.live.size(), 5u) << "no trail while the pulse is closed";
    std::vector<expected> want;
    for (int kind : {particlepuff, particlehit}) {
        const double* v = &u[kind == particlepuff ? 0 : 2];
        // The sideways speed lies within 25 either way. The acceleration brings it to zero in 0.8
        // seconds, while the vertical speed goes from zero to the drift in the same time.
        const float vx = float((v[0] - 0.5) * 50);
        want.push_back({kind, 100, 200, vx, 0, -vx / 0.8f, float(drift(v[1]) / 0.8), 0.15f});
    }
    for (int i = 0; i < 3; ++i) {
        const double* v = &u[4 + 4 * i];
        // A spark starts up to 0.1 seconds ahead on the shot's path. At a speed of (40, 300) that
        // is at most 4 across and 30 up from the centre.
        const float t = float(0.1 * v[0]);
        const float a = float((v[1] - 0.5) * 300), b = float((v[2] - 0.5) * 300);
        // The braking time is below a quarter of a second. Dividing the speed by it gives the
        // deceleration that stops the spark just then, and an eighth of it is the frame length.
        const float brake = float(0.25 * v[3]);
        want.push_back(
            {particlespark, 100 + 40 * t, 200 + 300 * t, a, b, -a / brake, -b / brake, brake / 8});
    }
    for (size_t i = 0; i < want.size(); ++i) expectparticle(*pool.live[i], want[i], int(i));
}

TEST_F(MissionEffects, OnlyTheEffectBitsOfTheShotsKindEmit) {
    struct Case {
        unsigned fx;
        bool hit, pulse;
        std::vector<int> kinds;
    };
    // Puff and trail emit the same kind, so the second case tells them apart by what triggers
    // them: the hit makes the flash, and the open pulse adds a puff although fxpuff is not set.
    const Case cases[] = {
        {fxpuff, true, true, {particlepuff}},
        {fxhit | fxtrail, true, true, {particlehit, particlepuff}},
        {fxsparks, true, false, {particlespark, particlespark, particlespark}},
        {fxpuff | fxhit | fxsparks, false, true, {}}, // no hit, no trail bit
        {fxtrail, false, true, {particlepuff}},
        {fxtrail, false, false, {}},
        {0, true, true, {}},
    };
    for (const Case& c : cases) {
        pool.clear();
        gun g = standinggun(1, 10, c.fx);
        shot s(100, 200, &g, 0, 1);
        s.hit = c.hit;
        shoteffects(s, pool, -30, c.pulse);
        std::vector<int> kinds;
        // Taking away the fixture's texture base of 100 gives the kind back.
        for (const Particle* q : pool.live) kinds.push_back(int(q->textures[0]) - 100);
        EXPECT_EQ(kinds, c.kinds) << "fx " << c.fx << (c.hit ? " hit" : "")
                                  << (c.pulse ? " pulse" : "");
    }
    shot ownerless(0, 0, 0, 0, 4, 4, 0, 1, 0, 0, 4, 4, false, 1, 0);
    ownerless.hit = true;
    pool.clear();
    shoteffects(ownerless, pool, -30, true);
    EXPECT_TRUE(pool.live.empty()) << "a shot without a gun has no effects";
}

TEST_F(MissionEffects, ATrailPuffTrailsHalfTheShotsSpeedAndSettlesIntoTheDrift) {
    gun g = standinggun(1, 10, fxtrail);
    shot s(100, 200, &g, 0, 1);
    s.vx = -20;
    s.vy = 400;
    // A trail puff uses a single draw, for the drift, since its sideways speed comes from the
    // shot.
    const std::vector<double> u = draws(9, 1);
    shoteffects(s, pool, -30, true);
    ASSERT_EQ(pool.live.size(), 1u);
    // The puff starts at minus half the shot's speed, so (-20, 400) gives (10, -200). In 0.8
    // seconds it loses the 10 and goes from -200 to the drift; with a drift of -30 that takes an
    // acceleration of 170 / 0.8 = 212.5.
    expectparticle(
        *pool.live[0],
        {particlepuff, 100, 200, 10, -200, -10 / 0.8f, float((drift(u[0]) + 200) / 0.8), 0.05f}, 0);
}

TEST_F(MissionEffects, EveryTrailingShotPuffsInTheSameFrameAndPulsesLieMoreThanATwentiethApart) {
    flyalone();
    enemy(flyer(2, 100, 400, 100));
    gun g = standinggun(1, 10, fxtrail);
    // Three player shots and one enemy shot are in flight, so an open pulse must add four puffs.
    for (float x : {50.0f, 150.0f, 250.0f}) fire(playershot, g, x, 300, 1);
    fire(enemshot, g, 400, 300, 0);
    // The pulse clock starts at the present moment, so no pulse is already overdue in the first
    // frame.
    pool.lastemit[0] = gametime;
    std::vector<double> pulses;
    for (int i = 0; i < 20; ++i) {
        const size_t before = pool.live.size();
        frame();
        const size_t puffs = pool.live.size() - before;
        // The pulse belongs to the frame and not to a shot: a count between 0 and 4 would mean
        // that the first shot had closed it for the others.
        EXPECT_TRUE(puffs == 0 || puffs == 4) << "frame " << i << ": " << puffs << " puffs";
        // The clock has already moved on when frame() returns, so one step is taken off to get the
        // time at which the pulse was judged.
        if (puffs) pulses.push_back(gametime - dt);
    }
    // Without a minimum the loop below could pass with no gap to compare.
    ASSERT_GE(pulses.size(), 5u);
    for (size_t i = 1; i < pulses.size(); ++i) {
        EXPECT_GT(pulses[i] - pulses[i - 1], 0.05);
        EXPECT_LT(pulses[i] - pulses[i - 1], 0.05 + 2 * dt) << "the next frame past 0.05 s";
    }
}

TEST_F(MissionEffects, AWreckBurstsIntoSparksByItsArea) {
    struct Case {
        float w, h;
        int sparks;
        float life; // the longest braking time
    };
    // The count is the area over 16, rounded down: 32 x 32 gives 64, 3 x 5 gives 15 / 16 and so
    // none, and 100 x 0.5 gives 50 / 16 and so 3. The longest braking time is the count over 64,
    // so 16 sparks get up to 0.25 seconds.
    const Case cases[] = {
        {32, 32, 64, 1}, {16, 16, 16, 0.25f},       {4, 4, 1, 1 / 64.0f},
        {3, 5, 0, 0},    {100, 0.5f, 3, 3 / 64.0f},
    };
    for (const Case& c : cases) {
        pool.clear();
        ship s = flyer(2, 200, 300, 100);
        s.w = c.w;
        s.h = c.h;
        s.vx = 5;
        s.vy = -60;
        // A frame burns off 1 armour, which takes -99.5 to -100.5 and past the limit of -100.
        s.armor = -99.5f;       // one frame's burn from the burst
        s.smoketime = gametime; // no smoke owed
        // A spark takes five draws: two for its place in the box, two for its speed and one for
        // the braking time.
        const std::vector<double> u = draws(3, 5);
        damageeffects(s, pool, gametime, dt, -30);
        ASSERT_EQ(int(pool.live.size()), c.sparks) << c.w << " x " << c.h;
        for (const Particle* q : pool.live) {
            EXPECT_EQ(q->textures[0], unsigned(100 + particlespark));
            EXPECT_GE(q->pos[0], 200);
            EXPECT_LE(q->pos[0], 200 + c.w);
            EXPECT_GE(q->pos[1], 300);
            EXPECT_LE(q->pos[1], 300 + c.h);
            // Sparks inherit the wreck's speed of (5, -60). Taking it away leaves the random part,
            // which is at most 150 either way and is the part that gets braked.
            const float a = q->vel[0] - 5, b = q->vel[1] + 60;
            EXPECT_LE(std::fabs(a), 150.0f);
            EXPECT_LE(std::fabs(b), 150.0f);
            // The frame length is an eighth of the braking time, so multiplying by 8 gives back a
            // value the particle does not show directly.
            const float brake = q->framelength * 8;
            EXPECT_GT(brake, 0);
            EXPECT_LE(brake, c.life);
            EXPECT_NEAR(q->acc[0], -a / brake, 1e-3 * std::fabs(a / brake) + 1e-3);
            EXPECT_NEAR(q->acc[1], -b / brake, 1e-3 * std::fabs(b / brake) + 1e-3);
        }
        if (c.sparks == 0) continue;
        // The first spark, draw by draw.
        const float a = float((u[2] - 0.5) * 300), b = float((u[3] - 0.5) * 300);
        const float brake = float(c.life * u[4]);
        expectparticle(*pool.live[0],
                       {particlespark, float(200 + u[0] * c.w), float(300 + u[1] * c.h), a + 5,
                        b - 60, -a / brake, -b / brake, brake / 8},
                       0);
    }
}

TEST_F(MissionEffects, AWreckPuffsSmokeThenAFlameInsideItsBoxAsTheTablesDraw) {
    ship s = flyer(2, 200, 300, 100);
    s.vy = -60;
    s.armor = -10;
    s.smoketime = gametime - 0.01; // one puff and one flame owed
    // Smoke takes four draws, for its place, sideways speed and drift. The flame takes the next
    // three, for place and sideways speed, so the smoke has to be made first.
    const std::vector<double> u = draws(11, 7);
    damageeffects(s, pool, gametime, dt, -30);
    ASSERT_EQ(pool.live.size(), 2u);
    const float smokevx = float((u[2] - 0.5) * 50);
    // Smoke starts with the wreck's fall of -60 and eases into the drift within 0.8 seconds, while
    // the flame keeps its speed and has no acceleration.
    expectparticle(*pool.live[0],
                   {particlesmoke, float(200 + u[0] * 32), float(300 + u[1] * 32), smokevx, -60,
                    -smokevx / 0.8f, float((drift(u[3]) + 60) / 0.8), 0.1f},
                   0);
    expectparticle(*pool.live[1],
                   {particleburn, float(200 + u[4] * 32), float(300 + u[5] * 32),
                    float((u[6] - 0.5) * 50), -60, 0, 0, 0.05f},
                   1);
    EXPECT_FLOAT_EQ(s.armor, -11) << "50 armour a second";
    // One puff moves the clock on by 0.02 seconds, from 0.01 behind the game time to 0.01 ahead of
    // it, so nothing more is owed in this frame.
    EXPECT_DOUBLE_EQ(s.smoketime, gametime + 0.01);
}

TEST_F(MissionEffects, AWreckSmokesAndBurnsEveryFiftiethOfASecondUntilItBursts) {
    flyalone();
    ship& e = enemy(flyer(2, 100, 400, 100));
    e.armor = -1;
    int frames = 0;
    // The frame limit ends the loop even if the wreck never bursts, and the range check below then
    // fails.
    while (!enemship.empty() && frames < 500) {
        frame();
        ++frames;
    }
    // 50 armour a second from -1 to below -100.
    EXPECT_GE(frames, 99);
    EXPECT_LE(frames, 101);
    // The smoke interval of 0.02 seconds equals a frame, so about one flame comes per frame;
    // rounding may shift that by one.
    EXPECT_GE(particlecount(particleburn), frames - 1);
    EXPECT_LE(particlecount(particleburn), frames + 1);
    EXPECT_EQ(particlecount(particlesmoke), particlecount(particleburn));
    // A burst of 64 fits the 32 x 32 box: 1024 / 16.
    EXPECT_EQ(particlecount(particlespark), 64);
}

TEST_F(MissionEffects, SmokeOwedSinceTheLastPuffComesAtOnceAfterARepair) {
    flyalone();
    ship& e = enemy(flyer(2, 100, 400, 100));
    e.armor = 20; // a fifth: a puff every 0.12 s
    // 50 frames are one second, and 1 / 0.12 is 8.3, so eight or nine puffs are due.
    frames(50);
    const int steady = particlecount(particlesmoke);
    EXPECT_GE(steady, 8);
    EXPECT_LE(steady, 9);

    e.armor = 80; // repaired: no smoke, and its clock stands still
    frames(100);
    EXPECT_EQ(particlecount(particlesmoke), steady);

    e.armor = 20; // damaged again: the two seconds' puffs in one frame
    frame();
    const int burst = particlecount(particlesmoke) - steady;
    // 100 frames without smoke leave two seconds owed, and 2 / 0.12 is 16.7. The margin allows for
    // the puff due in this frame and for rounding.
    EXPECT_GE(burst, 16);
    EXPECT_LE(burst, 18);
}

TEST_F(MissionEffects, ASparkWithNoTimeToBrakeIsNotMade) {
    // A braking time of 0 would put a zero divisor under the deceleration, so no particle may
    // appear.
    addspark(pool, 10, 20, 100, -50, 0, 0, 0);
    EXPECT_TRUE(pool.live.empty());
    // The smallest draw above 0 is one part in 2 to the power 31. A speed of 100 over this time is
    // about 8.6e11, which is huge but still well within a float.
    const float tiny = 0.25f / 2147483648.0f; // the shortest braking time a draw can give
    addspark(pool, 10, 20, 100, -50, 0, 0, tiny);
    ASSERT_EQ(pool.live.size(), 1u);
    EXPECT_TRUE(std::isfinite(pool.live[0]->acc[0]));
    EXPECT_TRUE(std::isfinite(pool.live[0]->acc[1]));
    EXPECT_GT(pool.live[0]->framelength, 0);
}

} // namespace
