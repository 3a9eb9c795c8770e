// One frame of a running hit-the-mouse play on the real engine, drawn headless (llvmpipe) with the
// demo pack: the field, the top bar, the hammer, the mice of the waves running up their lanes, and,
// every 20th frame, a tap on the next lane (the blow, knock-outs with their particles and flying
// tickets). The play's clock is wound back every frame so it never ends. Time is the frame from
// stepFrame to glFinish; CPU is the main thread's. Counters: the mice on the field and the nodes
// of the layer at the end.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <string>

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "App/SoundManage.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniHitMouseScene.h"
#include "audio/AudioEngine.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/FileUtils.h"
#include "platform/EGLHeadlessView.h"
#include "render/SpriteFrameCache.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

constexpr float kStep = 1.f / 60.f;

MiniHitMouseScene* prepare()
{
    static MiniHitMouseScene* game = []() -> MiniHitMouseScene* {
        EGLHeadlessView* view = EGLHeadlessView::create(640, 960);
        if (!view) return nullptr;
        view->retain();
        view->setDesignResolutionSize(640.f, 960.f, ResolutionPolicy::ShowAll);
        AudioEngine::setPreferredBackend(AudioBackendKind::Null);
        Director* director = Director::getInstance();
        director->setGLView(view);
        const std::string pack = DEMO_ASSETS_DIR;
        FileUtils::getInstance()->setSearchPaths({pack, pack + "/UI", pack + "/Config", pack + "/Picture"});
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Minigames/Common/MiniCommon.plist");
        SoundManage::getInstance()->setSoundOn(true);
        Morvel::getInstance()->installMiniGameServices();
        director->runWithScene(Scene::create());
        director->stepFrame(kStep);
        std::srand(4);
        Scene* scene = MiniHitMouseScene::createScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        auto* layer = dynamic_cast<MiniHitMouseScene*>(scene->getChildren().front());
        director->pushScene(scene);
        // Past the countdown and a few waves, so the field holds mice.
        for (int i = 0; i < 60 * 12; ++i) director->stepFrame(kStep);
        return layer;
    }();
    return game;
}

void BM_HitMouseFrame(benchmark::State& state)
{
    MiniHitMouseScene* game = prepare();
    if (!game) {
        state.SkipWithError("no headless EGL display or no game");
        return;
    }
    Director* director = Director::getInstance();
    EventDispatcher* input = director->getEventDispatcher();
    int frame = 0;
    int lane = 0;
    for (auto _ : state) {
        game->setTimeLeft(MiniHitMouseScene::kPlayTime);
        if (++frame % 20 == 0) {
            const Vec2 at(game->getLaneCenter(lane), 300.f);
            lane = (lane + 1) % MiniHitMouseScene::kLaneCount;
            input->handleTouchBegan(0, at);
            input->handleTouchEnded(0, at);
        }
        director->stepFrame(kStep);
        glFinish();
    }
    state.counters["mice"] = static_cast<double>(game->getMice().size());
    state.counters["layer_children"] = static_cast<double>(game->getChildrenCount());
}

} // namespace

BENCHMARK(BM_HitMouseFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

BENCHMARK_MAIN();
