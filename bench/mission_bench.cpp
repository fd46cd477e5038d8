// One frame of a mission in flight, logic only: the heavy moment of
// missionscene.h (100 enemies, 3000 player shots, 2000 enemy shots, 5000
// live particles), put back before every frame.

#include "bench/missionscene.h"
#include "shell/mission/missionframe.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MissionFrame(benchmark::State& state) {
    missionscene::scene s;
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
        mission m = s.state();
        domissionframe(m);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMicrosecond);

} // namespace
