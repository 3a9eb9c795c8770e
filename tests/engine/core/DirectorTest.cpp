/*
 * Drives a Director by hand over a NullGLView, so scene switches, timers, actions and clean-up run
 * without drawing or a real clock. A request such as pushScene only takes effect inside the next
 * stepFrame, so the tests ask, step, then look. Scenes write their life-cycle calls into one log,
 * whose order is compared as a whole. The director is a singleton, so each test starts with a new
 * one and destroys it at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "action/ActionManager.h"
#include "action/IntervalActions.h"
#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "platform/NullGLView.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

// Writes its life-cycle calls into a shared log.
class RecordingScene : public Scene {
public:
    // Name and log are set before any life-cycle call can come, as those calls write through the
    // log pointer unchecked. The result is autoreleased, so the caller must retain it to keep it.
    static RecordingScene* create(const std::string& name, std::vector<std::string>* log)
    {
        auto* scene = new RecordingScene();
        scene->init();
        scene->_label = name;
        scene->_log = log;
        scene->autorelease();
        return scene;
    }
    void onEnter() override
    {
        // The base call comes first, so an entry is logged once the scene's own work for that step
        // is done.
        Scene::onEnter();
        _log->push_back(_label + ".enter");
    }
    void onEnterTransitionDidFinish() override
    {
        Scene::onEnterTransitionDidFinish();
        _log->push_back(_label + ".entered");
    }
    void onExit() override
    {
        Scene::onExit();
        _log->push_back(_label + ".exit");
    }
    void cleanup() override
    {
        Scene::cleanup();
        _log->push_back(_label + ".cleanup");
    }

private:
    std::string _label;
    std::vector<std::string>* _log = nullptr;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops a director left over from elsewhere, so no scene, timer or frame count carries
        // over into this test.
        Director::destroyInstance();
        director = Director::getInstance();
        director->setGLView(NullGLView::create(640, 960));
        director->getGLView()->setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
    }
    void TearDown() override { Director::destroyInstance(); }

    // Scenes retained by the test so that they can be inspected after the director lets go.
    RecordingScene* scene(const std::string& name)
    {
        RecordingScene* s = RecordingScene::create(name, &log);
        s->retain();
        owned.push_back(s);
        return s;
    }
    // Runs after TearDown, so the director has already let go and these are the test's own
    // references. The scenes go before the log they point to, as members are destroyed after this
    // body.
    ~DirectorTest() override
    {
        for (Scene* s : owned) s->release();
    }

    Director* director = nullptr;
    std::vector<std::string> log;
    std::vector<Scene*> owned;
};

TEST_F(DirectorTest, SceneSwitchesHappenAtTheNextFrameInLifeCycleOrder)
{
    RecordingScene* a = scene("A");
    RecordingScene* b = scene("B");
    RecordingScene* c = scene("C");
    struct Step {
        std::function<void()> request;
        Scene* runningBeforeFrame;
        Scene* runningAfterFrame;
        std::vector<std::string> calls;
    };
    // The steps build on each other, so their order matters. A replaced or popped scene gets exit
    // and cleanup, but a pushed-over one only exit, because it stays on the stack and enters again
    // when the scene above it goes.
    const std::vector<Step> steps = {
        {[&] { director->runWithScene(a); }, nullptr, a, {"A.enter", "A.entered"}},
        {[&] { director->replaceScene(b); }, a, b, {"A.exit", "A.cleanup", "B.enter", "B.entered"}},
        {[&] { director->pushScene(c); }, b, c, {"B.exit", "C.enter", "C.entered"}},
        {[&] { director->popScene(); }, c, b, {"C.exit", "C.cleanup", "B.enter", "B.entered"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        log.clear();
        steps[i].request();
        EXPECT_EQ(director->getRunningScene(), steps[i].runningBeforeFrame);
        // The request alone must call nothing on any scene; the switch waits for stepFrame.
        EXPECT_TRUE(log.empty());
        director->stepFrame(1.f / 60);
        EXPECT_EQ(director->getRunningScene(), steps[i].runningAfterFrame);
        EXPECT_EQ(log, steps[i].calls);
    }
    // B replaced A, and C was pushed and popped again, so B alone is left.
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

TEST_F(DirectorTest, PopToRootCleansUpTheScenesInBetween)
{
    RecordingScene* a = scene("A");
    director->runWithScene(a);
    // A step after each request, so that each scene has really entered before the next one covers
    // it.
    director->stepFrame(0.f);
    director->pushScene(scene("B"));
    director->stepFrame(0.f);
    director->pushScene(scene("C"));
    director->stepFrame(0.f);
    log.clear();
    director->popToRootScene();
    director->stepFrame(0.f);
    // B had its exit when C covered it, so it now gets only cleanup. C is still running and gets
    // both, and then A enters again.
    EXPECT_EQ(log, (std::vector<std::string>{"B.cleanup", "C.exit", "C.cleanup", "A.enter", "A.entered"}));
    EXPECT_EQ(director->getRunningScene(), a);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheGame)
{
    director->runWithScene(scene("A"));
    director->stepFrame(0.f);
    director->popScene();
    director->stepFrame(0.f);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    // The end of the game reaches the view as well as the director.
    EXPECT_TRUE(static_cast<NullGLView*>(director->getGLView())->isEnded());
}

TEST_F(DirectorTest, MainThreadQueueRunsAtTheStartOfTheNextFrameBeforeTimers)
{
    director->runWithScene(scene("A"));
    director->stepFrame(0.f);
    std::vector<std::string> order;
    int anchor = 0;
    // The address of anchor serves only as the timer's target, and interval 0 makes it fire on
    // each frame.
    director->getScheduler()->schedule([&](float) { order.push_back("timer"); }, &anchor, 0.f, false, "t");
    std::thread poster([&] { director->runOnMainThread([&] { order.push_back("queued"); }); });
    // Joined before the step, so the function is surely queued by then and the order does not
    // depend on thread timing.
    poster.join();
    EXPECT_TRUE(order.empty());
    director->stepFrame(1.f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "timer"}));
    director->stepFrame(1.f / 60);
    // The queued function ran once and is gone, while the timer goes on.
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "timer", "timer"}));
}

TEST_F(DirectorTest, StoppedAnimationRunsOnlyTheMainThreadQueue)
{
    director->runWithScene(scene("A"));
    director->stepFrame(0.f);
    int ticks = 0, queued = 0;
    int anchor = 0;
    director->getScheduler()->schedule([&](float) { ++ticks; }, &anchor, 0.f, false, "t");
    director->stopAnimation();
    // Taken after stopping, so the later comparison shows that steps without animation do not
    // count as frames.
    const unsigned frames = director->getTotalFrames();
    director->runOnMainThread([&] { ++queued; });
    director->stepFrame(1.f / 60);
    director->stepFrame(1.f / 60);
    EXPECT_EQ(ticks, 0);
    // The first of the two steps empties the queue, so the second has nothing left to run.
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(director->getTotalFrames(), frames);
    director->startAnimation();
    director->stepFrame(1.f / 60);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, PauseFreezesTimersAndActionsButFramesGoOn)
{
    Scene* a = scene("A");
    director->runWithScene(a);
    director->stepFrame(0.f);
    Node* node = Node::create();
    a->addChild(node);
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    // This step only starts the action: none of its half second counts as movement, so the node is
    // still at 0.
    director->stepFrame(0.5f);
    director->pause();
    const unsigned frames = director->getTotalFrames();
    for (int i = 0; i < 5; ++i) director->stepFrame(0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.f);
    EXPECT_EQ(director->getTotalFrames(), frames + 5);
    director->resume();
    director->stepFrame(0.5f);
    // The five paused steps would have added another half second. Only this step counts, so the
    // node is halfway through its one second: 0.5 of 60 is 30.
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.5f);
}

// Counts its own destruction.
class Mortal : public Node {
public:
    static Mortal* create(int* deaths)
    {
        auto* node = new Mortal();
        node->_deaths = deaths;
        node->autorelease();
        return node;
    }
    // The counter must outlive the node; create sets the pointer before anyone else sees the
    // object.
    ~Mortal() override { ++*_deaths; }

private:
    int* _deaths = nullptr;
};

TEST_F(DirectorTest, AnObjectNobodyRetainsIsFreedAtTheEndOfTheFrame)
{
    director->runWithScene(scene("A"));
    director->stepFrame(0.f);
    int deaths = 0;
    Mortal::create(&deaths);                                        // dropped
    director->getRunningScene()->addChild(Mortal::create(&deaths)); // attached
    Mortal* kept = Mortal::create(&deaths);
    // The pool and the test each hold it, so the end of the frame takes its count from 2 to 1.
    kept->retain();
    EXPECT_EQ(deaths, 0);
    director->stepFrame(1.f / 60);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
    // The scene held the last reference to the attached node, so removing it frees the node at
    // once.
    director->getRunningScene()->removeAllChildren();
    EXPECT_EQ(deaths, 3);
}

TEST_F(DirectorTest, DestroyInstanceLetsGoOfScenesTimersAndActions)
{
    Scene* a = scene("A");
    director->runWithScene(a);
    director->stepFrame(0.f);
    Node* node = Node::create();
    node->retain();
    a->addChild(node);
    // Ten seconds long, so the action is still running, and may hold its target, when the director
    // is destroyed.
    node->runAction(MoveBy::create(10.f, Vec2(1.f, 0.f)));
    node->schedule([](float) {}, 0.1f, "tick");
    const unsigned sceneRefsBefore = 1; // the test's own
    Director::destroyInstance();
    EXPECT_EQ(a->getReferenceCount(), sceneRefsBefore);
    EXPECT_EQ(node->getReferenceCount(), 2u); // the test and the scene that still holds it
    EXPECT_FALSE(a->isRunning());

    // The old pointer is dead after destroyInstance, so the fixture's member must be set again
    // before use.
    director = Director::getInstance();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    // The new director has its own managers, which must know nothing of the node's former action
    // and timer.
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(node), 0u);
    EXPECT_FALSE(director->getScheduler()->isScheduled("tick", node));
    a->removeAllChildren();
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->release();
}

TEST_F(DirectorTest, SizesComeFromTheViewsDesignResolution)
{
    director->getGLView()->setFrameSize(1080, 1920);
    director->getGLView()->setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
    EXPECT_EQ(director->getWinSize(), Size(640, 960));
    EXPECT_EQ(director->getVisibleSize(), Size(640, 960));
    // ShowAll takes the smaller of the two scales: 1080 / 640 is 1.6875 and 1920 / 960 is 2. At
    // 1.6875 the 640 x 960 design covers 1080 x 1620 pixels of the frame.
    EXPECT_EQ(director->getWinSizeInPixels(), Size(1080, 1620));
    EXPECT_EQ(director->getRenderer(), nullptr); // a null view never gets a renderer
}

} // namespace
