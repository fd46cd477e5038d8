// The music of a mission: the level's tune from the first frame, the fade to
// silence before the boss and the boss tune from its top, the jingles of the
// end, and the music level handed on to the music stream.

#include "shell/core/globals.h"
#include "shell/loop/phasetable.h"
#include "shell/mission/missionmusic.h"
#include "tests/shell/missionfixture.h"

#include <string>

namespace {

class MissionMusic : public MissionTest {
  protected:
    void SetUp() override {
        MissionTest::SetUp();
        flyalone();
        enemy(flyer(2, 100, 400, 1000)); // keeps the mission open
    }
    // The music source was stopped, as a hand-over leaves it.
    void stopsource() {
        alSourcePlay(source);
        alSourceStop(source);
    }
};

TEST_F(MissionMusic, TheLevelsTuneStartsInTheFirstFrameOfTheFlight) {
    stopsource(); // the launch stopped the briefing's tune
    frame();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(std::string(music->path), "data/chiptunes/level/");
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(sourcestate(source), AL_INITIAL) << "the music stream starts it";
    EXPECT_EQ(musicvolume, 8);

    chiptune* const kept = music;
    alSourcePlay(source);
    frame();
    EXPECT_EQ(music, kept) << "a playing tune plays on";
}

TEST_F(MissionMusic, BeforeTheBossTheMusicFadesOutThenFallsSilentAndTheBossTuneStartsOnTime) {
    level->bosstime = 10;
    level->leveltime = 5.5;
    dt = 0.02;
    float last = 8;
    bool bosstune = false;
    while (level->leveltime < 10.5) {
        const double lt = level->leveltime; // as the frame reads it, before the level's clock
        frame();
        if (lt < 6) {
            EXPECT_EQ(musicvolume, 8) << lt;
            EXPECT_EQ(sourcestate(source), AL_PLAYING) << lt;
        } else if (lt < 9) {
            EXPECT_NEAR(musicvolume, (9 - lt) * 8 / 3, 1e-4) << lt;
            EXPECT_LE(musicvolume, last) << lt;
            EXPECT_EQ(sourcestate(source), AL_PLAYING) << lt;
        } else if (lt < 10) {
            EXPECT_EQ(musicvolume, 0) << lt;
            EXPECT_EQ(sourcestate(source), AL_STOPPED) << lt << ": the last second is silent";
            EXPECT_EQ(music, nullptr) << lt;
        } else if (!bosstune) {
            // The first frame at the boss's time: the boss tune, from its top.
            ASSERT_NE(music, nullptr) << lt;
            EXPECT_EQ(std::string(music->path), tuneboss);
            EXPECT_TRUE(music->loop);
            EXPECT_EQ(sourcestate(source), AL_INITIAL);
            EXPECT_EQ(musicvolume, 8);
            bosstune = true;
            alSourcePlay(source); // as the music stream starts it
        }
        last = musicvolume;
    }
    EXPECT_TRUE(bosstune);
}

TEST_F(MissionMusic, ALevelWithoutABossKeepsItsMusicLevel) {
    level->bosstime = -1;
    for (double lt : {0.0, 3.0, 9.5, 100.0}) {
        level->leveltime = lt;
        frame();
        EXPECT_EQ(musicvolume, 8) << lt;
        EXPECT_EQ(sourcestate(source), AL_PLAYING) << lt;
    }
}

TEST_F(MissionMusic, TheEndOfAMissionPlaysItsJingleOnce) {
    struct Case {
        int phase;
        int kills; // of one scheduled
        const char* tune;
    };
    const Case cases[] = {
        {phasemissionclear, 1, tuneclearfull},
        {phasemissionclear, 0, tuneclear},
        {phasemissionfailed, 0, tunefailed},
        {phasemissionfailed, 1, tunefailed},
    };
    for (const Case& c : cases) {
        gamephase = c.phase;
        numlevelkills = c.kills;
        transtime = 0;
        stopsource(); // the decision stopped the level's tune
        frame();
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(std::string(music->path), c.tune) << c.phase << " " << c.kills;
        EXPECT_FALSE(music->loop) << c.tune;
        EXPECT_EQ(gamephase, c.phase) << "the end window is open";
    }
}

TEST_F(MissionMusic, TheMusicLevelOfTheFrameReachesTheMusicStream) {
    // The game's own state, as the phase machine runs it.
    ParticleSystem* const savedparticles = ::particles;
    ::particles = &pool;
    ::level = level;
    ::source = source;
    ::playership = playership;
    ::enemship = enemship;
    ::gamephase = phasegameplay;
    ::dt = 0.02;
    level->bosstime = 10;
    level->leveltime = 7.5;
    alSourcePlay(::source);
    ::musicvolume = 8;
    runphaselogic();
    EXPECT_NEAR(::musicvolume, 4, 1e-4);

    ::playership.clear();
    ::enemship.clear();
    ::level = nullptr;
    ::particles = savedparticles;
    ::gamephase = phasetitle;
}

} // namespace
