// The demo pack's biggest treatment sheet (roles, 2048 x 2596) uploaded on the real engine, headless
// (llvmpipe): whole in one call, as a screen's first draw or a loading tick does it; spread over calls
// a band of rows at a time, as the treatment's loading cover does it a frame at a time where uploads
// stay on the main thread; or prefetched, decoded and uploaded beside the frame on the view's loader
// context, the main thread only taking it over. Figures are main-thread CPU (what a frame pays): the
// benchmark's time is the heaviest single call, the counters the call count and all calls together.
// Beside the frame, the time is the take-over alone; the wait for the loader (the game waits only when
// it is late) and the sheet's release are not timed, and `beside_ms` is the wall time from the prefetch
// to the loader's end (decode on a worker, then upload and glFinish on the loader's thread).
// Big blocks come from the system fresh, as in the game, so the driver's storage is paid for in page
// faults on every upload.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "base/ProcessMemory.h"
#include "core/Director.h"
#include "platform/EGLHeadlessView.h"
#include "render/GLContextState.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

using namespace engine;

namespace {

const std::string kSheet = std::string(DEMO_ASSETS_DIR) + "/Picture/roles.png";

bool prepare()
{
    static bool ready = [] {
        // As the game: big blocks come from and go back to the system, so each upload's storage is
        // fresh memory.
        ProcessMemory::giveBackLargeBlocks();
        EGLHeadlessView* view = EGLHeadlessView::create(64, 64);
        if (!view) return false;
        view->retain();
        Director::getInstance()->setGLView(view);
        return true;
    }();
    return ready;
}

Image* sheetPicture()
{
    static Image* picture = [] {
        Image* image = Image::createWithFile(kSheet);
        if (image) image->retain();
        return image;
    }();
    return picture;
}

double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// rows == 0: the whole picture in one call.
void runUpload(benchmark::State& state, int rows)
{
    if (!prepare()) {
        state.SkipWithError("no headless EGL display");
        return;
    }
    Image* picture = sheetPicture();
    if (!picture) {
        state.SkipWithError("no demo pack sheet");
        return;
    }
    double calls = 0, total = 0;
    for (auto _ : state) {
        auto* texture = new Texture2D();
        texture->initWithImage(picture);
        double heaviest = 0, sum = 0;
        int count = 0;
        for (bool whole = false; !whole; ++count) {
            const double start = threadMs();
            whole = rows == 0 ? texture->uploadNow() : texture->uploadRows(rows);
            const double ms = threadMs() - start;
            heaviest = std::max(heaviest, ms);
            sum += ms;
        }
        state.SetIterationTime(heaviest / 1000.0);
        calls = count;
        total = std::max(total, sum);
        texture->release();
        glFinish();
    }
    state.counters["calls"] = calls;
    state.counters["all_calls_ms"] = total;
}

void BM_WholeSheet(benchmark::State& state)
{
    runUpload(state, 0);
}

void BM_SheetInBands(benchmark::State& state)
{
    runUpload(state, int(state.range(0)));
}

void BM_SheetBesideTheFrame(benchmark::State& state)
{
    if (!prepare() || !GLContextState::hasSharedContextRunner()) {
        state.SkipWithError("no headless EGL display with a loader context");
        return;
    }
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = cache->addImageOnDemand(kSheet);
    if (!texture) {
        state.SkipWithError("no demo pack sheet");
        return;
    }
    double besideMs = 0;
    for (auto _ : state) {
        const auto queued = std::chrono::steady_clock::now();
        cache->prefetch(texture);
        while (!cache->isPrefetchDone(texture)) std::this_thread::sleep_for(std::chrono::microseconds(200));
        besideMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - queued).count();
        const double start = threadMs();
        cache->makeResident(texture);
        state.SetIterationTime((threadMs() - start) / 1000.0);
        cache->releaseToOnDemand(texture);
        glFinish();
    }
    state.counters["beside_ms"] = benchmark::Counter(besideMs / double(state.iterations()));
}

} // namespace

BENCHMARK(BM_WholeSheet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SheetInBands)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK(BM_SheetBesideTheFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
