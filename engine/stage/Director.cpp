/*
 * Runs the main loop and keeps the scene stack. Each mainLoop call polls the view, measures the
 * elapsed time and hands it to stepFrame, which runs queued functions, updates the scheduler
 * unless paused, applies a pending scene switch, draws and clears the autorelease pool. The scene
 * calls only edit the stack and set a flag; the running scene changes later, inside stepFrame, so
 * a timer that replaces its scene can still finish its work. State is shared through Impl, where
 * the mutex guards the queue of functions and nothing else.
 */
#include "core/Director.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "action/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "core/EventDispatcher.h"
#include "core/Scheduler.h"
#include "platform/GLView.h"
#include "render/Renderer.h"
#include "scene/Scene.h"

namespace engine {

namespace {

Director* s_director = nullptr;

// A wall-clock frame longer than this (a stall, a debugger) counts as this long, so timers and
// actions do not leap.
constexpr float kMaxWallClockDelta = 0.25f;

} // namespace

struct Director::Impl {
    GLView* view = nullptr;
    Renderer* renderer = nullptr;
    Scheduler scheduler;
    ActionManager actionManager;
    EventDispatcher eventDispatcher;

    // The stack as the game has asked for it; the top becomes the running scene at the next frame.
    std::vector<Scene*> stack;
    // Holds a reference of its own besides the stack's, so a scene popped while it runs stays
    // alive until applySceneSwitch or purgeScenes lets it go.
    Scene* running = nullptr;
    bool switchPending = false;
    Node* overlay = nullptr;
    struct WarmUp {
        Node* node;
        // Seconds left before the node may be drawn. They run down while the director is paused
        // too, but not while animation is stopped.
        float wait;
    };
    std::deque<WarmUp> warmUps;

    double animationInterval = 1.0 / 60.0;
    bool animating = true;
    bool paused = false;
    bool endRequested = false;
    bool ended = false;

    unsigned totalFrames = 0;
    float deltaTime = 0.f;
    std::chrono::steady_clock::time_point lastFrame;
    bool restartClock = true;

    std::mutex queueMutex;
    std::vector<std::function<void()>> queue;
    std::vector<std::function<void()>> runningQueue;

    // A scene leaving the stack without ever running again: stop its timers and actions, which
    // would otherwise keep its nodes alive.
    void discard(Scene* scene)
    {
        // The running scene is left alone here because it has not had its onExit yet;
        // applySceneSwitch calls that first and then cleans it up, once it finds the scene gone
        // from the stack.
        if (scene != running) scene->cleanup();
        scene->release();
    }

    void applySceneSwitch()
    {
        switchPending = false;
        Scene* next = stack.empty() ? nullptr : stack.back();
        // A push undone by a pop before the switch ends here: the top is the running scene again,
        // so it neither exits nor enters.
        if (next == running) return;
        Scene* old = running;
        if (old) {
            old->onExit();
            // A scene still on the stack (under a pushed one) keeps its timers for when it returns.
            if (std::find(stack.begin(), stack.end(), old) == stack.end()) old->cleanup();
        }
        // Set before onEnter, so getRunningScene already returns the new scene while its nodes
        // enter.
        running = next;
        if (next) {
            next->retain();
            next->onEnter();
            // The switch is immediate, so the entrance is over at once.
            if (running == next) next->onEnterTransitionDidFinish();
        }
        // The old scene is let go only after the new one has entered, so whatever it still holds
        // outlives that entrance.
        if (old) old->release();
    }

    void runQueue()
    {
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            if (queue.empty()) return;
            // Swapping under the lock lets the functions run without it. One that calls
            // runOnMainThread therefore does not deadlock, and what it adds waits for the next
            // step instead of growing the list being walked.
            runningQueue.swap(queue);
        }
        for (auto& fn : runningQueue) {
            if (fn) fn();
        }
        runningQueue.clear();
    }

    // The first warm-up whose wait is over, taken out of the queue (the caller releases it).
    Node* takeWarmUp()
    {
        for (auto it = warmUps.begin(); it != warmUps.end(); ++it) {
            // An entry still waiting does not hold up those behind it: with waits of 0.5, 0 and 0,
            // the second entry is taken first.
            if (it->wait > 0.f) continue;
            Node* node = it->node;
            warmUps.erase(it);
            return node;
        }
        return nullptr;
    }

    void dropWarmUps()
    {
        for (WarmUp& warmUp : warmUps) warmUp.node->release();
        warmUps.clear();
    }

    void purgeScenes()
    {
        Scene* old = running;
        // Cleared before onExit, so getRunningScene returns null all through the teardown.
        running = nullptr;
        if (old) {
            old->onExit();
            old->cleanup();
        }
        std::vector<Scene*> scenes;
        // The stack is emptied before the cleanups, so code they call sees no scenes, and a push
        // from there cannot disturb the list being walked.
        scenes.swap(stack);
        for (Scene* scene : scenes) {
            if (scene != old) scene->cleanup();
            // This is the stack's reference. The running scene has a second one, released below,
            // so it survives this loop.
            scene->release();
        }
        if (old) old->release();
        switchPending = false;
    }
};

Director* Director::getInstance()
{
    if (!s_director) s_director = new Director();
    return s_director;
}

void Director::destroyInstance()
{
    if (!s_director) return;
    // Teardown runs while the instance is still reachable: nodes leaving the stage talk to it.
    s_director->_impl->purgeScenes();
    s_director->setOverlayNode(nullptr);
    s_director->_impl->dropWarmUps();
    s_director->_impl->actionManager.removeAllActions();
    s_director->_impl->scheduler.unscheduleAll();
    // Emptied while s_director is still set: an object whose destructor called getInstance after
    // that point would create a new director.
    AutoreleasePool::getInstance().clear();
    delete s_director;
    s_director = nullptr;
}

Director::Director() : _impl(new Impl())
{
    // Actions advance as one of the scheduler's updates, so pausing the director, which skips the
    // scheduler, halts them as well. The manager's address is also the key by which the destructor
    // unschedules it.
    ActionManager* actions = &_impl->actionManager;
    _impl->scheduler.scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                                    Scheduler::PRIORITY_SYSTEM, false);
}

Director::~Director()
{
    _impl->scheduler.unscheduleUpdate(&_impl->actionManager);
    // The renderer goes first, while the view whose context was made current to create it is still
    // held.
    delete _impl->renderer;
    safeRelease(_impl->view);
    delete _impl;
}

void Director::setGLView(GLView* view)
{
    if (view == _impl->view) return;
    safeAssign(_impl->view, view);
    // The renderer is created once, with the context of the first ready view current, and later
    // views reuse it. Without one, drawFrame returns early.
    if (view && view->isOpenGLReady() && !_impl->renderer) {
        view->makeCurrent();
        _impl->renderer = new Renderer();
    }
}

GLView* Director::getGLView() const
{
    return _impl->view;
}

Size Director::getWinSize() const
{
    return _impl->view ? _impl->view->getDesignResolutionSize() : Size();
}

Size Director::getWinSizeInPixels() const
{
    return _impl->view ? _impl->view->getViewportRect().size : Size();
}

Size Director::getVisibleSize() const
{
    return _impl->view ? _impl->view->getVisibleSize() : Size();
}

Vec2 Director::getVisibleOrigin() const
{
    return _impl->view ? _impl->view->getVisibleOrigin() : Vec2();
}

void Director::setAnimationInterval(double seconds)
{
    ENGINE_ASSERT(seconds > 0.0, "setAnimationInterval: interval must be positive");
    if (seconds > 0.0) _impl->animationInterval = seconds;
}

double Director::getAnimationInterval() const
{
    return _impl->animationInterval;
}

void Director::runWithScene(Scene* scene)
{
    ENGINE_ASSERT(scene != nullptr, "runWithScene: scene is null");
    ENGINE_ASSERT(_impl->stack.empty(), "runWithScene: a scene is already running; use replaceScene");
    if (!scene) return;
    if (!_impl->stack.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    ENGINE_ASSERT(scene != nullptr, "replaceScene: scene is null");
    if (!scene) return;
    if (_impl->stack.empty()) {
        pushScene(scene);
        return;
    }
    // Retained before the old top is given up, so replacing a scene with itself cannot free it.
    // That case then just drops the extra reference and skips the cleanup.
    scene->retain();
    Scene* old = _impl->stack.back();
    _impl->stack.back() = scene;
    if (old != scene)
        _impl->discard(old);
    else
        old->release();
    _impl->switchPending = true;
}

void Director::pushScene(Scene* scene)
{
    ENGINE_ASSERT(scene != nullptr, "pushScene: scene is null");
    if (!scene) return;
    scene->retain();
    _impl->stack.push_back(scene);
    _impl->switchPending = true;
}

void Director::popScene()
{
    ENGINE_ASSERT(!_impl->stack.empty(), "popScene: no scene to pop");
    if (_impl->stack.empty()) return;
    Scene* top = _impl->stack.back();
    _impl->stack.pop_back();
    // Popping the only scene ends the game, as on the device.
    if (_impl->stack.empty()) _impl->endRequested = true;
    _impl->discard(top);
    // If the stack is now empty, the switch sets the running scene to null, and the end request is
    // carried out right after it in the same step.
    _impl->switchPending = true;
}

void Director::popToRootScene()
{
    while (_impl->stack.size() > 1) {
        Scene* top = _impl->stack.back();
        _impl->stack.pop_back();
        _impl->discard(top);
        _impl->switchPending = true;
    }
}

Scene* Director::getRunningScene() const
{
    return _impl->running;
}

size_t Director::getSceneStackSize() const
{
    return _impl->stack.size();
}

void Director::stepFrame(float dt)
{
    Impl& d = *_impl;
    if (d.ended) return;
    d.runQueue();
    if (!d.animating) {
        // Stopped (in the background): the main loop is idle apart from work handed over from other
        // threads.
        AutoreleasePool::getInstance().clear();
        return;
    }
    // Only negative steps are corrected here. The upper cap belongs to mainLoop, so a direct call
    // with 2 seconds advances the timers by 2 seconds.
    d.deltaTime = std::max(0.f, dt);
    // Counted down before the scheduler runs, so a warm-up queued by a timer in this step keeps
    // its whole delay, while one with delay 0 can be drawn in this very frame.
    for (Impl::WarmUp& warmUp : d.warmUps) warmUp.wait -= d.deltaTime;
    if (!d.paused) d.scheduler.update(d.deltaTime);
    // Placed between update and drawing, so a scene requested by a timer is entered and drawn
    // within the same step.
    if (d.switchPending) d.applySceneSwitch();
    if (d.endRequested) {
        // Set before the teardown, so a stepFrame call from there on returns at once. Scenes,
        // overlay and warm-ups are let go before the view is ended.
        d.ended = true;
        d.purgeScenes();
        setOverlayNode(nullptr);
        d.dropWarmUps();
        if (d.view) d.view->end();
        AutoreleasePool::getInstance().clear();
        return;
    }
    drawFrame();
    AutoreleasePool::getInstance().clear();
    // Counts the steps that get this far, even if drawFrame had nothing to draw with. Stopped
    // steps and the final one are not counted.
    ++d.totalFrames;
}

void Director::drawFrame()
{
    Impl& d = *_impl;
    if (!d.running || !d.renderer || !d.view || !d.view->isOpenGLReady()) return;
    // At most one warm-up is drawn per frame, ahead of the real scene, so a queue of several
    // spreads its cost over as many frames.
    if (Node* warmUp = d.takeWarmUp()) {
        d.renderer->beginWarmUp(getWinSize(), d.view->getViewportRect());
        warmUp->visit(d.renderer, AffineTransform::identity(), 0);
        warmUp->release();
    }
    d.renderer->beginFrame(getWinSize(), d.view->getViewportRect());
    d.running->visit(d.renderer, AffineTransform::identity(), 0);
    if (d.overlay) d.overlay->visit(d.renderer, AffineTransform::identity(), 0);
    d.renderer->endFrame();
    d.view->swapBuffers();
}

void Director::setOverlayNode(Node* node)
{
    Impl& d = *_impl;
    if (node == d.overlay) return;
    if (node) {
        // Retained before the old overlay is released, in case that one held the only reference to
        // the new node.
        node->retain();
        node->onEnter();
    }
    if (d.overlay) {
        d.overlay->onExit();
        d.overlay->cleanup();
        d.overlay->release();
    }
    d.overlay = node;
}

Node* Director::getOverlayNode() const
{
    return _impl->overlay;
}

void Director::queueWarmUp(Node* node, float delay)
{
    if (!node) return;
    // This reference is dropped by drawFrame after the visit, or by dropWarmUps if the node's turn
    // never comes. The director does not call onEnter on the node; it only visits it.
    node->retain();
    _impl->warmUps.push_back(Impl::WarmUp{node, std::max(0.f, delay)});
}

size_t Director::getWarmUpCount() const
{
    return _impl->warmUps.size();
}

void Director::mainLoop()
{
    Impl& d = *_impl;
    if (d.view) {
        d.view->pollEvents();
        if (d.view->windowShouldClose()) end();
    }
    const auto now = std::chrono::steady_clock::now();
    float dt = 0.f;
    // The first step, and the first after a restart or resume, has length 0, so the time spent
    // halted does not reach timers and actions.
    if (d.restartClock) {
        d.restartClock = false;
    } else {
        dt = std::chrono::duration<float>(now - d.lastFrame).count();
        dt = std::min(std::max(0.f, dt), kMaxWallClockDelta);
    }
    d.lastFrame = now;
    stepFrame(dt);
    // Keep to the frame interval when the view does not wait for the display.
    const auto frameEnd = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(d.animationInterval));
    // The interval is measured from the start of the frame: at 1/60 s, about 16.7 ms, a frame with
    // 6 ms of work sleeps for about 10.7 ms, and one that overran does not sleep.
    if (std::chrono::steady_clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
}

void Director::stopAnimation()
{
    _impl->animating = false;
}

void Director::startAnimation()
{
    if (!_impl->animating) _impl->restartClock = true;
    _impl->animating = true;
}

bool Director::isAnimating() const
{
    return _impl->animating;
}

void Director::pause()
{
    // Milder than stopAnimation: only the scheduler is skipped, so a paused game still switches
    // scenes and draws, while a stopped one does neither.
    _impl->paused = true;
}

void Director::resume()
{
    // Only a real change restarts the clock. Otherwise a needless call in a running game would
    // turn its next step into 0.
    if (_impl->paused) _impl->restartClock = true;
    _impl->paused = false;
}

bool Director::isPaused() const
{
    return _impl->paused;
}

void Director::end()
{
    // Just a request: stepFrame carries it out after the update, so a scene that calls this is not
    // torn down in the middle of its own code.
    _impl->endRequested = true;
}

bool Director::isEnded() const
{
    return _impl->ended;
}

Scheduler* Director::getScheduler() const
{
    return &_impl->scheduler;
}

ActionManager* Director::getActionManager() const
{
    return &_impl->actionManager;
}

EventDispatcher* Director::getEventDispatcher() const
{
    return &_impl->eventDispatcher;
}

Renderer* Director::getRenderer() const
{
    return _impl->renderer;
}

void Director::runOnMainThread(std::function<void()> fn)
{
    if (!fn) return;
    // The lock lets other threads hand over work. Functions run in the order they were queued, at
    // the start of a later step.
    std::lock_guard<std::mutex> lock(_impl->queueMutex);
    _impl->queue.push_back(std::move(fn));
}

unsigned Director::getTotalFrames() const
{
    return _impl->totalFrames;
}

float Director::getDeltaTime() const
{
    return _impl->deltaTime;
}

} // namespace engine
