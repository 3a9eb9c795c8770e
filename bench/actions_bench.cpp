// One frame of timers and actions for many nodes (plain moves, and the scale, fade, eased, callback
// and turn sequences the screens run, alone and mixed), next to the plain loop that does the moves'
// arithmetic on bare structs (the floor), with the heap allocations of a steady-state frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "action/EaseActions.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "platform/NullGLView.h"
#include "scene/Scene.h"

// The replacement pairs below are matched (malloc with free); GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long long> g_allocations{0};

} // namespace

// Counting global allocation functions: every heap allocation in the process passes here.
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

using namespace engine;

static int kNodes = 10000;
constexpr float kFrame = 1.f / 60.f;

// The shapes the game runs, each repeated forever on every node.
enum class Shape { Move, Scale, Fade, Eased, Callbacks, Turn };

long long g_calls = 0;

ActionInterval* sequenceOf(Shape shape)
{
    switch (shape) {
    case Shape::Move:
        break;
    case Shape::Scale: // the press and pop-in pulses
        return Sequence::create(ScaleTo::create(0.5f, 1.2f), ScaleTo::create(0.5f, 1.f));
    case Shape::Fade:
        return Sequence::create(FadeTo::create(0.5f, 80), FadeTo::create(0.5f, 255));
    case Shape::Eased: // the slide-ins
        return Sequence::create(EaseExponentialOut::create(MoveBy::create(0.5f, Vec2(10.f, 0.f))),
                                EaseBackIn::create(MoveBy::create(0.5f, Vec2(-10.f, 0.f))));
    case Shape::Turn: // the wobbles
        return Sequence::create(RotateBy::create(0.5f, 15.f), RotateBy::create(0.5f, -15.f));
    case Shape::Callbacks: // wait, call, move, call
        return Sequence::create(DelayTime::create(0.3f), CallFunc::create([] { ++g_calls; }),
                                MoveBy::create(0.3f, Vec2(10.f, 0.f)), MoveBy::create(0.4f, Vec2(-10.f, 0.f)),
                                CallFunc::create([] { ++g_calls; }));
    }
    return Sequence::create(MoveBy::create(0.5f, Vec2(10.f, 0.f)), MoveBy::create(0.5f, Vec2(-10.f, 0.f)));
}

// kNodes nodes on a running scene, each running RepeatForever(sequenceOf(shape)), created one after
// the other as a game would (so nodes and their actions lie mixed in memory). `odd` more nodes, made
// after them, run `oddShape` instead.
std::vector<Node*> startNodes(Shape shape = Shape::Move, int odd = 0, Shape oddShape = Shape::Move)
{
    Director::destroyInstance();
    Director* director = Director::getInstance();
    director->setGLView(NullGLView::create(640, 960));
    director->runWithScene(Scene::create());
    director->stepFrame(0.f);
    Scene* scene = director->getRunningScene();
    std::vector<Node*> nodes;
    for (int i = 0; i < kNodes + odd; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 640), static_cast<float>(i / 640));
        scene->addChild(node);
        node->runAction(RepeatForever::create(sequenceOf(i < kNodes ? shape : oddShape)));
        nodes.push_back(node);
    }
    director->stepFrame(kFrame); // first steps, pool drain
    Scheduler* scheduler = director->getScheduler();
    for (int i = 0; i < 120; ++i) scheduler->update(kFrame); // past a few round restarts
    return nodes;
}

// Steps whole frames; per_action is the frame's time over the kNodes nodes of the main shape.
void runFrames(benchmark::State& state)
{
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    const long long before = g_allocations.load();
    for (auto _ : state) {
        scheduler->update(kFrame);
        benchmark::ClobberMemory();
    }
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["per_action"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kNodes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kNodes);
    Director::destroyInstance();
}

// Plain moves there and back.
void BM_ActionsFrame(benchmark::State& state)
{
    startNodes();
    runFrames(state);
}
BENCHMARK(BM_ActionsFrame)->Unit(benchmark::kMicrosecond);

void BM_ShapeFrame(benchmark::State& state, Shape shape)
{
    startNodes(shape);
    runFrames(state);
}
BENCHMARK_CAPTURE(BM_ShapeFrame, scale, Shape::Scale)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShapeFrame, fade, Shape::Fade)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShapeFrame, eased, Shape::Eased)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShapeFrame, callbacks, Shape::Callbacks)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShapeFrame, turn, Shape::Turn)->Unit(benchmark::kMicrosecond);

// A mixed frame: the moves, and one fading node among them.
void BM_MovesWithOneFade(benchmark::State& state)
{
    startNodes(Shape::Move, 1, Shape::Fade);
    runFrames(state);
}
BENCHMARK(BM_MovesWithOneFade)->Unit(benchmark::kMicrosecond);

// A second reference next to the floor: what bounds any action system that moves these nodes. The
// same nodes (laid out in memory as above) only have their position read and written once a frame,
// through the per-frame setter the moves use, asking for the node 16 ahead as the action manager
// does; nothing else is computed.
void BM_NodePositionWritesOnly(benchmark::State& state)
{
    const std::vector<Node*> nodes = startNodes();
    const size_t count = nodes.size();
    float offset = 0.25f;
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            if (i + 16 < count) __builtin_prefetch(nodes[i + 16], 1);
            nodes[i]->setPositionFromAction(nodes[i]->getPosition() + Vec2(offset, 0.f));
        }
        offset = -offset;
        benchmark::ClobberMemory();
    }
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kNodes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Director::destroyInstance();
}
BENCHMARK(BM_NodePositionWritesOnly)->Unit(benchmark::kMicrosecond);

// Timers alone: every node has an every-frame update and a 0.25 s interval timer.
void BM_TimersFrame(benchmark::State& state)
{
    Director::destroyInstance();
    Director* director = Director::getInstance();
    director->setGLView(NullGLView::create(640, 960));
    director->runWithScene(Scene::create());
    director->stepFrame(0.f);
    Scene* scene = director->getRunningScene();
    long long ticks = 0;
    for (int i = 0; i < kNodes; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->schedule([&ticks](float) { ++ticks; }, "frame");
        node->schedule([&ticks](float) { ticks += 2; }, 0.25f, "quarter");
    }
    director->stepFrame(kFrame);
    Scheduler* scheduler = director->getScheduler();
    for (int i = 0; i < 60; ++i) scheduler->update(kFrame);

    const long long before = g_allocations.load();
    for (auto _ : state) {
        scheduler->update(kFrame);
        benchmark::DoNotOptimize(ticks);
    }
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kNodes * 2);
    Director::destroyInstance();
}
BENCHMARK(BM_TimersFrame)->Unit(benchmark::kMicrosecond);

// The floor: the same motion with no engine around it, the shortest loop that does per mover what
// the player sees. Each mover keeps its own clock and which of the two legs it is on; a frame adds
// the delta, moves on to the other leg (carrying the time left over) when the clock passes the
// leg's length, and places the mover by its progress through the leg: start + delta * elapsed /
// length. The legs (length, reciprocal length, delta) are data read each time, as the engine's
// actions are, so the compiler cannot fold the progress into a constant; nothing else is added.
struct PlainMover {
    float x, y;
    float startX, startY;
    float elapsed;
    int leg;
};

struct PlainLeg {
    float length, inverseLength, deltaX;
};

void BM_PlainLoopFloor(benchmark::State& state)
{
    std::vector<PlainMover> movers(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        const float x = static_cast<float>(i % 640), y = static_cast<float>(i / 640);
        movers[static_cast<size_t>(i)] = {x, y, x, y, 0.f, 0};
    }
    PlainLeg legs[2] = {{0.5f, 2.f, 10.f}, {0.5f, 2.f, -10.f}};
    benchmark::DoNotOptimize(legs);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        for (PlainMover& m : movers) {
            m.elapsed += kFrame;
            if (m.elapsed >= legs[m.leg].length) {
                m.elapsed -= legs[m.leg].length;
                m.startX += legs[m.leg].deltaX;
                m.leg ^= 1;
            }
            const PlainLeg& leg = legs[m.leg];
            m.x = m.startX + leg.deltaX * (m.elapsed * leg.inverseLength);
            m.y = m.startY;
        }
        benchmark::DoNotOptimize(movers.data());
        benchmark::ClobberMemory();
    }
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["per_action"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kNodes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_PlainLoopFloor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (const char* n = std::getenv("NODES")) kNodes = std::atoi(n);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
