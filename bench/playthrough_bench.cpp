// The built-in play-through as `doctor --headless --autoplay --stats --frame 160x240` plays it: launch,
// every screen it visits, teardown, in fixed steps of 1/60 s drawn headless (llvmpipe) on the demo
// pack, in a fresh writable directory, rand() seeded with 1. By default the launch and the second patient's
// part alone, from the settings the whole play has on reaching it (`--autoplay-patient 1`: a treatment with a
// locked tool, the drawing and photo screens, the celebration and the unlock; about a minute); with
// DOCTOR_BENCH_WHOLE_PLAY=1 also the whole play (every patient, about ten minutes). Time is the wall clock of
// the run; counters: the frames played and, per scene, the worst main-thread CPU of one frame in ms
// (worst_main_ms_scene_N, N the game's scene id), the same over all frames, and the number of frames over
// 1/60 s of main-thread CPU (long_frames).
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

// `patient` -1: the whole play.
void playThrough(benchmark::State& state, int patient)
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
        options.autoplayPatient = patient;
        // The end-to-end tests' frame: the same game and touches with a sixteenth of the pixels to
        // rasterise, which is most of a headless frame's wall-clock time but not of the main thread's.
        options.frameWidth = 160;
        options.frameHeight = 240;
        if (patient == 1) {
            options.settings = {
                {"CURR_ROLE", "1"}, {"SEL_ROLE", "1"}, {"IS_LOCK_0", "true"}, {"HAS_RUN_MINIGAME", "true"}};
        }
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
        state.counters["long_frames"] = double(stats.longFrames().size());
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

void BM_PlayThroughOfOnePatient(benchmark::State& state)
{
    playThrough(state, 1);
}

void BM_PlayThroughWhole(benchmark::State& state)
{
    playThrough(state, -1);
}

// One run is a minute of frames or more: once is the figure.
BENCHMARK(BM_PlayThroughOfOnePatient)
    ->Name("BM_PlayThrough/patient_1")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Ten minutes: only when asked for.
const bool kWholePlay = [] {
    const char* whole = std::getenv("DOCTOR_BENCH_WHOLE_PLAY");
    if (whole && std::string(whole) == "1")
        benchmark::RegisterBenchmark("BM_PlayThrough/whole", BM_PlayThroughWhole)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace

BENCHMARK_MAIN();
