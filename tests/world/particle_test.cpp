// Particle motion, frame stepping, fade and the pool's bookkeeping.  Kinds are
// filled in by hand here, so no GL context is needed.

#include "world/particles.h"
#include "world/ship.h"

#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A pool in a directory without particle images: no kinds are loaded, so the
// tests give it the kinds they need.
class ParticlePool : public ::testing::Test {
  protected:
    // Members are built in this order, so the directory exists and is the current one before the
    // pool's constructor looks for images. They are destroyed in reverse, the pool first.
    TempDir dir;
    ScopedChdir cwd{dir.path()};
    ParticleSystem pool;

    // Replaces both lists of a kind. They run in parallel, one texture and one size per frame, so
    // they should have equal length. The texture numbers are only labels here, since these tests
    // never draw.
    void setkind(int kind, std::vector<unsigned int> textures, std::vector<int> sizes) {
        pool.kindtextures[kind] = std::move(textures);
        pool.kindsizes[kind] = std::move(sizes);
    }
    void step(float dt) { pool.update(dt, {}, {}); }
};

TEST_F(ParticlePool, EmptyDataDirectoryLoadsNoKinds) {
    for (int k = 0; k < maxparticlekinds; ++k) {
        EXPECT_TRUE(pool.kindtextures[k].empty());
        EXPECT_TRUE(pool.kindsizes[k].empty());
    }
    EXPECT_TRUE(pool.live.empty());
    EXPECT_TRUE(pool.lastemit.empty());
}

TEST_F(ParticlePool, AddCopiesTheKindAndSetsLifetime) {
    setkind(2, {11, 12, 13}, {24, 16, 8});
    // The arguments are position, velocity, acceleration, kind, frame length and fade. The
    // lifetime is the number of frames times the frame length: 3 * 0.25 = 0.75.
    pool.add(1, 2, 3, 4, 5, 6, 2, 0.25f, true);
    ASSERT_EQ(pool.live.size(), 1u);
    const Particle& p = *pool.live[0];
    EXPECT_EQ(p.textures, (std::vector<unsigned int>{11, 12, 13}));
    EXPECT_EQ(p.sizes, (std::vector<int>{24, 16, 8}));
    EXPECT_FLOAT_EQ(p.lifetime, 0.75f);
    EXPECT_EQ(p.frame, 0);
    EXPECT_EQ(p.age, 0.0f);
    EXPECT_EQ(p.frameclock, 0.0f);
    EXPECT_TRUE(p.fade);
    EXPECT_EQ(p.pos[0], 1.0f);
    EXPECT_EQ(p.pos[1], 2.0f);
    EXPECT_EQ(p.vel[0], 3.0f);
    EXPECT_EQ(p.vel[1], 4.0f);
    EXPECT_EQ(p.acc[0], 5.0f);
    EXPECT_EQ(p.acc[1], 6.0f);
    // The particle has its own lists: changing the kind later leaves it alone.
    pool.kindtextures[2].push_back(14);
    EXPECT_EQ(pool.live[0]->textures.size(), 3u);
}

TEST_F(ParticlePool, AddOfAKindOutsideTheRangeOrWithoutFramesAddsNothing) {
    setkind(0, {1}, {4});
    setkind(99, {2}, {4});
    // -1 and 100 lie just outside the range, 1000 and the smallest int far outside it, and 5 is
    // within it but has no frames. Kind 99, added below, is the highest one accepted.
    for (int kind : {-1, 100, 5, 1000, -2147483647 - 1})
        pool.add(0, 0, 0, 0, 0, 0, kind, 0.1f, true);
    EXPECT_TRUE(pool.live.empty());
    pool.add(0, 0, 0, 0, 0, 0, 99, 0.1f, true);
    EXPECT_EQ(pool.live.size(), 1u);
}

TEST_F(ParticlePool, VelocityChangesBeforePositionMoves) {
    setkind(0, {1}, {4});
    pool.add(0, 0, 1, 2, 2, 4, 0, 10.0f, false);
    // Velocity becomes 1 + 2 * 0.5 = 2 and the position then moves by 2 * 0.5 = 1. Moving with the
    // old velocity would give 0.5.
    step(0.5f);
    const Particle& p = *pool.live[0];
    EXPECT_FLOAT_EQ(p.vel[0], 2.0f);
    EXPECT_FLOAT_EQ(p.vel[1], 4.0f);
    EXPECT_FLOAT_EQ(p.pos[0], 1.0f);
    EXPECT_FLOAT_EQ(p.pos[1], 2.0f);
    EXPECT_FLOAT_EQ(p.age, 0.5f);
}

// One frame of 1/8 s advanced in steps of 1/32 s (exact in binary): index 0
// for three steps, 1 on the fourth (still drawing frame 0), 2 on the eighth,
// and the ninth step's removal pass deletes it.
TEST_F(ParticlePool, OneFrameParticleLivesTwoFrameLengthsAndOneStep) {
    setkind(0, {7}, {4});
    pool.add(0, 0, 0, 0, 0, 0, 0, 0.125f, true);
    const int expected[] = {0, 0, 0, 1, 1, 1, 1, 2};
    for (int i = 0; i < 8; ++i) {
        step(1.0f / 32);
        // The particle is still in the pool on the eighth step although its index has reached 2,
        // so the removal pass must come before the frame is stepped within an update.
        ASSERT_EQ(pool.live.size(), 1u) << "step " << i + 1;
        EXPECT_EQ(pool.live[0]->frame, expected[i]) << "step " << i + 1;
        EXPECT_EQ(pool.live[0]->drawnframe(), 0) << "step " << i + 1;
    }
    step(1.0f / 32);
    EXPECT_TRUE(pool.live.empty());
}

TEST_F(ParticlePool, ALongStepAdvancesOneFrameAndKeepsTheSurplus) {
    setkind(0, {1, 2, 3, 4, 5, 6, 7, 8}, {4, 4, 4, 4, 4, 4, 4, 4});
    pool.add(0, 0, 0, 0, 0, 0, 0, 0.125f, true);
    // The clock reaches 0.5, several frame lengths, yet one update takes off a single 0.125 and
    // steps a single frame, leaving 0.375. Eight frames keep the particle well away from removal,
    // so the reference below stays valid.
    step(0.5f);
    Particle& p = *pool.live[0];
    EXPECT_EQ(p.frame, 1);
    EXPECT_EQ(p.frameclock, 0.375f);
    // Steps of no time work the surplus off, one frame each.
    const int frames[] = {2, 3, 4, 4};
    const float clocks[] = {0.25f, 0.125f, 0.0f, 0.0f};
    // A clock equal to the frame length still steps: the third pass goes from 0.125 to 0 and
    // reaches frame 4. The fourth finds nothing left and changes nothing.
    for (int i = 0; i < 4; ++i) {
        step(0);
        EXPECT_EQ(p.frame, frames[i]);
        EXPECT_EQ(p.frameclock, clocks[i]);
    }
}

TEST_F(ParticlePool, DrawnFrameHoldsTheLastFrameOncePastIt) {
    setkind(0, {1, 2, 3}, {4, 4, 4});
    pool.add(0, 0, 0, 0, 0, 0, 0, 0.125f, true);
    Particle& p = *pool.live[0];
    const int shown[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}};
    for (const auto& c : shown) {
        p.frame = c[0];
        EXPECT_EQ(p.drawnframe(), c[1]) << "frame " << c[0];
    }
}

TEST_F(ParticlePool, RemovalKeepsTheOthersInCreationOrder) {
    setkind(0, {1}, {4});
    pool.add(1, 0, 0, 0, 0, 0, 0, 1.0f, true);  // long
    pool.add(2, 0, 0, 0, 0, 0, 0, 0.25f, true); // short
    pool.add(3, 0, 0, 0, 0, 0, 0, 0.25f, true); // short
    pool.add(4, 0, 0, 0, 0, 0, 0, 1.0f, true);  // long
    // Kept to check identity: the survivors must be the same objects moved up in the list, not
    // copies.
    Particle* first = pool.live[0];
    Particle* last = pool.live[3];
    for (int i = 0; i < 2; ++i) step(0.25f); // the short ones reach frame 2
    ASSERT_EQ(pool.live.size(), 4u);
    // The two expired particles are neighbours, so a removal loop that skipped the entry after an
    // erased one would leave the second behind.
    step(0.25f);
    ASSERT_EQ(pool.live.size(), 2u);
    EXPECT_EQ(pool.live[0], first);
    EXPECT_EQ(pool.live[1], last);
}

TEST_F(ParticlePool, FadeRunsFromOneToZeroOverTheLifetime) {
    setkind(0, {1, 2}, {4, 4});
    pool.add(0, 0, 0, 0, 0, 0, 0, 0.5f, true);
    pool.add(0, 0, 0, 0, 0, 0, 0, 0.5f, false);
    Particle& fading = *pool.live[0];
    Particle& steady = *pool.live[1];
    // Two frames of 0.5 give a lifetime of 1, so alpha is 1 minus the age. It is not clamped: age
    // 1.5 gives -0.5.
    const float cases[][2] = {
        {0.0f, 1.0f}, {0.5f, 0.5f}, {0.75f, 0.25f}, {1.0f, 0.0f}, {1.5f, -0.5f}};
    for (const auto& c : cases) {
        fading.age = steady.age = c[0];
        EXPECT_FLOAT_EQ(fading.alpha(), c[1]) << "age " << c[0];
        EXPECT_EQ(steady.alpha(), 1.0f) << "age " << c[0];
    }
}

TEST_F(ParticlePool, AFadingParticleWithoutLifetimeIsFullyFaded) {
    setkind(0, {1}, {4});
    // These lengths give lifetimes of 0 and -0.5. Dividing age by them would yield NaN for 0 / 0,
    // or 1.5 for age 0.25 over -0.5, so alpha must be a plain 0.
    for (float length : {0.0f, -0.5f}) {
        pool.add(0, 0, 0, 0, 0, 0, 0, length, true);
        Particle& p = *pool.live.back();
        for (float age : {0.0f, 0.25f}) {
            p.age = age;
            EXPECT_EQ(p.alpha(), 0.0f) << "framelength " << length << " age " << age;
        }
    }
}

TEST_F(ParticlePool, ClearEmptiesThePoolAndAddWorksAfterwards) {
    setkind(0, {1}, {4});
    // Emission times and loaded kinds are not part of what clear empties; both are checked after
    // the call.
    pool.lastemit.push_back(3.5);
    for (int i = 0; i < 5; ++i) pool.add(float(i), 0, 0, 0, 0, 0, 0, 0.1f, true);
    pool.clear();
    EXPECT_TRUE(pool.live.empty());
    EXPECT_EQ(pool.lastemit, std::vector<double>{3.5});
    EXPECT_EQ(pool.kindtextures[0].size(), 1u);
    pool.add(9, 0, 0, 0, 0, 0, 0, 0.1f, true);
    ASSERT_EQ(pool.live.size(), 1u);
    EXPECT_EQ(pool.live[0]->pos[0], 9.0f);
}

} // namespace
