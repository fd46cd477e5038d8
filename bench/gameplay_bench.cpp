// Frames per second of the play screen at 640 x 480 at each graphics level:
// the heaviest scene the shipped missions produce (100 ships, 3000 shots,
// 3000 particles over three lit layers) and a typical one (40 ships, 300
// shots, 500 particles).  Run under Mesa's software renderer on the tests'
// Xvfb display.  With QV_FRAMEDUMP set to a directory, the first frame of
// each scene is written there (see dumpmissionframe).

#include "bench/drawscene.h"
#include "shell/core/globals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void BM_DrawMission(benchmark::State& state) {
    const std::string status = openmissionscene();
    if (!status.empty()) {
        state.SkipWithError(status.c_str());
        return;
    }
    GFX_LEVEL = int(state.range(0));
    fillmissionscene(int(state.range(1)), int(state.range(2)), int(state.range(3)));
    drawmissionframe(); // warm the shader cache
    if (const char* dir = std::getenv("QV_FRAMEDUMP"))
        dumpmissionframe(std::string(dir) + "/level" + std::to_string(state.range(0)) + "-ships" +
                         std::to_string(state.range(1)) + ".rgba");
    for (auto _ : state) drawmissionframe();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void scenes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"level", "ships", "shots", "particles"});
    for (int level = 0; level < 3; ++level) {
        b->Args({level, 40, 300, 500});
        b->Args({level, 100, 3000, 3000});
    }
}

BENCHMARK(BM_DrawMission)->Apply(scenes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
