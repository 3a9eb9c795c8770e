// Cost of touch delivery: every event orders the listeners by walking the running scene, so the
// figures grow with the number of nodes and listeners on screen.
#include <benchmark/benchmark.h>

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "platform/NullGLView.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace {

using engine::Director;
using engine::Node;

// A scene of `panels` panels with `buttons` listening buttons each, and as many silent decorations.
void buildScene(int panels, int buttons)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, so each build starts from a new director instead of adding to the previous scene.
    Director::destroyInstance();
    Director* director = Director::getInstance();
    engine::NullGLView* view = engine::NullGLView::create(640.f, 960.f);
    view->setDesignResolutionSize(640.f, 960.f, engine::ResolutionPolicy::ShowAll);
    director->setGLView(view);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->stepFrame(1.f / 60.f);
    for (int p = 0; p < panels; ++p) {
        Node* panel = Node::create();
        scene->addChild(panel, p);
        // Each panel gets 20 listening and 20 silent children from the callers here, so 50 panels
        // make 1000 listeners among 2050 nodes below the scene.
        for (int b = 0; b < buttons; ++b) {
            Node* button = Node::create();
            if (!button) return;
            button->setContentSize({40.f, 40.f});
            // Buttons are 40 wide but only 20 apart, and rows are 30 apart, so neighbours overlap
            // and one point can lie in several of them.
            button->setPosition(static_cast<float>(b * 20), static_cast<float>(p * 30));
            // The local order cycles through -1, 0 and 1, which mixes buttons behind and in front
            // of their siblings.
            panel->addChild(button, b % 3 - 1);
            panel->addChild(Node::create());
            auto* listener = engine::EventListenerTouchOneByOne::create();
            // The button is captured as a plain pointer, so the listener must not be called after
            // its button is gone. The touch is converted to the button's own space, which lets one
            // fixed rectangle serve every position.
            listener->onTouchBegan = [button](engine::Touch* touch, engine::Event*) {
                const engine::Vec2 local = button->convertToNodeSpace(touch->getLocation());
                return engine::Rect(0.f, 0.f, 40.f, 40.f).containsPoint(local);
            };
            listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
            director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
        }
    }
    director->stepFrame(1.f / 60.f);
}

void BM_Tap(benchmark::State& state)
{
    buildScene(static_cast<int>(state.range(0)), 20);
    engine::EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        // Began and ended are sent as a pair for the same touch id, so no touch is left open for
        // the next iteration.
        dispatcher->handleTouchBegan(0, engine::Vec2(5.f, 5.f));
        dispatcher->handleTouchEnded(0, engine::Vec2(5.f, 5.f));
    }
    state.SetLabel(std::to_string(state.range(0) * 20) + " listeners");
    Director::destroyInstance();
}
BENCHMARK(BM_Tap)->Arg(1)->Arg(10)->Arg(50);

void BM_DragMove(benchmark::State& state)
{
    buildScene(static_cast<int>(state.range(0)), 20);
    engine::EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The touch begins once, outside the loop, so only the moves are timed.
    dispatcher->handleTouchBegan(0, engine::Vec2(5.f, 5.f));
    float x = 5.f;
    for (auto _ : state) {
        // x climbs by 1 from 5 to 601 and then returns to 5, which keeps the finger within the
        // 640-wide design.
        x = x > 600.f ? 5.f : x + 1.f;
        dispatcher->handleTouchMoved(0, engine::Vec2(x, 5.f));
    }
    // Closes the touch where it last was, while the dispatcher still exists; the director is
    // destroyed next.
    dispatcher->handleTouchEnded(0, engine::Vec2(x, 5.f));
    Director::destroyInstance();
}
BENCHMARK(BM_DragMove)->Arg(1)->Arg(10)->Arg(50);

} // namespace

BENCHMARK_MAIN();
