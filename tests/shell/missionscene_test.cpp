// The benchmark's heavy moment, flown here in every build (the sanitizer
// build has no benchmarks): it holds what it says, and its frame does the
// work a frame of the game does.

#include "bench/missionscene.h"
#include "shell/mission/missionframe.h"

#include <gtest/gtest.h>

namespace {

TEST(MissionScene, AHeavyMomentHoldsItsShipsShotsAndParticlesAndFliesAFrame) {
    missionscene::scene s;
    EXPECT_EQ(s.enemship.size(), size_t(missionscene::enemies));
    EXPECT_EQ(s.playershot.size(), size_t(missionscene::playershots));
    EXPECT_EQ(s.enemshot.size(), size_t(missionscene::enemyshots));
    EXPECT_EQ(s.particles->live.size(), size_t(missionscene::liveparticles));
    EXPECT_EQ(s.playership.size(), 1u);

    for (int frame = 0; frame < 3; ++frame) {
        s.reset();
        const size_t shots = s.playershot.size() + s.enemshot.size();
        mission m = s.state();
        domissionframe(m);
        EXPECT_EQ(m.gamephase, phasegameplay) << "the fight goes on";
        EXPECT_EQ(s.enemship.size(), size_t(missionscene::enemies));
        // Shots hit and leave, the guns fire new ones, hits emit particles.
        EXPECT_LT(s.playershot.size() + s.enemshot.size(), shots);
        EXPECT_GT(s.particles->live.size(), size_t(missionscene::liveparticles));
    }
}

} // namespace
