// A repeated sequence of plain moves and delays takes a short step in most frames. These tests run
// the same motion twice, once with the plain classes and once with look-alike subclasses (which always
// take the full step), and require the two runs to agree exactly, frame by frame.
#include <cstddef>
#include <string>
#include <vector>

#include "action/IntervalActions.h"
#include "engine/action/ActionTestFixture.h"

using namespace engine;

namespace {

class FullStepMoveBy : public MoveBy {
public:
    static FullStepMoveBy* create(float duration, const Vec2& delta)
    {
        return autoreleaseAction(new FullStepMoveBy(duration, delta));
    }

protected:
    using MoveBy::MoveBy;
};

class FullStepMoveTo : public MoveTo {
public:
    static FullStepMoveTo* create(float duration, const Vec2& position)
    {
        return autoreleaseAction(new FullStepMoveTo(duration, position));
    }

protected:
    using MoveTo::MoveTo;
};

class FullStepDelay : public DelayTime {
public:
    static FullStepDelay* create(float duration) { return autoreleaseAction(new FullStepDelay(duration)); }

protected:
    using DelayTime::DelayTime;
};

// Counts the updates it gets, to show that a subclass's own update is still called.
class CountingMoveBy : public MoveBy {
public:
    static CountingMoveBy* create(float duration, const Vec2& delta)
    {
        return autoreleaseAction(new CountingMoveBy(duration, delta));
    }
    void update(float t) override
    {
        ++updates;
        MoveBy::update(t);
    }
    int updates = 0;

protected:
    using MoveBy::MoveBy;
};

enum class Kind { MoveBy, MoveTo, Delay };

struct Leg {
    Kind kind;
    float duration;
    Vec2 value;
};

FiniteTimeAction* makeLeg(const Leg& leg, bool fullStep)
{
    switch (leg.kind) {
    case Kind::MoveBy:
        return fullStep ? static_cast<FiniteTimeAction*>(FullStepMoveBy::create(leg.duration, leg.value))
                        : MoveBy::create(leg.duration, leg.value);
    case Kind::MoveTo:
        return fullStep ? static_cast<FiniteTimeAction*>(FullStepMoveTo::create(leg.duration, leg.value))
                        : MoveTo::create(leg.duration, leg.value);
    case Kind::Delay:
        break;
    }
    return fullStep ? static_cast<FiniteTimeAction*>(FullStepDelay::create(leg.duration))
                    : DelayTime::create(leg.duration);
}

Sequence* makeSequence(const std::vector<Leg>& legs, bool fullStep, std::vector<FiniteTimeAction*>& parts)
{
    for (const Leg& leg : legs) parts.push_back(makeLeg(leg, fullStep));
    return Sequence::create(parts);
}

struct MotionCase {
    std::string name;
    std::vector<Leg> legs;
    std::vector<float> frames; // repeated in turn
};

class RepeatedSequenceStep : public ActionTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(RepeatedSequenceStep, AgreesExactlyWithTheFullStep)
{
    const MotionCase& c = GetParam();
    Node* shortNode = Node::create();
    Node* fullNode = Node::create();
    for (Node* n : {shortNode, fullNode}) {
        n->setPosition(31.f, 17.f);
        scene->addChild(n);
    }
    std::vector<FiniteTimeAction*> shortParts, fullParts;
    Sequence* shortSequence = makeSequence(c.legs, false, shortParts);
    Sequence* fullSequence = makeSequence(c.legs, true, fullParts);
    shortNode->runAction(RepeatForever::create(shortSequence));
    fullNode->runAction(RepeatForever::create(fullSequence));

    for (size_t frame = 0; frame < 240; ++frame) {
        // Something else moves both nodes now and then; moves by an offset keep that.
        if (frame % 37 == 20) {
            for (Node* n : {shortNode, fullNode}) n->setPosition(n->getPosition() + Vec2(3.f, -2.f));
        }
        // Paused nodes keep still, and both pick up where they stopped.
        const bool paused = frame % 50 >= 45;
        for (Node* n : {shortNode, fullNode}) {
            if (paused)
                n->pause();
            else
                n->resume();
        }
        director->stepFrame(c.frames[frame % c.frames.size()]);
        ASSERT_EQ(shortNode->getPosition().x, fullNode->getPosition().x) << "frame " << frame;
        ASSERT_EQ(shortNode->getPosition().y, fullNode->getPosition().y) << "frame " << frame;
        ASSERT_EQ(shortSequence->getElapsed(), fullSequence->getElapsed()) << "frame " << frame;
        ASSERT_EQ(shortSequence->isDone(), fullSequence->isDone()) << "frame " << frame;
        // The same leg is running (a running part has a target, an ended one has none).
        for (size_t i = 0; i < shortParts.size(); ++i) {
            ASSERT_EQ(shortParts[i]->getTarget() != nullptr, fullParts[i]->getTarget() != nullptr)
                << "frame " << frame << " part " << i;
        }
    }
    // The motion really ran (two motions that never ran would agree too).
    EXPECT_NE(shortSequence->getElapsed(), 0.f);
}

const std::vector<float> kSixtieth{1.f / 60.f};
const std::vector<float> kUneven{0.016f, 0.f, 0.033f, 0.2f, 0.0001f, 0.7f, 1.3f, 0.05f, 1.f / 60.f};

INSTANTIATE_TEST_SUITE_P(
    Motions, RepeatedSequenceStep,
    ::testing::Values(
        MotionCase{"ThereAndBack",
                   {{Kind::MoveBy, 0.5f, Vec2(10.f, 0.f)}, {Kind::MoveBy, 0.5f, Vec2(-10.f, 0.f)}},
                   kSixtieth},
        MotionCase{"ThereAndBackUneven",
                   {{Kind::MoveBy, 0.5f, Vec2(10.f, 0.f)}, {Kind::MoveBy, 0.5f, Vec2(-10.f, 0.f)}},
                   kUneven},
        MotionCase{"ToWaitBy",
                   {{Kind::MoveTo, 0.3f, Vec2(100.f, 50.f)},
                    {Kind::Delay, 0.2f, Vec2()},
                    {Kind::MoveBy, 0.4f, Vec2(-20.f, 5.f)}},
                   kUneven},
        MotionCase{
            "EmptyDelayFirst", {{Kind::Delay, 0.f, Vec2()}, {Kind::MoveBy, 0.25f, Vec2(7.f, -3.f)}}, {0.05f}},
        // Fiftieths of a second sum to a hair under the first leg's end, which still ends it.
        MotionCase{"HairUnderALegsEnd",
                   {{Kind::MoveBy, 0.3f, Vec2(6.f, 0.f)}, {Kind::MoveBy, 0.7f, Vec2(-6.f, 2.f)}},
                   {0.02f}},
        MotionCase{"OneShortLeg", {{Kind::MoveBy, 7.f / 60.f, Vec2(1.f, 1.f)}}, kSixtieth},
        MotionCase{"ToAndTo",
                   {{Kind::MoveTo, 0.1f, Vec2(5.f, 5.f)}, {Kind::MoveTo, 0.1f, Vec2(-5.f, 5.f)}},
                   kUneven}),
    [](const ::testing::TestParamInfo<MotionCase>& param) { return param.param.name; });

TEST_F(ActionTest, RepeatedSequenceStillCallsASubclassesOwnUpdate)
{
    CountingMoveBy* counting = CountingMoveBy::create(1.f, Vec2(10.f, 0.f));
    node->runAction(RepeatForever::create(Sequence::create(counting, MoveBy::create(1.f, Vec2(-10.f, 0.f)))));
    for (int frame = 1; frame <= 5; ++frame) {
        frames(1);
        EXPECT_EQ(counting->updates, frame);
    }
}

} // namespace
