/*
 * Plays one action at a time on a node and checks a single property of that node against values
 * worked out by hand. The table at the end of the file supplies the cases, and one parameterised
 * test runs them all. For a case it sets the node's starting state, makes and starts the action,
 * spends one frame to start the action's clock, then steps from sample to sample and compares. The
 * expected numbers stand in the table itself, so a changed curve shows up as a wrong value at a
 * known time.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "action/EaseActions.h"
#include "action/IntervalActions.h"
#include "engine/action/ActionTestFixture.h"

using namespace engine;

namespace {

// One point on a case's curve.
struct Sample {
    // Seconds since the action's clock started, not since the previous sample: 0.25 followed by
    // 0.5 means a further 0.25 s.
    float time;
    // In the unit that the case's reader returns, such as degrees for a rotation or 0 to 255 for
    // an opacity.
    float value;
};

// Holds callables rather than a finished action, because gtest builds the parameter table before
// any fixture, and so any node, exists.
struct TimelineCase {
    // Ends up in the gtest test name, so it must be unique within the table and hold only letters,
    // digits and underscores; hence "Period03" without a dot.
    const char* name;
    // May be null, and the node then keeps the state the fixture gave it. ScaleToUniform relies on
    // that: 1.5 halfway to 2 is right only from a scale of 1.
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;
    // Must be set: unlike the preparation step it is called without a check, and an empty
    // std::function throws.
    std::function<float(const Node*)> read;
    // In ascending time, since the test only steps forward. A sample past the action's end checks
    // that the value stays put, as MoveTo's does at 1.5 s.
    std::vector<Sample> samples;
    // Largest difference allowed either way. A fade's midpoint of 127.5 falls between two whole
    // opacities, each 0.5 off, so those cases allow 0.51.
    float tolerance;
};

// Keeps test names readable (and stable between builds): print the case by its name.
void PrintTo(const TimelineCase& c, std::ostream* os)
{
    *os << c.name;
}

// Readers share one signature so that the table can name them directly. A case reads one property
// only, which is why a jump's height and its travel along x are two cases.
float posX(const Node* n)
{
    return n->getPositionX();
}
float posY(const Node* n)
{
    return n->getPositionY();
}
float scaleX(const Node* n)
{
    return n->getScaleX();
}
float scaleY(const Node* n)
{
    return n->getScaleY();
}
// The angle is compared as it comes, without wrapping to one turn: the cases expect -360 and 370.
float rotation(const Node* n)
{
    return n->getRotation();
}
float opacity(const Node* n)
{
    return n->getOpacity();
}
// For cases whose expected values are absolute positions counted from zero.
void atOrigin(Node* n)
{
    n->setPosition(0.f, 0.f);
}

class Timeline : public ActionTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(Timeline, SampledValuesFollowTheCurve)
{
    const TimelineCase& c = GetParam();
    // Has to come before the action starts, because relative actions reckon from the node's state:
    // MoveBy by -40 from y = 10 must end at -30.
    if (c.prepare) c.prepare(node);
    node->runAction(c.make());
    frames(1); // the action's clock starts at 0 in the first frame
    float clock = 0.f;
    for (const Sample& s : c.samples) {
        advanceClock(clock, s.time);
        // The next step is measured from here; left at 0, the step from 0.25 to 0.5 s would run
        // 0.5 s and land on 0.75 s.
        clock = s.time;
        // A miss does not stop the loop, so one run reports every sample that is off.
        EXPECT_NEAR(c.read(node), s.value, c.tolerance) << c.name << " at " << s.time << " s";
    }
}

// An eased move from x = 0 to x = 100 over 1 s: x is 100 × the curve.
Action* easedMove(const std::function<ActionInterval*(ActionInterval*)>& ease)
{
    // The distance of 100 turns a curve value into a percentage, 0.0625 into x = 6.25, and leaves
    // overshoot visible: EaseBackOut reads 108.76975 halfway. The node must start at x = 0 for
    // this to hold.
    return ease(MoveTo::create(1.f, Vec2(100.f, 0.f)));
}

// Some values worked through: MoveBy after 0.1 of its 0.5 s has done a fifth of -40, so y is 10 -
// 8 = 2. RotateTo from 350 to 10 turns +20, giving 360 and then 370. JumpTo's two hops last 0.5 s
// each and peak at 0.25 and 0.75 s. EaseOut at rate 2 is a square root, so a quarter of the time
// gives half the way. EaseExponentialIn is 2 to the power 10(t - 1), which at 0.5 is 1/32, or
// 3.125.
INSTANTIATE_TEST_SUITE_P(
    Actions, Timeline,
    ::testing::Values(
        TimelineCase{"MoveTo",
                     atOrigin,
                     [] { return MoveTo::create(1.f, Vec2(100.f, -40.f)); },
                     posX,
                     {{0.f, 0.f}, {0.25f, 25.f}, {0.5f, 50.f}, {1.f, 100.f}, {1.5f, 100.f}},
                     1e-3f},
        TimelineCase{"MoveBy",
                     [](Node* n) { n->setPosition(10.f, 10.f); },
                     [] { return MoveBy::create(0.5f, Vec2(0.f, -40.f)); },
                     posY,
                     {{0.1f, 2.f}, {0.25f, -10.f}, {0.5f, -30.f}, {0.75f, -30.f}},
                     1e-3f},
        // One hop of height 50: 4·h·t·(1 − t) above the straight line.
        TimelineCase{"JumpByHeight",
                     atOrigin,
                     [] { return JumpBy::create(1.f, Vec2(100.f, 20.f), 50.f, 1); },
                     posY,
                     {{0.25f, 5.f + 37.5f}, {0.5f, 10.f + 50.f}, {0.75f, 15.f + 37.5f}, {1.f, 20.f}},
                     1e-3f},
        TimelineCase{"JumpByAlongX",
                     atOrigin,
                     [] { return JumpBy::create(1.f, Vec2(100.f, 0.f), 50.f, 1); },
                     posX,
                     {{0.25f, 25.f}, {0.5f, 50.f}, {1.f, 100.f}},
                     1e-3f},
        TimelineCase{"JumpToTwoHops",
                     [](Node* n) { n->setPosition(0.f, 100.f); },
                     [] { return JumpTo::create(1.f, Vec2(0.f, 100.f), 30.f, 2); },
                     posY,
                     {{0.25f, 130.f}, {0.5f, 100.f}, {0.75f, 130.f}, {1.f, 100.f}},
                     1e-3f},
        TimelineCase{"ScaleToUniform",
                     nullptr,
                     [] { return ScaleTo::create(0.5f, 2.f); },
                     scaleY,
                     {{0.25f, 1.5f}, {0.5f, 2.f}},
                     1e-4f},
        TimelineCase{"ScaleToXY",
                     nullptr,
                     [] { return ScaleTo::create(1.f, 1.3f, 0.7f); },
                     scaleX,
                     {{0.5f, 1.15f}, {1.f, 1.3f}},
                     1e-4f},
        TimelineCase{"ScaleByMultiplies",
                     [](Node* n) { n->setScale(2.f); },
                     [] { return ScaleBy::create(1.f, 0.5f, 3.f); },
                     scaleY,
                     {{0.5f, 4.f}, {1.f, 6.f}},
                     1e-4f},
        TimelineCase{"RotateBy",
                     nullptr,
                     [] { return RotateBy::create(0.5f, -360.f); },
                     rotation,
                     {{0.25f, -180.f}, {0.5f, -360.f}},
                     1e-3f},
        TimelineCase{"RotateToTakesTheShortWay",
                     [](Node* n) { n->setRotation(350.f); },
                     [] { return RotateTo::create(1.f, 10.f); },
                     rotation,
                     {{0.5f, 360.f}, {1.f, 370.f}},
                     1e-3f},
        TimelineCase{"RotateToNegative",
                     nullptr,
                     [] { return RotateTo::create(0.1f, -3.f); },
                     rotation,
                     {{0.05f, -1.5f}, {0.1f, -3.f}},
                     1e-3f},
        TimelineCase{"FadeOut",
                     nullptr,
                     [] { return FadeOut::create(1.f); },
                     opacity,
                     {{0.5f, 127.5f}, {1.f, 0.f}},
                     0.51f},
        TimelineCase{"FadeIn",
                     [](Node* n) { n->setOpacity(0); },
                     [] { return FadeIn::create(0.5f); },
                     opacity,
                     {{0.25f, 127.5f}, {0.5f, 255.f}},
                     0.51f},
        TimelineCase{"FadeTo",
                     nullptr,
                     [] { return FadeTo::create(1.f, 55); },
                     opacity,
                     {{0.5f, 155.f}, {1.f, 55.f}},
                     0.5f},
        TimelineCase{
            "DelayThenMove",
            atOrigin,
            [] { return Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, Vec2(10.f, 0.f))); },
            posX,
            {{0.5f, 0.f}, {0.75f, 5.f}, {1.f, 10.f}},
            1e-3f},
        TimelineCase{"SpeedDoubles",
                     atOrigin,
                     [] { return Speed::create(MoveBy::create(1.f, Vec2(100.f, 0.f)), 2.f); },
                     posX,
                     {{0.25f, 50.f}, {0.5f, 100.f}},
                     1e-3f},
        // Hand-computed values of the standard curves at a quarter, a half and three quarters.
        TimelineCase{"EaseInRate2",
                     atOrigin,
                     [] { return easedMove([](ActionInterval* a) { return EaseIn::create(a, 2.f); }); },
                     posX,
                     {{0.25f, 6.25f}, {0.5f, 25.f}, {1.f, 100.f}},
                     1e-3f},
        TimelineCase{"EaseOutRate2",
                     atOrigin,
                     [] { return easedMove([](ActionInterval* a) { return EaseOut::create(a, 2.f); }); },
                     posX,
                     {{0.25f, 50.f}, {1.f, 100.f}},
                     1e-3f},
        TimelineCase{"EaseInOutRate2",
                     atOrigin,
                     [] { return easedMove([](ActionInterval* a) { return EaseInOut::create(a, 2.f); }); },
                     posX,
                     {{0.25f, 12.5f}, {0.5f, 50.f}, {0.75f, 87.5f}, {1.f, 100.f}},
                     1e-3f},
        TimelineCase{"EaseExponentialIn",
                     atOrigin,
                     [] { return easedMove([](ActionInterval* a) { return EaseExponentialIn::create(a); }); },
                     posX,
                     {{0.5f, 3.125f}, {0.9f, 50.f}, {1.f, 100.f}},
                     1e-3f},
        TimelineCase{
            "EaseExponentialOut",
            atOrigin,
            [] { return easedMove([](ActionInterval* a) { return EaseExponentialOut::create(a); }); },
            posX,
            {{0.1f, 50.f}, {0.5f, 96.875f}, {1.f, 100.f}},
            1e-3f},
        TimelineCase{"EaseBackIn",
                     atOrigin,
                     [] { return easedMove([](ActionInterval* a) { return EaseBackIn::create(a); }); },
                     posX,
                     {{0.5f, -8.76975f}, {1.f, 100.f}},
                     1e-3f},
        TimelineCase{"EaseBackOut",
                     atOrigin,
                     [] { return easedMove([](ActionInterval* a) { return EaseBackOut::create(a); }); },
                     posX,
                     {{0.5f, 108.76975f}, {1.f, 100.f}},
                     1e-3f},
        TimelineCase{"EaseBounceOut",
                     atOrigin,
                     [] { return easedMove([](ActionInterval* a) { return EaseBounceOut::create(a); }); },
                     posX,
                     {{0.25f, 47.265625f}, {0.5f, 76.5625f}, {1.f, 100.f}},
                     1e-3f},
        TimelineCase{
            "EaseElasticOutPeriod03",
            atOrigin,
            [] { return easedMove([](ActionInterval* a) { return EaseElasticOut::create(a, 0.3f); }); },
            posX,
            {{0.5f, 101.5625f}, {1.f, 100.f}},
            1e-3f}),
    [](const ::testing::TestParamInfo<TimelineCase>& param) { return std::string(param.param.name); });

} // namespace
