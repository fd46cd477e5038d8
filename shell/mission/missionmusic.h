#pragma once
// The music of a mission: the level's own tune, a fade to silence before the
// boss arrives, the boss tune, and a jingle once the mission is decided.

#include "shell/mission/mission.h"

#include <string>

constexpr const char* tuneboss = "data/chiptunes/boss/";
constexpr const char* tuneclearfull = "data/chiptunes/mission_clear_100/";
constexpr const char* tuneclear = "data/chiptunes/mission_clear/";
constexpr const char* tunefailed = "data/chiptunes/mission_failed/";

// The fade before the boss, for a level that has one (bosstime not -1): from
// four seconds before the boss the music level falls from 8 to 0 over three
// seconds; in the last second it is 0 and the music source is kept stopped,
// so the boss tune starts from its top when the boss arrives.
void bossfade(const Level& level, float& musicvolume, unsigned source);

// The tune of a mission phase: in flight the level's tune, or the boss tune
// from the boss's arrival on; once decided a jingle that plays once.  Empty
// for a flight without a level.
struct missiontune {
    std::string dir;
    bool loop;
};
missiontune tuneofphase(int phase, const Level* level, bool fullclear);

// The first two steps of every mission frame: the boss fade (in flight only),
// then, while the music is not silenced, the phase's tune is started whenever
// the music source has stopped.
void missionmusic(mission& m);
