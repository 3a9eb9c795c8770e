// The painting board drawn for real on Mesa's llvmpipe (so these are CPU figures): one finger stroke of
// 300 points with the default brush ("pen_brush_1.png", 40 x 40) on the drawing screen's 640 x 960
// board, and one frame of the slow clear over that whole board. Each iteration queues the drawing,
// submits it and waits for the rasteriser (glFinish), so the figure is the whole cost of the stroke
// or the frame, not only the queueing.
//   BM_StrokeDrawnLine   — the drawing screen's way: 299 solid segments (BrushMoveByDrawnode)
//   BM_StrokeStamped     — the stamped stroke (BrushMove): one stamp per step, every 12 points
//   BM_SlowClearFrame    — one step of the slow clear: a circle of the board's height multiplying the layer
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <string>
#include <vector>

#include "GUI/Game/GraphicsBoard.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "platform/EGLHeadlessView.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kStrokePoints = 300;

GraphicsBoard* board()
{
    static GraphicsBoard* made = []() -> GraphicsBoard* {
        EGLHeadlessView* view = EGLHeadlessView::create(kWidth, kHeight);
        if (!view) return nullptr;
        view->retain();
        view->setDesignResolutionSize(float(kWidth), float(kHeight), ResolutionPolicy::ShowAll);
        Director::getInstance()->setGLView(view);
        const std::string pack = DEMO_ASSETS_DIR;
        FileUtils::getInstance()->setSearchPaths({pack, pack + "/Picture"});
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Picture/deco.plist");
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        GraphicsBoard* b = GraphicsBoard::Create(Rect(0.f, 0.f, float(kWidth), float(kHeight)),
                                                 "pen_brush_1.png", Color4B(115, 106, 236, 255));
        if (!b) return nullptr;
        b->retain();
        scene->addChild(b);
        b->setAnchorPoint(Vec2(0.f, 0.f));
        Director::getInstance()->stepFrame(1.f / 60.f);
        return b;
    }();
    return made;
}

// Back and forth across the board in steps of 12.5 points (the screen draws moves of 11 or more;
// the default brush stamps every 12), one step up at each edge.
std::vector<Vec2> strokePoints()
{
    constexpr float kStep = 12.5f;
    std::vector<Vec2> points;
    Vec2 p(40.f, 100.f);
    float direction = 1.f;
    for (int i = 0; i < kStrokePoints; ++i) {
        points.push_back(p);
        if ((direction > 0.f && p.x + kStep > 600.f) || (direction < 0.f && p.x - kStep < 40.f)) {
            p.y += kStep;
            direction = -direction;
        } else {
            p.x += direction * kStep;
        }
    }
    return points;
}

void finish()
{
    Director::getInstance()->getRenderer()->flush();
    glFinish();
}

template <class Draw> void runStroke(benchmark::State& state, Draw draw)
{
    GraphicsBoard* b = board();
    if (!b) {
        state.SkipWithError("no headless EGL display");
        return;
    }
    const std::vector<Vec2> points = strokePoints();
    for (auto _ : state) {
        for (size_t i = 1; i < points.size(); ++i) draw(b, points[i - 1], points[i]);
        finish();
        state.PauseTiming();
        b->ClearRenderTexture();
        finish();
        state.ResumeTiming();
    }
    state.counters["segments"] = double(points.size() - 1);
}

void BM_StrokeDrawnLine(benchmark::State& state)
{
    runStroke(state,
              [](GraphicsBoard* b, const Vec2& from, const Vec2& to) { b->BrushMoveByDrawnode(from, to); });
}
BENCHMARK(BM_StrokeDrawnLine)->Unit(benchmark::kMillisecond);

void BM_StrokeStamped(benchmark::State& state)
{
    runStroke(state, [](GraphicsBoard* b, const Vec2& from, const Vec2& to) { b->BrushMove(from, to); });
}
BENCHMARK(BM_StrokeStamped)->Unit(benchmark::kMillisecond);

void BM_SlowClearFrame(benchmark::State& state)
{
    GraphicsBoard* b = board();
    if (!b) {
        state.SkipWithError("no headless EGL display");
        return;
    }
    b->ClearRenderTextureSlowly();
    for (auto _ : state) {
        b->ClearRenderScheduleCallback(1.f / 60.f);
        finish();
    }
}
BENCHMARK(BM_SlowClearFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
