// One finger move of a dragged tool that has 20 ailment spots registered, none of them under its
// trigger area: the clamp into the move range, the trigger test against every spot and the picture
// following the finger. Measured through the event dispatcher (the real finger path: the touch
// listener, the picture's handler, the tool) and as the tool's own step alone, each with the heap
// allocations per move.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <rapidjson/document.h>

#include "App/DesignResolution.h"
#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/ItemWidget.h"
#include "GUI/Game/MonsterWidget.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/FileUtils.h"
#include "platform/NullGLView.h"
#include "render/SpriteFrameCache.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"

// The replacement pairs below are matched (malloc with free); GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long long> g_allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

using engine::Vec2;

constexpr int kSpotCount = 20;
constexpr int kTweezers = 3;
// Where the tool sits and where the finger starts on it.
const Vec2 kToolHome(320.f, 200.f);

// A director on a null view, the demo pack, a player, and a dragged tool with its spots.
ItemWidget* prepare()
{
    static ItemWidget* tool = [] {
        DESIGN_W = 640.f;
        DESIGN_H = 960.f;
        auto* view = engine::NullGLView::create(640, 960);
        view->setDesignResolutionSize(640.f, 960.f, engine::ResolutionPolicy::ShowAll);
        engine::Director* director = engine::Director::getInstance();
        director->setGLView(view);
        const std::string pack = DEMO_ASSETS_DIR;
        engine::FileUtils::getInstance()->setSearchPaths(
            {pack, pack + "/UI", pack + "/Config", pack + "/Picture"});
        for (const char* sheet : {"Picture/ui.plist", "Picture/tools.plist", "Picture/spots.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        director->stepFrame(1.f / 60.f);
        EntityMgr::getInstance()->createPlayer();
        Player* player = EntityMgr::getInstance()->getPlayer();

        auto* item = new ItemWidget();
        item->init(kTweezers);
        item->setPosition(kToolHome);
        scene->addChild(item);
        engine::ImageView* picture = item->getItemImage();
        picture->addTouchEventListener([item](engine::Ref*, engine::Widget::TouchEventType type) {
            if (type == engine::Widget::TouchEventType::BEGAN) item->TouchBegin();
            if (type == engine::Widget::TouchEventType::MOVED) item->TouchMove();
        });

        // Spots along the top of the screen, away from where the finger goes.
        std::string json = "[";
        for (int i = 0; i < kSpotCount; ++i) {
            json += std::string(i ? "," : "") + "{\"SceneID\":-1,\"Type\":2,\"ID\":" + std::to_string(i) +
                    ",\"Picture\":\"m_splinter.png\",\"Pos\":\"{" + std::to_string(30 * i + 20) +
                    ",900}\",\"Visible\":1,\"DoneNum\":1,\"AniID\":99,\"Zorder\":3}";
        }
        json += "]";
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        player->monsterList->initMonsterList(doc);
        for (Monster* record : *player->monsterList->getMonsters(-1, 2)) {
            MonsterWidget* spot = MonsterWidget::create(record);
            spot->setPosition(record->pos);
            scene->addChild(spot);
            item->addMonsterWidget(spot);
        }
        director->stepFrame(1.f / 60.f);
        director->getEventDispatcher()->handleTouchBegan(0, kToolHome);
        director->stepFrame(1.f / 60.f);
        return item;
    }();
    return tool;
}

void reportAllocations(benchmark::State& state, long long before)
{
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_move"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// The finger path: dispatcher, listener, picture handler, TouchMove.
void BM_ToolFingerMove(benchmark::State& state)
{
    ItemWidget* tool = prepare();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    float x = 0.f;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        x = x > 200.f ? 0.f : x + 1.f;
        dispatcher->handleTouchMoved(0, kToolHome + Vec2(x, 0.5f * x));
    }
    reportAllocations(state, before);
    benchmark::DoNotOptimize(tool->getItemImage()->getPosition());
}
BENCHMARK(BM_ToolFingerMove);

// The tool's own step: move range, trigger test against the 20 spots, the picture following.
void BM_ToolMoveStep(benchmark::State& state)
{
    ItemWidget* tool = prepare();
    const long long before = g_allocations.load();
    for (auto _ : state) tool->TouchMove();
    reportAllocations(state, before);
    benchmark::DoNotOptimize(tool->getItemImage()->getPosition());
}
BENCHMARK(BM_ToolMoveStep);

} // namespace

BENCHMARK_MAIN();
