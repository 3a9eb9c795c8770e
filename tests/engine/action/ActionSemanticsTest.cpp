/*
 * Pins down when actions start, step, finish and release their node, as seen from a node in a
 * headless scene. Tests queue actions with runAction, step the director by hand, then read the
 * node's state or a log filled by callback actions. The frame after runAction only starts an
 * action's clock at zero, which is why many tests call frames(1) before advanceClock. With the
 * fixture's 0.05 s step, a 0.1 s action therefore needs three frames to finish.
 */
#include <string>
#include <vector>

#include "action/ActionManager.h"
#include "action/EaseActions.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "core/Scheduler.h"
#include "engine/action/ActionTestFixture.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// The log is captured by reference and must outlive every run of the action, while the text is
// copied because the parameter is gone by the time the call happens.
CallFunc* note(Log& log, const std::string& what)
{
    return CallFunc::create([&log, what] { log.push_back(what); });
}

TEST_F(ActionTest, ASequenceOfInstantActionsRunsWhollyInOneFrame)
{
    Log log;
    node->setVisible(false);
    node->runAction(
        Sequence::create(note(log, "a"), Show::create(), Place::create(Vec2(7.f, 8.f)), note(log, "b")));
    frames(1);
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7.f, 8.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The delay takes up the first frame even at length zero, so the call lands on the second. The
// three further frames show that it isn't repeated.
TEST_F(ActionTest, AZeroDelayPutsTheCallOnTheNextFrame)
{
    Log log;
    node->runAction(Sequence::create(DelayTime::create(0.f), note(log, "call")));
    frames(1);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, (Log{"call"}));
    frames(3);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ActionTest, AZeroDelayStartedFromATimerStillWaitsAFrame)
{
    Log log;
    int frame = 0;
    // Scheduled before the one-shot timer so that the counter already reads 1 when that timer
    // fires in the same frame. The address of frame serves as the timer's target key.
    director->getScheduler()->schedule([&](float) { ++frame; }, &frame, 0.f, false, "count");
    node->scheduleOnce(
        [&](float) {
            log.push_back("started@" + std::to_string(frame));
            node->runAction(Sequence::create(DelayTime::create(0.f), CallFunc::create([&] {
                                                 log.push_back("called@" + std::to_string(frame));
                                             })));
        },
        0.f, "start");
    frames(4);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "started@1");
    EXPECT_NE(log[1], "called@1");
}

TEST_F(ActionTest, ActionsAddedDuringTheActionPassWaitForTheNextPass)
{
    Node* other = Node::create();
    scene->addChild(other);
    Log log;
    node->runAction(CallFunc::create([&] {
        log.push_back("first");
        other->runAction(note(log, "added-to-later-node"));
        node->runAction(note(log, "added-to-same-node"));
    }));
    frames(1);
    EXPECT_EQ(log, (Log{"first"}));
    frames(1);
    // On the second pass the same node's note comes first although it was requested last, so the
    // order isn't that of the runAction calls.
    EXPECT_EQ(log, (Log{"first", "added-to-same-node", "added-to-later-node"}));
}

TEST_F(ActionTest, StoppingActionsFromACallIsSafe)
{
    Node* later = Node::create();
    scene->addChild(later);
    later->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f)));
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         node->stopAllActions();
                                         later->stopAllActions();
                                     }),
                                     MoveBy::create(1.f, Vec2(0.f, 100.f))));
    // Everything is stopped in the first frame, while a move's clock still reads zero, so neither
    // node may leave the origin in the nine frames after it.
    frames(10);
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_EQ(later->getPosition(), Vec2());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(later->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfTakesTheNodeOffAtTheEndOfTheSequence)
{
    Log log;
    node->runAction(
        Sequence::create(MoveBy::create(0.1f, Vec2(1.f, 0.f)), RemoveSelf::create(), note(log, "after")));
    // Two frames bring the 0.1 s move to 0.05 s, so the node must still be attached. The third
    // completes the move and runs the removal in the same frame.
    frames(2);
    EXPECT_EQ(node->getParent(), scene);
    frames(1);
    // The check asks the scene, because the node may be freed once its parent has let go of it.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, TaggedActionsAreFoundAndStoppedByTag)
{
    Action* slow = node->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f)));
    slow->setTag(100003);
    Action* spin = node->runAction(RotateBy::create(1.f, 90.f));
    spin->setTag(7);
    EXPECT_EQ(node->getActionByTag(100003), slow);
    EXPECT_EQ(node->getActionByTag(7), spin);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    // The first of these frames starts both clocks and the other ten bring them to 0.5 s, so the
    // move is stopped at x = 50. Ten more frames complete the turn at 90 degrees while x stays
    // put.
    frames(11);
    node->stopActionByTag(100003);
    EXPECT_EQ(node->getActionByTag(100003), nullptr);
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3);
    EXPECT_NEAR(node->getRotation(), 90.f, 1e-3);
}

TEST_F(ActionTest, RepeatAndRepeatForeverCountRounds)
{
    Log log;
    node->runAction(Repeat::create(note(log, "instant"), 3));
    frames(1);
    EXPECT_EQ(log, (Log{"instant", "instant", "instant"}));
    log.clear();
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), note(log, "round")), 3));
    frames(1);
    // Five steps reach 0.25 s, past the round ends at 0.1 and 0.2 s, hence two notes. Running on
    // to 1 s adds only the third, since the repeat is then used up.
    advanceClock(0.f, 0.25f);
    EXPECT_EQ(log.size(), 2u);
    advanceClock(0.25f, 1.f);
    EXPECT_EQ(log.size(), 3u);
    log.clear();
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), note(log, "forever"))));
    frames(1);
    advanceClock(0.f, 1.f);
    EXPECT_EQ(log.size(), 10u);
}

// A long frame would restart the round many times; a call inside it that stops the node's actions ends
// the forever there.
TEST_F(ActionTest, AForeverStoppedFromItsOwnCallRestartsNoMore)
{
    Log log;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                               log.push_back("round");
                                                               node->stopAllActions();
                                                           }))));
    frames(1);
    // This one-second frame has room for ten rounds of 0.1 s, but the stop made in the first must
    // end the loop within the frame.
    frames(1, 1.f);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frames(3, 1.f);
    EXPECT_EQ(log.size(), 1u);
}

// Time left over when a round ends must go into the next round. If it were dropped, each round
// would lose part of a frame and the node would fall steadily behind the computed position.
TEST_F(ActionTest, RepeatForeverCarriesLeftoverTimeSoItNeverDrifts)
{
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.3f, Vec2(30.f, 0.f)), MoveBy::create(0.3f, Vec2(-30.f, 0.f)))));
    director->stepFrame(0.f);
    // 0.3 s is not a whole number of these frames, so every round ends mid-frame.
    const float dt = 1.f / 60.f * 1.1f;
    float elapsed = 0.f;
    for (int i = 0; i < 1000; ++i) {
        director->stepFrame(dt);
        elapsed += dt;
    }
    // The expected path climbs to 30 and returns at 100 units per second. A thousand steps come to
    // about 18.33 s, which is 30 rounds plus 0.333 s, so x should be 30 - 0.033 * 100, about 26.7.
    const float phase = std::fmod(elapsed, 0.6f);
    const float expected = phase < 0.3f ? phase * 100.f : 30.f - (phase - 0.3f) * 100.f;
    EXPECT_NEAR(node->getPositionX(), expected, 0.05f);
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsTheLongest)
{
    Log log;
    node->runAction(Sequence::create(Spawn::create(MoveBy::create(0.2f, Vec2(10.f, 0.f)),
                                                   ScaleTo::create(0.4f, 2.f), note(log, "spawned")),
                                     note(log, "done")));
    frames(1);
    EXPECT_EQ(log, (Log{"spawned"}));
    // At 0.3 s the 0.2 s move is finished and holds at 10, while the scale is three quarters of
    // the way from 1 to 2, giving 1.75. The "done" note waits for the longer action at 0.4 s.
    advanceClock(0.f, 0.3f);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-4);
    EXPECT_NEAR(node->getScale(), 1.75f, 1e-4);
    EXPECT_EQ(log.size(), 1u);
    advanceClock(0.3f, 0.4f);
    EXPECT_EQ(log, (Log{"spawned", "done"}));
}

// Each action must add its own change to the position instead of overwriting it from a remembered
// start. So x gets 100 + 10, and y gets 50 because the jump lands back at its starting height.
TEST_F(ActionTest, ConcurrentMovesAddUp)
{
    node->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f)));
    node->runAction(MoveBy::create(1.f, Vec2(0.f, 50.f)));
    node->runAction(JumpBy::create(1.f, Vec2(10.f, 0.f), 20.f, 1));
    frames(1);
    advanceClock(0.f, 1.f);
    EXPECT_NEAR(node->getPositionX(), 110.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3);
}

TEST_F(ActionTest, ReverseAndCloneGiveIndependentActions)
{
    Node* twin = Node::create();
    scene->addChild(twin);
    Sequence* there =
        Sequence::create(MoveBy::create(0.2f, Vec2(10.f, 0.f)), MoveBy::create(0.2f, Vec2(0.f, 5.f)));
    // The node goes right, up, down and left in 0.2 s legs, ending at the origin after 0.8 s. The
    // twin runs only the first two legs from a clone, which must be unaffected by the original
    // already being in use.
    node->runAction(Sequence::create(there, there->reverse()));
    twin->runAction(there->clone());
    frames(1);
    advanceClock(0.f, 0.3f);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-4);
    EXPECT_NEAR(twin->getPositionX(), 10.f, 1e-4);
    advanceClock(0.3f, 0.8f);
    EXPECT_NEAR(node->getPosition().x, 0.f, 1e-4);
    EXPECT_NEAR(node->getPosition().y, 0.f, 1e-4);
    EXPECT_NEAR(twin->getPosition().y, 5.f, 1e-4);

    // The two cases with an absolute target, ScaleTo and MoveTo, have no reverse and return null,
    // so callers must check the result.
    struct Case {
        const char* name;
        FiniteTimeAction* action;
        bool reversible;
    };
    const Case cases[] = {
        {"ScaleBy", ScaleBy::create(1.f, 2.f), true},
        {"ScaleTo", ScaleTo::create(1.f, 2.f), false},
        {"FadeIn", FadeIn::create(1.f), true},
        {"MoveTo", MoveTo::create(1.f, Vec2()), false},
        {"EaseBackIn", EaseBackIn::create(RotateBy::create(1.f, 5.f)), true},
        {"Show", Show::create(), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.action->reverse() != nullptr, c.reversible) << c.name;
}

TEST_F(ActionTest, PausedNodesKeepTheirActionsWaiting)
{
    node->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f)));
    frames(1);
    advanceClock(0.f, 0.5f);
    node->pause();
    // A full second passes here, longer than the half second the move has left, so any leak
    // through the pause would show.
    frames(20);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3);
    node->resume();
    advanceClock(0.5f, 0.75f);
    EXPECT_NEAR(node->getPositionX(), 75.f, 1e-3);

    Node* offStage = Node::create();
    // No parent owns this node yet and the pool drops the reference from create(), so the test
    // keeps its own until the release below.
    offStage->retain();
    offStage->runAction(MoveBy::create(0.1f, Vec2(5.f, 0.f)));
    frames(5);
    EXPECT_EQ(offStage->getPosition(), Vec2());
    scene->addChild(offStage);
    // One frame to start the clock and two steps for the 0.1 s move, with one to spare.
    frames(4);
    EXPECT_NEAR(offStage->getPositionX(), 5.f, 1e-4);
    offStage->release();
}

TEST_F(ActionTest, TheManagerHoldsANodeOnlyWhileItHasActions)
{
    frames(1); // lets the pool drop the reference of create()
    const unsigned base = node->getReferenceCount();
    node->runAction(DelayTime::create(0.1f));
    EXPECT_EQ(node->getReferenceCount(), base + 1);
    frames(4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getReferenceCount(), base);
}

TEST_F(ActionTest, MemberCallbacksCallTheirObject)
{
    struct Counter {
        int calls = 0;
        void bump() { ++calls; }
        void bumpWith(Node* n) { calls += n ? 10 : 0; }
    } counter;
    node->runAction(Sequence::create(CallFunc::create(&counter, &Counter::bump),
                                     CallFuncN::create(&counter, &Counter::bumpWith)));
    frames(1);
    // One from bump plus ten from bumpWith, which adds ten only if it was handed a non-null node.
    EXPECT_EQ(counter.calls, 11);
}

TEST_F(ActionTest, BadArgumentsGiveNullNotACrash)
{
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    Sequence* withHole = Sequence::create(
        std::vector<FiniteTimeAction*>{DelayTime::create(0.1f), nullptr, DelayTime::create(0.2f)});
    ASSERT_NE(withHole, nullptr);
    // The null entry is skipped and the actions on both sides of it are kept, so the length is 0.1
    // + 0.2 s.
    EXPECT_EQ(withHole->getActionCount(), 2u);
    EXPECT_NEAR(withHole->getDuration(), 0.3f, 1e-6);
}

TEST_F(ActionTest, OneActionObjectCannotRunOnTwoNodesAtOnce)
{
    testsupport::LogCapture capture;
    Node* other = Node::create();
    scene->addChild(other);
    MoveBy* move = MoveBy::create(1.f, Vec2(100.f, 0.f));
    node->runAction(move);
    // Both this call and the repeat on the first node must be refused, leaving one running action.
    // Its x of 50 at half time shows that it isn't stepped twice per frame.
    other->runAction(move);
    node->runAction(move);
    EXPECT_TRUE(capture.containsError({"already running"}));
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    advanceClock(0.f, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3);
}

} // namespace
