// The loading screen's ticks on the real engine, drawn headless (llvmpipe) with the demo pack: each
// sheet of "Config/gather.json" loads in a tick of its own, then one idle tick, then the tick that
// builds the player record. Every tick's frame is timed from the start of the frame to glFinish;
// the benchmark's time is the heaviest tick of a launch, and each tick's own time is a counter
// (tick1 ... tickN+2, milliseconds), so the heaviest one can be named. Two more counters: the frame
// in which the home screen is built (home_build) and the one that first shows it (home_first).
//
// BM_ColdLaunchToHome times a cold launch frame by frame on the main thread's own CPU clock (the
// figure the game's smoothness depends on; the software rasteriser's threads and the decoding threads
// are left out): the worst loading tick, the worst of the logo screen's other frames, the worst of the
// home screen's first second, the frame on which home first shows (it must not move) and the wall time
// from launch to that frame.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "GUI/LogoForm.h"
#include "GUI/LogoScene.h"
#include "GUI/UIManager.h"
#include "anim/ArmatureDataManager.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "platform/EGLHeadlessView.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

constexpr float kStep = 1.f / 60.f;

bool prepare()
{
    static bool ready = [] {
        EGLHeadlessView* view = EGLHeadlessView::create(640, 960);
        if (!view) return false;
        view->retain();
        view->setDesignResolutionSize(640.f, 960.f, ResolutionPolicy::ShowAll);
        Director::getInstance()->setGLView(view);
        const std::string pack = DEMO_ASSETS_DIR;
        FileUtils::getInstance()->setSearchPaths({pack, pack + "/UI", pack + "/Config", pack + "/Picture"});
        Director::getInstance()->runWithScene(Scene::create());
        Director::getInstance()->stepFrame(kStep);
        return true;
    }();
    return ready;
}

// Back to a cold start: nothing loaded, no player, no logo form.
void coldStart()
{
    Director* director = Director::getInstance();
    director->replaceScene(Scene::create());
    director->stepFrame(kStep);
    director->stepFrame(kStep);
    EntityMgr::destroyInstance();
    ConfigDataCenter::destroyInstance();
    JsonReader::destroyInstance();
    ArmatureDataManager::destroyInstance();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeUnusedTextures();
}

double frameMs()
{
    const auto start = std::chrono::steady_clock::now();
    Director::getInstance()->stepFrame(kStep);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_HeaviestLoadingTick(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no headless EGL display");
        return;
    }
    std::vector<double> worst;
    for (auto _ : state) {
        state.PauseTiming();
        coldStart();
        Director::getInstance()->replaceScene(LogoScene::create());
        frameMs(); // the logo comes on screen
        auto* form = static_cast<LogoForm*>(UIManager::getInstance()->findForm(WINDOW_ID_LOGO));
        if (!form) {
            state.SkipWithError("no logo form");
            return;
        }
        const uint32_t last = static_cast<uint32_t>(form->sheetList.size()) + 2;
        std::vector<double> ticks;
        double heaviest = 0.0;
        uint32_t seen = form->loadedCount;
        while (seen < last) {
            const double ms = frameMs();
            if (form->loadedCount != seen) {
                seen = form->loadedCount;
                ticks.push_back(ms);
                if (ms > heaviest) heaviest = ms;
            }
        }
        state.SetIterationTime(heaviest / 1000.0);
        // Two seconds later the home scene is asked for (built in that frame) and shown in the next.
        double homeBuild = 0.0;
        while (Morvel::getInstance()->currentSceneId != SCENE_ID_HOME) homeBuild = frameMs();
        const double homeFirst = frameMs();
        ticks.push_back(homeBuild);
        ticks.push_back(homeFirst);
        Morvel::getInstance()->currentSceneId = SCENE_ID_NONE;
        if (worst.size() < ticks.size()) worst.resize(ticks.size(), 0.0);
        for (size_t i = 0; i < ticks.size(); ++i) worst[i] = std::max(worst[i], ticks[i]);
        state.ResumeTiming();
    }
    const size_t loadingTicks = worst.size() - 2;
    for (size_t i = 0; i < loadingTicks; ++i) state.counters["tick" + std::to_string(i + 1)] = worst[i];
    state.counters["home_build"] = worst[loadingTicks];
    state.counters["home_first"] = worst[loadingTicks + 1];
}

double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One frame: main-thread CPU in ms, drawing finished.
double mainThreadFrameMs()
{
    const double start = threadMs();
    Director::getInstance()->stepFrame(kStep);
    glFinish();
    return threadMs() - start;
}

void BM_ColdLaunchToHome(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no headless EGL display");
        return;
    }
    double loadingTick = 0.0, logoOther = 0.0, home = 0.0, wall = 0.0;
    int homeFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        coldStart();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        Director::getInstance()->replaceScene(LogoScene::create());
        int frame = 0;
        uint32_t seen = 0;
        while (Morvel::getInstance()->currentSceneId != SCENE_ID_HOME) {
            const double ms = mainThreadFrameMs();
            ++frame;
            auto* form = static_cast<LogoForm*>(UIManager::getInstance()->findForm(WINDOW_ID_LOGO));
            const bool ticked = form && form->loadedCount != seen;
            if (form) seen = form->loadedCount;
            double& worst = ticked ? loadingTick : logoOther;
            worst = std::max(worst, ms);
        }
        // The frame that asked for home builds it; the next one shows it.
        for (int i = 0; i < 60; ++i) home = std::max(home, mainThreadFrameMs());
        wall = std::max(
            wall,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        homeFrame = frame + 1;
        state.PauseTiming();
        Morvel::getInstance()->currentSceneId = SCENE_ID_NONE;
        state.ResumeTiming();
    }
    state.counters["loading_tick_worst_ms"] = loadingTick;
    state.counters["logo_other_worst_ms"] = logoOther;
    state.counters["home_first_second_worst_ms"] = home;
    state.counters["home_shows_on_frame"] = homeFrame;
    state.counters["launch_to_home_wall_ms"] = wall;
}

} // namespace

BENCHMARK(BM_ColdLaunchToHome)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeaviestLoadingTick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
