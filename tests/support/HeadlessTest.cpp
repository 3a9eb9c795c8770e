/*
 * Builds a fresh engine around each test, then drives it by hand: frames steps the director by a
 * fixed time, and input goes straight to the event dispatcher. The gestures are made of those two
 * parts, single events with frames between them, so a test decides which frame follows which
 * event. SetUp destroys the director and the settings store as TearDown does, so it does not rely
 * on an earlier test having cleaned up.
 */
#include "support/HeadlessTest.h"

#include <cmath>

#include "base/AutoreleasePool.h"
#include "core/Device.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/FileUtils.h"
#include "core/SettingsStore.h"
#include "platform/NullGLView.h"
#include "scene/Node.h"
#include "scene/NodeSearch.h"
#include "scene/Scene.h"

namespace testsupport {

std::string HeadlessTest::demoAssetsDir()
{
#ifdef DEMO_ASSETS_DIR
    return DEMO_ASSETS_DIR;
#else
    return "assets";
#endif
}

std::string HeadlessTest::fixturesDir()
{
#ifdef TEST_FIXTURES_DIR
    return TEST_FIXTURES_DIR;
#else
    return "fixtures";
#endif
}

void HeadlessTest::SetUp()
{
    const Options opts = options();
    // The director goes before the pool is drained, so anything it autoreleases on its way out is
    // freed too.
    engine::Director::destroyInstance();
    engine::SettingsStore::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    engine::Device::setAccelerometerEnabled(false);

    _writable = _temp.file("writable/");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(_writable);
    files->getWritablePath(); // creates it
    files->setSearchPaths(opts.searchPaths);

    engine::Director* d = engine::Director::getInstance();
    engine::NullGLView* view = engine::NullGLView::create(opts.frameSize.width, opts.frameSize.height);
    view->setDesignResolutionSize(opts.designSize.width, opts.designSize.height, opts.policy);
    d->setGLView(view);
    if (opts.runScene) {
        d->runWithScene(engine::Scene::create());
        // This frame counts: elapsed() is already 1/60 s when the test body starts.
        frames(1);
    }
}

void HeadlessTest::TearDown()
{
    // The temporary directory is a member, so it outlives this method and is still there while the
    // singletons are destroyed.
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    engine::SettingsStore::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::Device::setAccelerometerEnabled(false);
}

engine::Director* HeadlessTest::director() const
{
    return engine::Director::getInstance();
}

engine::EventDispatcher* HeadlessTest::dispatcher() const
{
    return director()->getEventDispatcher();
}

engine::Scene* HeadlessTest::scene() const
{
    return director()->getRunningScene();
}

void HeadlessTest::frames(int count)
{
    for (int i = 0; i < count; ++i) {
        director()->stepFrame(kFrameTime);
        _elapsed += kFrameTime;
    }
}

// Steps whole frames only: 0.02 s is 1.2 frames and steps one, and less than half a frame steps
// none.
void HeadlessTest::advance(float seconds)
{
    // Rounded so that advance(0.5f) is exactly 30 frames.
    frames(static_cast<int>(std::lround(seconds / kFrameTime)));
}

void HeadlessTest::down(const engine::Vec2& point, int finger)
{
    dispatcher()->handleTouchBegan(finger, point);
}

void HeadlessTest::move(const engine::Vec2& point, int finger)
{
    dispatcher()->handleTouchMoved(finger, point);
}

void HeadlessTest::up(const engine::Vec2& point, int finger)
{
    dispatcher()->handleTouchEnded(finger, point);
}

void HeadlessTest::cancel(int finger)
{
    dispatcher()->handleTouchCancelled(finger, engine::Vec2());
}

void HeadlessTest::tap(const engine::Vec2& point)
{
    down(point);
    frames(1);
    up(point);
    frames(1);
}

void HeadlessTest::drag(const engine::Vec2& from, const engine::Vec2& to, float seconds, int steps)
{
    // Keeps the divisions below away from zero.
    if (steps < 1) steps = 1;
    down(from);
    const float stepTime = seconds / static_cast<float>(steps);
    for (int i = 1; i <= steps; ++i) {
        // With the defaults a step is 0.03 s, or 1.8 frames, which advance rounds to 2, so the ten
        // moves span 20 frames.
        advance(stepTime);
        // The last step has a factor of 1, so the finger reaches `to` before it lifts.
        move(from.lerp(to, static_cast<float>(i) / static_cast<float>(steps)));
    }
    up(to);
    frames(1);
}

engine::Vec2 HeadlessTest::worldCenter(const engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}

engine::Vec2 HeadlessTest::tapNode(const engine::Node* node)
{
    // Taken before the tap, because what the tap sets off may move or remove the node.
    const engine::Vec2 point = worldCenter(node);
    tap(point);
    return point;
}

void HeadlessTest::pressKey(engine::EventKeyboard::KeyCode code)
{
    dispatcher()->dispatchKey(code, true);
    frames(1);
    dispatcher()->dispatchKey(code, false);
    frames(1);
}

void HeadlessTest::accelerate(double x, double y, double z)
{
    engine::Acceleration sample;
    sample.x = x;
    sample.y = y;
    sample.z = z;
    // Time stepped so far, not the wall clock, so the spacing of samples does not depend on the
    // machine's speed.
    sample.timestamp = static_cast<double>(_elapsed);
    dispatcher()->dispatchAcceleration(sample);
}

void HeadlessTest::shake()
{
    // Between samples y changes by 1.5, 3 and 1.5, while z stays at -1.
    const double swing[] = {0.0, 1.5, -1.5, 0.0};
    for (double y : swing) {
        accelerate(0.0, y, -1.0);
        frames(1);
    }
}

engine::Node* findByName(engine::Node* root, const std::string& name)
{
    return engine::findFrontMostNodeByName(root, name);
}

} // namespace testsupport
