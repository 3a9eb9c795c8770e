// Sequences of plain moves and delays, run once or repeated, are the commonest running actions and
// the likeliest to grow a shortcut. These tests run the same motion twice, once with the plain
// classes and once with look-alike subclasses, and require the two runs to agree exactly, frame by
// frame: position, clock, which leg runs and when the action ends.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "action/IntervalActions.h"
#include "engine/action/ActionTestFixture.h"
#include "engine/action/FullStepActions.h"

using namespace engine;

namespace {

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

enum class Kind {
    MoveBy,
    MoveTo,
    Delay,
    ScaleTo,
    ScaleBy,
    FadeTo,
    RotateTo,
    RotateBy,
    TintTo,
    JumpBy,
    JumpTo
};

struct Leg {
    Kind kind;
    float duration;
    Vec2 value; // scales, fades and turns take x; tints go to (x, y, 255 - x); jumps hop 12 high twice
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
    case Kind::ScaleTo:
        return fullStep ? static_cast<FiniteTimeAction*>(
                              FullStepScaleTo::create(leg.duration, leg.value.x, leg.value.x))
                        : ScaleTo::create(leg.duration, leg.value.x);
    case Kind::ScaleBy:
        return fullStep ? static_cast<FiniteTimeAction*>(
                              FullStepScaleBy::create(leg.duration, leg.value.x, leg.value.x))
                        : ScaleBy::create(leg.duration, leg.value.x);
    case Kind::FadeTo: {
        const auto opacity = static_cast<uint8_t>(leg.value.x);
        return fullStep ? static_cast<FiniteTimeAction*>(FullStepFadeTo::create(leg.duration, opacity))
                        : FadeTo::create(leg.duration, opacity);
    }
    case Kind::RotateTo:
        return fullStep ? static_cast<FiniteTimeAction*>(FullStepRotateTo::create(leg.duration, leg.value.x))
                        : RotateTo::create(leg.duration, leg.value.x);
    case Kind::RotateBy:
        return fullStep ? static_cast<FiniteTimeAction*>(FullStepRotateBy::create(leg.duration, leg.value.x))
                        : RotateBy::create(leg.duration, leg.value.x);
    case Kind::TintTo: {
        const Color3B color(static_cast<uint8_t>(leg.value.x), static_cast<uint8_t>(leg.value.y),
                            static_cast<uint8_t>(255.f - leg.value.x));
        return fullStep ? static_cast<FiniteTimeAction*>(FullStepTintTo::create(leg.duration, color))
                        : TintTo::create(leg.duration, color);
    }
    case Kind::JumpBy:
        return fullStep
                   ? static_cast<FiniteTimeAction*>(FullStepJumpBy::create(leg.duration, leg.value, 12.f, 2))
                   : JumpBy::create(leg.duration, leg.value, 12.f, 2);
    case Kind::JumpTo:
        return fullStep
                   ? static_cast<FiniteTimeAction*>(FullStepJumpTo::create(leg.duration, leg.value, 12.f, 2))
                   : JumpTo::create(leg.duration, leg.value, 12.f, 2);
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
    std::vector<std::vector<Leg>> motions; // each a sequence on the same node, in this order
    std::vector<float> frames;             // repeated in turn
    bool repeat = true;                    // repeated forever, or run once
};

// Names the case in test output (gtest would otherwise dump the struct's bytes).
void PrintTo(const MotionCase& c, std::ostream* out)
{
    *out << c.name;
}

// What a frame shows of one run.
struct FrameState {
    Vec2 position;
    float scaleX = 0.f, scaleY = 0.f;
    uint8_t opacity = 0;
    float rotation = 0.f;
    Color3B color;
    std::vector<float> elapsed;
    std::vector<bool> done;
    std::vector<bool> running; // per part: a running part has a target, an ended one has none
    size_t actions = 0;
};

class RepeatedSequenceStep : public ActionTest, public ::testing::WithParamInterface<MotionCase> {
protected:
    static constexpr size_t kFrames = 240;

    // Keeps its sequences (and so their parts) alive after a motion run once has ended.
    struct Run {
        Node* node = nullptr;
        std::vector<Sequence*> sequences;
        std::vector<FiniteTimeAction*> parts;
        Run() = default;
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        ~Run()
        {
            for (Sequence* sequence : sequences) sequence->release();
        }
    };

    void start(Run& run, const MotionCase& c, bool fullStep)
    {
        run.node = Node::create();
        ASSERT_NE(run.node, nullptr);
        run.node->setPosition(31.f, 17.f);
        scene->addChild(run.node);
        for (const std::vector<Leg>& legs : c.motions) {
            Sequence* sequence = makeSequence(legs, fullStep, run.parts);
            sequence->retain();
            run.sequences.push_back(sequence);
            run.node->runAction(c.repeat ? static_cast<Action*>(RepeatForever::create(sequence)) : sequence);
        }
    }

    static FrameState stateOf(const Run& run)
    {
        FrameState state;
        state.position = run.node->getPosition();
        state.scaleX = run.node->getScaleX();
        state.scaleY = run.node->getScaleY();
        state.opacity = run.node->getOpacity();
        state.rotation = run.node->getRotation();
        state.color = run.node->getColor();
        for (const Sequence* sequence : run.sequences) {
            state.elapsed.push_back(sequence->getElapsed());
            state.done.push_back(sequence->isDone());
        }
        for (const FiniteTimeAction* part : run.parts) state.running.push_back(part->getTarget() != nullptr);
        state.actions = run.node->getNumberOfRunningActions();
        return state;
    }

    // What happens to every run alike before frame `frame`: something else moves the node now and
    // then (moves by an offset keep that), and the node is paused for a while (it keeps still, and
    // picks up where it stopped).
    static void disturb(size_t frame, const Run& run)
    {
        if (frame % 37 == 20) run.node->setPosition(run.node->getPosition() + Vec2(3.f, -2.f));
        if (frame % 50 >= 45)
            run.node->pause();
        else
            run.node->resume();
    }

    float frameTime(size_t frame) const { return GetParam().frames[frame % GetParam().frames.size()]; }
};

void expectSame(const FrameState& plain, const FrameState& full, size_t frame)
{
    ASSERT_EQ(plain.position.x, full.position.x) << "frame " << frame;
    ASSERT_EQ(plain.position.y, full.position.y) << "frame " << frame;
    ASSERT_EQ(plain.scaleX, full.scaleX) << "frame " << frame;
    ASSERT_EQ(plain.scaleY, full.scaleY) << "frame " << frame;
    ASSERT_EQ(plain.opacity, full.opacity) << "frame " << frame;
    ASSERT_EQ(plain.rotation, full.rotation) << "frame " << frame;
    ASSERT_EQ(plain.color.r, full.color.r) << "frame " << frame;
    ASSERT_EQ(plain.color.g, full.color.g) << "frame " << frame;
    ASSERT_EQ(plain.color.b, full.color.b) << "frame " << frame;
    ASSERT_EQ(plain.elapsed, full.elapsed) << "frame " << frame;
    ASSERT_EQ(plain.done, full.done) << "frame " << frame;
    ASSERT_EQ(plain.running, full.running) << "frame " << frame;
    ASSERT_EQ(plain.actions, full.actions) << "frame " << frame;
}

// Only plain motions run.
TEST_P(RepeatedSequenceStep, AloneAgreesExactlyWithTheFullStep)
{
    std::vector<FrameState> records[2];
    for (bool fullStep : {false, true}) {
        Run run;
        start(run, GetParam(), fullStep);
        for (size_t frame = 0; frame < kFrames; ++frame) {
            disturb(frame, run);
            director->stepFrame(frameTime(frame));
            records[fullStep].push_back(stateOf(run));
        }
        run.node->removeFromParent();
    }
    for (size_t frame = 0; frame < kFrames; ++frame) {
        expectSame(records[0][frame], records[1][frame], frame);
        if (HasFatalFailure()) return;
    }
    // The motion really ran (two motions that never ran would agree too).
    EXPECT_NE(records[0].back().elapsed.front(), 0.f);
}

// Other actions run alongside.
TEST_P(RepeatedSequenceStep, TogetherAgreesExactlyWithTheFullStep)
{
    Run plain, full;
    start(plain, GetParam(), false);
    start(full, GetParam(), true);
    for (size_t frame = 0; frame < kFrames; ++frame) {
        disturb(frame, plain);
        disturb(frame, full);
        director->stepFrame(frameTime(frame));
        expectSame(stateOf(plain), stateOf(full), frame);
        if (HasFatalFailure()) return;
    }
}

const std::vector<float> kSixtieth{1.f / 60.f};
const std::vector<float> kUneven{0.016f, 0.f, 0.033f, 0.2f, 0.0001f, 0.7f, 1.3f, 0.05f, 1.f / 60.f};

const std::vector<Leg> kThereAndBack{{Kind::MoveBy, 0.5f, Vec2(10.f, 0.f)},
                                     {Kind::MoveBy, 0.5f, Vec2(-10.f, 0.f)}};
const std::vector<Leg> kToWaitBy{{Kind::MoveTo, 0.3f, Vec2(100.f, 50.f)},
                                 {Kind::Delay, 0.2f, Vec2()},
                                 {Kind::MoveBy, 0.4f, Vec2(-20.f, 5.f)}};

const std::vector<Leg> kPulse{{Kind::ScaleTo, 0.3f, Vec2(1.5f, 0.f)},
                              {Kind::ScaleBy, 0.2f, Vec2(0.5f, 0.f)},
                              {Kind::Delay, 0.1f, Vec2()},
                              {Kind::ScaleTo, 0.25f, Vec2(1.f, 0.f)}};
const std::vector<Leg> kFadeOutAndIn{{Kind::FadeTo, 0.4f, Vec2(80.f, 0.f)},
                                     {Kind::FadeTo, 0.35f, Vec2(255.f, 0.f)}};
// A wobble (the turn the short way to 350 degrees goes back through 0) and a blush.
const std::vector<Leg> kWobble{{Kind::RotateTo, 0.3f, Vec2(350.f, 0.f)},
                               {Kind::RotateBy, 0.2f, Vec2(25.f, 0.f)},
                               {Kind::RotateTo, 0.25f, Vec2(0.f, 0.f)}};
const std::vector<Leg> kBlush{{Kind::TintTo, 0.3f, Vec2(255.f, 90.f)},
                              {Kind::TintTo, 0.45f, Vec2(0.f, 255.f)}};
const std::vector<Leg> kHops{{Kind::JumpBy, 0.4f, Vec2(20.f, 0.f)}, {Kind::JumpTo, 0.35f, Vec2(31.f, 17.f)}};

INSTANTIATE_TEST_SUITE_P(
    Motions, RepeatedSequenceStep,
    ::testing::Values(
        MotionCase{"ThereAndBack", {kThereAndBack}, kSixtieth},
        MotionCase{"ThereAndBackUneven", {kThereAndBack}, kUneven},
        MotionCase{"ToWaitBy", {kToWaitBy}, kUneven},
        MotionCase{"EmptyDelayFirst",
                   {{{Kind::Delay, 0.f, Vec2()}, {Kind::MoveBy, 0.25f, Vec2(7.f, -3.f)}}},
                   {0.05f}},
        // Fiftieths of a second sum to a hair under the first leg's end, which still ends it.
        MotionCase{"HairUnderALegsEnd",
                   {{{Kind::MoveBy, 0.3f, Vec2(6.f, 0.f)}, {Kind::MoveBy, 0.7f, Vec2(-6.f, 2.f)}}},
                   {0.02f}},
        MotionCase{"OneShortLeg", {{{Kind::MoveBy, 7.f / 60.f, Vec2(1.f, 1.f)}}}, kSixtieth},
        MotionCase{"ToAndTo",
                   {{{Kind::MoveTo, 0.1f, Vec2(5.f, 5.f)}, {Kind::MoveTo, 0.1f, Vec2(-5.f, 5.f)}}},
                   kUneven},
        // Two motions on one node add up in the order they were started.
        MotionCase{
            "TwoOnOneNode",
            {kThereAndBack, {{Kind::MoveBy, 0.7f, Vec2(0.f, 3.f)}, {Kind::MoveBy, 0.3f, Vec2(1.f, -3.f)}}},
            kUneven},
        // Run once: the motion ends (and leaves the node) in the same frame.
        MotionCase{"OnceToWaitBy", {kToWaitBy}, kSixtieth, false},
        MotionCase{"OnceThereAndBackUneven", {kThereAndBack, kToWaitBy}, kUneven, false},
        // A pulse and a fade, alone and beside a move on the same node.
        MotionCase{"PulseAndFade", {kPulse, kFadeOutAndIn}, kUneven},
        MotionCase{"MoveBesidePulse", {kThereAndBack, kPulse}, kSixtieth},
        MotionCase{"OncePulseAndFade", {kPulse, kFadeOutAndIn}, kSixtieth, false},
        // Turns, tints and hops, and hops beside a move (both add up on the position).
        MotionCase{"WobbleBlushAndHops", {kWobble, kBlush, kHops}, kUneven},
        MotionCase{"HopsBesideAMove", {kThereAndBack, kHops}, kSixtieth},
        MotionCase{"OnceWobbleAndHops", {kWobble, kHops}, kUneven, false}),
    [](const ::testing::TestParamInfo<MotionCase>& param) { return param.param.name; });

// On the edge of a leg's end: the frame length at which the first leg just ends is found on the full
// step by halving, and both runs must agree on it and on the length just under it.
TEST_F(ActionTest, RepeatedSequenceEndsALegOnTheSameEdge)
{
    struct Outcome {
        bool firstLegEnded;
        Vec2 position;
    };
    const auto runOneFrame = [&](const std::vector<Leg>& legs, float dt, bool fullStep) {
        Node* n = Node::create();
        scene->addChild(n);
        std::vector<FiniteTimeAction*> parts;
        n->runAction(RepeatForever::create(makeSequence(legs, fullStep, parts)));
        director->stepFrame(1.f / 60.f); // the first step starts the clock
        director->stepFrame(dt);
        const Outcome outcome{parts[0]->getTarget() == nullptr, n->getPosition()};
        n->removeFromParent();
        return outcome;
    };
    const auto asFloat = [](uint32_t bits) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    for (const std::vector<Leg>& legs :
         {std::vector<Leg>{{Kind::MoveBy, 0.5f, Vec2(10.f, 0.f)}, {Kind::MoveBy, 0.5f, Vec2(-10.f, 0.f)}},
          std::vector<Leg>{{Kind::MoveTo, 0.3f, Vec2(6.f, 1.f)}, {Kind::Delay, 0.7f, Vec2()}}}) {
        uint32_t low = 0, high = 0x3f800000u; // 0 and 1 second: the leg ends somewhere between
        while (high - low > 1) {
            const uint32_t middle = low + (high - low) / 2;
            (runOneFrame(legs, asFloat(middle), true).firstLegEnded ? high : low) = middle;
        }
        for (uint32_t bits : {low, high}) {
            const Outcome plain = runOneFrame(legs, asFloat(bits), false);
            const Outcome full = runOneFrame(legs, asFloat(bits), true);
            EXPECT_EQ(plain.firstLegEnded, full.firstLegEnded) << asFloat(bits);
            EXPECT_EQ(plain.position.x, full.position.x) << asFloat(bits);
            EXPECT_EQ(plain.position.y, full.position.y) << asFloat(bits);
        }
    }
}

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
