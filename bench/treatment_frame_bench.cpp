// One frame of the treatment screen on the real engine with the demo pack, drawn headless (llvmpipe):
// the patient with its ailment spots, the twelve tools of its first two pages, the plate, the
// blanket, the stand and the menu, after the first page has dropped out. The time is the main
// thread's part of a frame: the scene's visit and the renderer's batching and submission (without
// waiting for the rasteriser). Counters: draw calls and quads of the frame. Patient 0 adds the X-ray
// window (a clipping node with a draw-node stencil); patient 1 has none.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <string>

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "App/SoundManage.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/GameForm.h"
#include "GUI/UIFactory.h"
#include "audio/AudioEngine.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "platform/EGLHeadlessView.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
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
        AudioEngine::setPreferredBackend(AudioBackendKind::Null);
        const std::string pack = DEMO_ASSETS_DIR;
        FileUtils::getInstance()->setSearchPaths({pack, pack + "/UI", pack + "/Config", pack + "/Picture"});
        for (const char* sheet : {"Picture/ui.plist", "Picture/game.plist", "Picture/tools.plist",
                                  "Picture/spots.plist", "Picture/roles.plist"}) {
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        EntityMgr::getInstance()->createPlayer();
        SoundManage::getInstance();
        Director::getInstance()->runWithScene(Scene::create());
        Director::getInstance()->stepFrame(kStep);
        return true;
    }();
    return ready;
}

// The treatment screen of `patient` on a fresh scene, its first page dropped out.
GameForm* showTreatment(int patient)
{
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->replaceScene(scene);
    director->stepFrame(kStep);
    Morvel::getInstance()->currentScene = scene;
    Player* player = EntityMgr::getInstance()->getPlayer();
    player->currentRole = patient;
    player->monsterList->releaseMonsterList();
    player->monsterList->initMonsterList();
    player->initUseArr(ITEM_USE_NONE);
    GameForm* form = UIFactory::getInstance()->showGameForm();
    if (!form) return nullptr;
    scene->addChild(form);
    for (int i = 0; i < 240; ++i) director->stepFrame(kStep);
    return form;
}

void BM_TreatmentFrame(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("headless EGL is not available");
        return;
    }
    if (!showTreatment(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the treatment screen did not build");
        return;
    }
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    const Size win = director->getWinSize();
    const Rect viewport(0.f, 0.f, win.width, win.height);
    Scene* scene = director->getRunningScene();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer->beginFrame(win, viewport);
        scene->visit(renderer, AffineTransform::identity(), 0);
        renderer->endFrame();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        glFinish(); // keeps the rasteriser's queue from growing between iterations
    }
    state.counters["draw_calls"] = renderer->getDrawCallCount();
    state.counters["quads"] = renderer->getLastFrameStats().quads;
}

} // namespace

// A fixed two seconds of frames: the timed part is under a millisecond, so the default minimum time
// would take about a thousand frames, each waiting a tenth of a second or more for the rasteriser
// (untimed), minutes a run.
BENCHMARK(BM_TreatmentFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(120)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
