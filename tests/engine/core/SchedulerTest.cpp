/*
 * Drives a Scheduler by hand in fixed time steps and checks on which frames, and in which order,
 * its callbacks ran. A table covers timer arithmetic; single tests cover rescheduling, pausing,
 * priorities, time scale, bulk removal and changes made from inside a running callback. Callbacks
 * capture the clock by reference and read its frame counter. Addresses of local variables serve as
 * targets, so a timer is found again by its key together with that address. The last two tests go
 * through nodes and the Director singleton, which their fixture rebuilds for each test.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/Director.h"
#include "core/Scheduler.h"
#include "platform/NullGLView.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

// 1/60 has no exact float value, so summed frames only approximate the intervals used below. The
// whole-frame cases check that this rounding does not push a call to the next frame.
constexpr float kFrame = 1.f / 60.f;

// Steps a scheduler and remembers on which frames (1-based) a callback ran.
struct Clock {
    Scheduler scheduler;
    int frame = 0;
    void run(int frames, float dt = kFrame)
    {
        for (int i = 0; i < frames; ++i) {
            // Counted before the update, so a callback that reads the counter sees the number of
            // the update it runs in: the first is 1, not 0.
            ++frame;
            scheduler.update(dt);
        }
    }
};

struct TimerCase {
    const char* name;
    float interval;
    // Calls made after the first one: 0 gives a single call, 2 gives three.
    unsigned repeat;
    // A nonzero delay takes the place of the first interval rather than adding to it: delay 1 s
    // with interval 0.25 s gives frames 60 and 75, not 75 and 90. With delay 0 the first call
    // waits one interval.
    float delay;
    float dt;
    int frames;
    // A frame number is repeated when one update makes several calls, as in {1, 1, 2, 2} for 0.1 s
    // steps over a 0.05 s interval.
    std::vector<int> expectedFrames;
};

// Names the case in test output (gtest would otherwise dump the struct's bytes).
void PrintTo(const TimerCase& c, std::ostream* out)
{
    *out << c.name;
}

class SchedulerTimerTable : public ::testing::TestWithParam<TimerCase> {};

TEST_P(SchedulerTimerTable, FiresOnTheExpectedFrames)
{
    const TimerCase& c = GetParam();
    Clock clock;
    std::vector<int> fired;
    int target = 0;
    clock.scheduler.schedule([&](float) { fired.push_back(clock.frame); }, &target, c.interval, c.repeat,
                             c.delay, false, "timer");
    clock.run(c.frames, c.dt);
    EXPECT_EQ(fired, c.expectedFrames);
}

const unsigned kForever = Scheduler::REPEAT_FOREVER;

// The lambda at the end turns each case name into part of the test name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Timers, SchedulerTimerTable,
    ::testing::Values(
        TimerCase{"EveryFrame", 0.f, kForever, 0.f, kFrame, 4, {1, 2, 3, 4}},
        TimerCase{"HalfSecondNoDrift", 0.5f, kForever, 0.f, kFrame, 95, {30, 60, 90}},
        // Whole-frame intervals: the summed float frame times land on each multiple, not a frame late.
        TimerCase{"OddIntervalNoDrift", 0.3f, kForever, 0.f, kFrame, 72, {18, 36, 54, 72}},
        // 0.04 s is 2.4 frames: calls keep the remainder and come 3, 2, 3, 2 frames apart; an interval
        // that restarted from zero at each call would fire every third frame.
        TimerCase{"FractionalIntervalKeepsTheRemainder", 0.04f, kForever, 0.f, kFrame, 11, {3, 5, 8, 10}},
        TimerCase{"RepeatTwiceMeansThreeCalls", 0.1f, 2, 0.f, kFrame, 40, {6, 12, 18}},
        TimerCase{"DelayThenInterval", 0.25f, 1, 1.f, kFrame, 120, {60, 75}},
        TimerCase{"OnceAfterDelay", 0.f, 0, 0.5f, kFrame, 60, {30}},
        TimerCase{"OnceWithoutDelayIsNextUpdate", 0.f, 0, 0.f, kFrame, 5, {1}},
        TimerCase{"SingleRunAfterInterval", 0.2f, 0, 0.f, kFrame, 60, {12}},
        TimerCase{"DelayThenEveryFrame", 0.f, 2, 0.05f, kFrame, 8, {3, 4, 5}},
        TimerCase{"LongFrameCatchesUp", 0.05f, kForever, 0.f, 0.1f, 2, {1, 1, 2, 2}}),
    [](const ::testing::TestParamInfo<TimerCase>& param) { return std::string(param.param.name); });

TEST(Scheduler, SingleShotIsNoLongerScheduledAfterItsCall)
{
    Clock clock;
    int target = 0;
    // Interval 0 and repeat 0 leave only the delay to count: 0.1 s is 6 frames, so the call comes
    // in the last update of the run below, and the key must be gone as soon as that update
    // returns.
    clock.scheduler.schedule([](float) {}, &target, 0.f, 0, 0.1f, false, "once");
    EXPECT_TRUE(clock.scheduler.isScheduled("once", &target));
    clock.run(6);
    EXPECT_FALSE(clock.scheduler.isScheduled("once", &target));
}

TEST(Scheduler, SchedulingAKeyAgainRestartsItWithTheNewTiming)
{
    Clock clock;
    int target = 0;
    std::vector<std::string> calls;
    // Due at frame 60. The replacement comes at frame 10 and the test runs on to frame 70, so an
    // old timer that survived would show up in the list.
    clock.scheduler.schedule([&](float) { calls.push_back("old@" + std::to_string(clock.frame)); }, &target,
                             1.f, false, "k");
    clock.run(10);
    // Time counts from zero at the replacement: 0.1 s is 6 frames, so the calls come at 10 + 6 =
    // 16 and 22, and repeat 1 ends it there.
    clock.scheduler.schedule([&](float) { calls.push_back("new@" + std::to_string(clock.frame)); }, &target,
                             0.1f, 1, 0.f, false, "k");
    clock.run(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"new@16", "new@22"}));
}

TEST(Scheduler, ASingleRunRescheduledFromItsOwnCallRunsOnceMoreAfterTheNewInterval)
{
    Clock clock;
    int target = 0;
    std::vector<int> fired;
    // Kept in a named std::function so the body can schedule itself again. It captures its own
    // variable by reference, which therefore has to outlive the calls.
    std::function<void(float)> call = [&](float) {
        fired.push_back(clock.frame);
        // The timer is making its last call while the same key is scheduled anew. The end of the
        // old run must not remove the new one: 0.5 s is 30 frames, so the second call lands at 6 +
        // 30 = 36.
        if (fired.size() == 1) clock.scheduler.schedule(call, &target, 0.5f, 0, 0.f, false, "SCHEDULE_CLEAR");
    };
    clock.scheduler.schedule(call, &target, 0.1f, 0, 0.f, false, "SCHEDULE_CLEAR");
    clock.run(100);
    EXPECT_EQ(fired, (std::vector<int>{6, 36}));
    EXPECT_FALSE(clock.scheduler.isScheduled("SCHEDULE_CLEAR", &target));
}

TEST(Scheduler, PausedTargetsNeitherFireNorAccumulate)
{
    Clock clock;
    int running = 0, startsPaused = 0;
    std::vector<std::string> fired;
    clock.scheduler.schedule([&](float) { fired.push_back("a@" + std::to_string(clock.frame)); }, &running,
                             0.1f, false, "a");
    clock.scheduler.schedule([&](float) { fired.push_back("b@" + std::to_string(clock.frame)); },
                             &startsPaused, 0.1f, true, "b");
    EXPECT_TRUE(clock.scheduler.isTargetPaused(&startsPaused));
    // "a" collects 3 of its 6 frames here, then is paused for frames 4 to 23. It needs 3 more
    // after resuming, so it fires at 26. "b" has collected nothing by then, needs all 6, and fires
    // at 29.
    clock.run(3);
    clock.scheduler.pauseTarget(&running);
    clock.run(20);
    clock.scheduler.resumeTarget(&running);
    clock.scheduler.resumeTarget(&startsPaused);
    clock.run(6);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@26", "b@29"}));
}

TEST(Scheduler, UpdateCallbacksRunByPriorityBeforeTimers)
{
    Clock clock;
    int a = 0, b = 0, c = 0, d = 0, timerTarget = 0;
    std::vector<std::string> order;
    // Scheduled first, yet expected last: registration order does not put a timer ahead of update
    // callbacks. Among those, lower priority numbers run first and equal ones keep the order in
    // which they were added.
    clock.scheduler.schedule([&](float) { order.push_back("timer"); }, &timerTarget, 0.f, false, "t");
    clock.scheduler.scheduleUpdate([&](float) { order.push_back("p5"); }, &a, 5, false);
    clock.scheduler.scheduleUpdate([&](float) { order.push_back("p-1"); }, &b, -1, false);
    clock.scheduler.scheduleUpdate([&](float) { order.push_back("p0-first"); }, &c, 0, false);
    clock.scheduler.scheduleUpdate([&](float) { order.push_back("p0-second"); }, &d, 0, false);
    clock.run(1);
    EXPECT_EQ(order, (std::vector<std::string>{"p-1", "p0-first", "p0-second", "p5", "timer"}));
}

TEST(Scheduler, RemovalsAndAdditionsDuringAnUpdateAreSafe)
{
    Clock clock;
    Scheduler& s = clock.scheduler;
    int self = 0, victim = 0, doomedTarget = 0, spawner = 0;
    std::vector<std::string> calls;
    s.schedule(
        [&](float) {
            calls.push_back("self");
            // Removes the timer whose callback is running, so the scheduler has to keep its walk
            // over the timers valid after this returns.
            s.unschedule("self", &self);
        },
        &self, 0.f, false, "self");
    // Scheduled before "victim" and "d", so it runs while both are still waiting for their turn in
    // the same update.
    s.schedule(
        [&](float) {
            calls.push_back("killer");
            s.unschedule("victim", &victim);
            // Drops the timer and the update callback of this target together. The update callback
            // has already run in this frame, since those precede timers, so "doomed-update" shows
            // up once in the first frame and not in the second.
            s.unscheduleAllForTarget(&doomedTarget);
        },
        &spawner, 0.f, false, "killer");
    s.schedule([&](float) { calls.push_back("victim"); }, &victim, 0.f, false, "victim");
    s.schedule([&](float) { calls.push_back("doomed-timer"); }, &doomedTarget, 0.f, false, "d");
    s.scheduleUpdate([&](float) { calls.push_back("doomed-update"); }, &doomedTarget, 10, false);
    s.schedule(
        [&](float) {
            calls.push_back("spawner");
            // Adds a timer to the very target whose timers are being run. It must wait for the
            // next update even though its interval and delay are 0.
            s.schedule([&](float) { calls.push_back("spawned"); }, &spawner, 0.f, 0, 0.f, false, "spawned");
            s.unschedule("spawner", &spawner);
        },
        &spawner, 0.f, false, "spawner");

    clock.run(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"doomed-update", "self", "killer", "spawner"}));
    calls.clear();
    clock.run(1);
    // The killer still repeats, and its removals now find nothing, which must do no harm.
    // "spawned" had a single run, and "self" and "spawner" removed themselves.
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "spawned"}));
    EXPECT_FALSE(s.isScheduled("victim", &victim));
    EXPECT_FALSE(s.isScheduled("d", &doomedTarget));
}

TEST(Scheduler, TimeScaleStretchesEveryTimer)
{
    Clock clock;
    int target = 0;
    std::vector<int> fired;
    // Each 1/60 s step now counts as 1/120 s, so an interval of 0.5 s takes 60 frames instead of
    // 30.
    clock.scheduler.setTimeScale(0.5f);
    clock.scheduler.schedule([&](float) { fired.push_back(clock.frame); }, &target, 0.5f, false, "k");
    clock.run(120);
    EXPECT_EQ(fired, (std::vector<int>{60, 120}));
}

TEST(Scheduler, UnscheduleAllKeepsTheEngineOwnUpdate)
{
    Clock clock;
    int system = 0, game = 0;
    int systemCalls = 0, gameCalls = 0;
    clock.scheduler.scheduleUpdate([&](float) { ++systemCalls; }, &system, Scheduler::PRIORITY_SYSTEM, false);
    clock.scheduler.scheduleUpdate([&](float) { ++gameCalls; }, &game, 0, false);
    // Shares its target with the system update but must still be removed: what survives
    // unscheduleAll() is the update callback at PRIORITY_SYSTEM, not everything on that target.
    clock.scheduler.schedule([&](float) { ++gameCalls; }, &system, 0.f, false, "timer-on-system-target");
    clock.scheduler.unscheduleAll();
    clock.run(2);
    EXPECT_EQ(systemCalls, 2);
    EXPECT_EQ(gameCalls, 0);
}

// Nodes schedule through the director's scheduler and follow the stage.
class NodeTimers : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::destroyInstance();
        Director::getInstance()->setGLView(NullGLView::create(640, 960));
        Director::getInstance()->runWithScene(Scene::create());
        // A zero-length step runs one frame without giving timers any time, so the tests start
        // with the scene on stage and can add nodes to it straight away.
        Director::getInstance()->stepFrame(0.f);
    }
    void TearDown() override { Director::destroyInstance(); }
};

TEST_F(NodeTimers, ANodeOffStageWaitsUntilItEntersAndStopsForGoodOnCleanup)
{
    Director* director = Director::getInstance();
    Node* node = Node::create();
    // The node spends frames without a parent, so the test holds its own reference, given back by
    // the release() at the end.
    node->retain();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "tick");
    director->stepFrame(kFrame);
    EXPECT_EQ(calls, 0);
    director->getRunningScene()->addChild(node);
    director->stepFrame(kFrame);
    EXPECT_EQ(calls, 1);
    // Passing false takes the node off stage but keeps its timers, which only pause. The plain
    // removeFromParent() further down cleans up too, and that removes them.
    node->removeFromParentAndCleanup(false);
    director->stepFrame(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(node->isScheduled("tick"));
    director->getRunningScene()->addChild(node);
    director->stepFrame(kFrame);
    EXPECT_EQ(calls, 2);
    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("tick"));
    node->release();
}

TEST_F(NodeTimers, ANodeFreedWithoutCleanupLeavesNoTimerBehind)
{
    Director* director = Director::getInstance();
    Node* node = Node::create();
    director->getRunningScene()->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "tick");
    node->scheduleUpdate();
    // Serves only as a lookup key once the node is freed; it is never dereferenced after that.
    const void* address = node;
    node->removeFromParentAndCleanup(false); // freed at the end of the next frame
    director->stepFrame(kFrame);
    EXPECT_FALSE(director->getScheduler()->isScheduled("tick", address));
    // A timer left behind in a paused state would stay silent and go unnoticed. Resuming the old
    // address would wake it, and the next step would then call into a freed node.
    director->getScheduler()->resumeTarget(const_cast<void*>(address));
    director->stepFrame(kFrame);
    EXPECT_EQ(calls, 0);
}

} // namespace
