// CPU side of the special drawing nodes: the painting board's stroke geometry and its submission to
// the renderer's queue (no GL: the queue is dropped at flush), text layout and rasterisation, and the
// nine-slice cut of the fishing line that is resized every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/AffineTransform.h"
#include "render/Renderer.h"
#include "scene/DrawNode.h"
#include "scene/Font.h"
#include "scene/NineSliceSprite.h"

namespace {

// One finger move of the drawing screen: a round-capped segment, built and queued.
void BM_BrushSegment(benchmark::State& state)
{
    const float radius = static_cast<float>(state.range(0));
    engine::Renderer renderer;
    engine::DrawNode* node = engine::DrawNode::create();
    node->retain();
    size_t vertices = 0;
    for (auto _ : state) {
        node->clear();
        node->drawSegment({100.f, 100.f}, {160.f, 140.f}, radius, engine::Color4F(1.f, 0.f, 0.f, 1.f));
        node->draw(&renderer, engine::AffineTransform::identity(), 0);
        renderer.flush();
        vertices = node->getVertices().size();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    node->release();
}
BENCHMARK(BM_BrushSegment)->Arg(4)->Arg(15)->Arg(60);

// A polygon of many sides with a border, the costliest shape (ear clipping is quadratic).
void BM_PolygonWithBorder(benchmark::State& state)
{
    const int sides = static_cast<int>(state.range(0));
    std::vector<engine::Vec2> star;
    for (int i = 0; i < sides; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const float r = (i % 2) ? 40.f : 100.f;
        star.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    engine::DrawNode* node = engine::DrawNode::create();
    node->retain();
    for (auto _ : state) {
        node->clear();
        node->drawPolygon(star, engine::Color4F(1.f, 1.f, 0.f, 1.f), 2.f,
                          engine::Color4F(0.f, 0.f, 0.f, 1.f));
        benchmark::DoNotOptimize(node->getVertices().data());
    }
    node->release();
}
BENCHMARK(BM_PolygonWithBorder)->Arg(8)->Arg(64)->Arg(256);

void BM_TextLayout(benchmark::State& state)
{
    engine::Font* font = engine::Font::getFont(engine::Font::getDefaultFontPath(), 24.f);
    if (!font) {
        state.SkipWithError("no default font");
        return;
    }
    engine::TextLayoutOptions options;
    options.dimensions = engine::Size(300.f, 0.f);
    options.hAlignment = engine::TextHAlignment::Center;
    const std::string text = "Well done! The patient feels much better now.\nTime to decorate.";
    for (auto _ : state) benchmark::DoNotOptimize(font->layout(text, options));
}
BENCHMARK(BM_TextLayout);

void BM_TextRasterise(benchmark::State& state)
{
    engine::Font* font = engine::Font::getFont(engine::Font::getDefaultFontPath(), 24.f);
    if (!font) {
        state.SkipWithError("no default font");
        return;
    }
    const engine::TextLayout layout = font->layout("Well done! 12345\nTime to decorate.", {});
    for (auto _ : state) benchmark::DoNotOptimize(font->render(layout));
    state.counters["pixels"] = static_cast<double>(layout.size.width * layout.size.height);
}
BENCHMARK(BM_TextRasterise);

void BM_NineSliceResize(benchmark::State& state)
{
    float length = 100.f;
    for (auto _ : state) {
        length = length > 800.f ? 100.f : length + 7.f;
        benchmark::DoNotOptimize(
            engine::NineSliceSprite::computePatches({8.f, 2.f}, {1.f, 0.f, 6.f, 2.f}, {length, 2.f}));
    }
}
BENCHMARK(BM_NineSliceResize);

} // namespace

BENCHMARK_MAIN();
