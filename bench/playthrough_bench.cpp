// The built-in play-through, whole, as `doctor --headless --autoplay --stats` plays it: launch, every
// screen it visits, teardown, in fixed steps of 1/60 s drawn headless (llvmpipe) on the demo pack, in a
// fresh writable directory, rand() seeded with 1. Time is the wall clock of the whole run; counters:
// the frames played and, per scene, the worst main-thread CPU of one frame in ms
// (worst_main_ms_scene_N, N the game's scene id), and the same over all frames.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "DesktopGame.h"
#include "DesktopOptions.h"

namespace {

std::string freshDirectory()
{
    char pattern[] = "/tmp/playthrough-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? std::string(made) : std::string();
}

void BM_PlayThrough(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = freshDirectory();
        if (dir.empty()) {
            state.SkipWithError("cannot make a writable directory");
            return;
        }
        desktop::DesktopOptions options;
        options.headless = true;
        options.autoplay = true;
        options.stats = true;
        options.seeded = true;
        options.seed = 1;
        options.writableDir = dir + "/writable";
        options.shotsDir = dir + "/shots";
        state.ResumeTiming();

        desktop::DesktopGame game(options);
        const int status = game.run();

        state.PauseTiming();
        const desktop::FrameStats& stats = game.frameStats();
        state.counters["frames"] = double(stats.summary().frames);
        state.counters["worst_main_ms"] = stats.summary().worstMainMs;
        for (int scene : stats.scenes())
            state.counters["worst_main_ms_scene_" + std::to_string(scene)] =
                stats.summaryOf(scene).worstMainMs;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        if (status != 0) {
            state.SkipWithError("the play-through did not hold");
            return;
        }
        state.ResumeTiming();
    }
}

// One run is minutes of frames: once is the figure.
BENCHMARK(BM_PlayThrough)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
