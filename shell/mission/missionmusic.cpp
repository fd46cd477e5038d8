/*
 * Updates the volume from the boss countdown, then chooses a tune by phase and level time and
 * hands it to screentune.
 */
#include "shell/mission/missionmusic.h"

#include "base/textf.h"
#include "shell/core/phases.h"
#include "shell/core/screentune.h"

void bossfade(const Level& level, float& musicvolume, unsigned source) {
    if (level.bosstime == -1) return;
    const double lt = level.leveltime, bt = level.bosstime;
    if (bt - 4 <= lt && lt < bt - 1) {
        // With the boss due at 60, the volume is 8 at 56, 4 at 57.5 and reaches 0 at 59.
        musicvolume = float((bt - lt - 1) * 8 / 3);
    } else if (bt - 1 <= lt && lt < bt) {
        musicvolume = 0;
        stopmusic(source);
    }
}

missiontune tuneofphase(int phase, const Level* level, bool fullclear) {
    if (phase == phasemissionclear) return {fullclear ? tuneclearfull : tuneclear, false};
    if (phase == phasemissionfailed) return {tunefailed, false};
    if (!level) return {"", false};
    if (level->bosstime == -1 || level->leveltime < level->bosstime)
        return {textf("data/chiptunes/%s/", level->tune), true};
    return {tuneboss, true};
}

void missionmusic(mission& m) {
    // The fade goes first so that a volume it sets to 0 blocks the tune in the same frame;
    // otherwise screentune could restart the source just stopped.
    if (m.gamephase == phasegameplay && m.level) bossfade(*m.level, m.musicvolume, m.source);
    if (m.musicvolume == 0) return;
    const missiontune tune = tuneofphase(m.gamephase, m.level, m.numlevelkills == m.numlevelships);
    if (!tune.dir.empty()) screentune(m.music, m.source, tune.dir.c_str(), tune.loop);
}
