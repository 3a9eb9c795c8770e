/*
 * Checks the node effects of Form by curve, callback time and effect on running actions, then the
 * press squash, the back key, the answer to a home question and the window registry. Effect tests
 * start an effect on a fresh node, step the director by small fixed times and compare the node's
 * properties with values worked out from the easing functions. Tests of forms take a ProbeForm
 * from UIFactory and attach it to the scene, since an unattached form is freed with the frame.
 * Timing checks depend on the number of frames already spent, so adding a step to a test shifts
 * its later checks.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "App/KeshJni.h"
#include "App/Morvel.h"
#include "GUI/Form.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "action/Easing.h"
#include "action/IntervalActions.h"
#include "game/GUI/GuiTest.h"
#include "game/GUI/ProbeForm.h"
#include "support/LogCapture.h"
#include "ui/Button.h"

namespace {

using engine::Node;
using engine::Vec2;
namespace ease = engine::easing;

// ---- Effect timelines ---------------------------------------------------------------------------

struct Sample {
    // Seconds since the frame in which the effect's clock stood at 0, with any start delay of the
    // effect included.
    float time;
    float value;
};

// One effect watched through one property. An effect that changes both scale axes needs two cases,
// since each case has a single reader.
struct EffectCase {
    const char* name;
    // Starts the effect on a node that is already in the scene and still has its default transform
    // and opacity.
    std::function<void(Node*)> run;
    std::function<float(const Node*)> read;
    // Must be sorted by ascending time: the test only steps forward, so an earlier time after a
    // later one would be compared with the later state.
    std::vector<Sample> samples;
};

// Names the case in test output (gtest would otherwise dump the struct's bytes).
void PrintTo(const EffectCase& c, std::ostream* out)
{
    *out << c.name;
}

float scaleX(const Node* n)
{
    return n->getScaleX();
}
float scaleY(const Node* n)
{
    return n->getScaleY();
}
float posX(const Node* n)
{
    return n->getPositionX();
}
float posY(const Node* n)
{
    return n->getPositionY();
}
float rotation(const Node* n)
{
    return n->getRotation();
}
// A half-faded node is expected at 127.5. If the getter yields a whole number, 127 and 128 both
// pass, because the tolerance there is about 1.29.
float opacity(const Node* n)
{
    return n->getOpacity();
}

// Runs the same test body once for each EffectCase in the table below.
class EffectTimeline : public GuiTest, public ::testing::WithParamInterface<EffectCase> {
protected:
    // Hundredth-of-a-second steps put every segment boundary of the effects on a frame.
    static constexpr float kStep = 0.01f;
    // Advances the stage to the given time and leaves the reached time in clock, so the next
    // sample continues from there. A time already reached takes no step.
    void stepTo(float& clock, float time)
    {
        // The half step absorbs rounding in the summed clock. For 0.15 the loop ends after 15
        // steps even if the sum is 0.1499999, where a plain comparison would take a 16th step and
        // read the curve one frame late.
        while (clock + kStep / 2.f < time) {
            director()->stepFrame(kStep);
            clock += kStep;
        }
    }
};

TEST_P(EffectTimeline, FollowsItsCurve)
{
    // The reference stays valid for the whole test, as gtest owns the parameter.
    const EffectCase& c = GetParam();
    Node* node = Node::create();
    scene()->addChild(node);
    c.run(node);
    director()->stepFrame(kStep); // the effect's clock starts at 0 in this frame
    float clock = 0.f;
    for (const Sample& s : c.samples) {
        stepTo(clock, s.time);
        // The tolerance grows with the expected value: 0.01 around 0, 0.02 around 1 and 1.01
        // around 100. Scales, positions and opacities can therefore share one check.
        EXPECT_NEAR(c.read(node), s.value, 0.01f * (1.f + std::abs(s.value)))
            << c.name << " at " << s.time << " s";
    }
}

// From a to b at progress p of curve f.
float lerp(float a, float b, float f)
{
    // The last argument is the eased value itself, not the raw progress. It is not clamped, so a
    // curve that overshoots carries the result past b: from 0.2 to 1 with 1.1 gives 1.08.
    return a + (b - a) * f;
}

// Samples sit at segment ends, which fix the durations, and often at midpoints, which tell one
// easing from another. JeteNode3 with a delay of 0.1 and a rise of 0.2 leaves 0 at 0.1 s, peaks at
// 0.3 s and lands at 0.5 s. The repeating case then waits until 0.6 s and peaks again at 0.8 s, so
// the delay belongs to each round. MoveTo with a delay of 0.2 is half done at 0.45 s and ends at
// 0.7 s, a move of 0.5 s. Samples after the end check that the final value holds.
INSTANTIATE_TEST_SUITE_P(
    Effects, EffectTimeline,
    ::testing::Values(
        EffectCase{"BulgeNode x",
                   [](Node* n) { Form::BulgeNode(n, Vec2(0.2f, 0.5f), Vec2(1.f, 2.f)); },
                   scaleX,
                   {{0.f, 0.2f}, {0.15f, lerp(0.2f, 1.f, ease::backOut(0.5f))}, {0.3f, 1.f}, {0.5f, 1.f}}},
        EffectCase{"BulgeNode y",
                   [](Node* n) { Form::BulgeNode(n, Vec2(0.2f, 0.5f), Vec2(1.f, 2.f)); },
                   scaleY,
                   {{0.f, 0.5f}, {0.15f, lerp(0.5f, 2.f, ease::backOut(0.5f))}, {0.3f, 2.f}}},
        EffectCase{"BulgeNode uniform",
                   [](Node* n) { Form::BulgeNode(n, 0.f, 1.f); },
                   scaleY,
                   {{0.f, 0.f}, {0.1f, ease::backOut(1.f / 3.f)}, {0.3f, 1.f}}},
        EffectCase{"BulgeNodeReverse",
                   [](Node* n) { Form::BulgeNodeReverse(n, 0.f, 1.f); },
                   scaleX,
                   {{0.f, 1.f}, {0.2f, lerp(1.f, 0.f, ease::backIn(0.5f))}, {0.4f, 0.f}}},
        EffectCase{"JeteNode3 once",
                   [](Node* n) { Form::JeteNode3(n, 40.f, 0.2f, false, 0.1f); },
                   posY,
                   {{0.1f, 0.f},
                    {0.2f, 40.f * ease::exponentialIn(0.5f)},
                    {0.3f, 40.f},
                    {0.4f, 40.f - 40.f * ease::bounceOut(0.5f)},
                    {0.5f, 0.f},
                    {1.f, 0.f}}},
        EffectCase{"JeteNode3 repeating, delay included",
                   [](Node* n) { Form::JeteNode3(n, 40.f, 0.2f, true, 0.1f); },
                   posY,
                   {{0.5f, 0.f}, {0.6f, 0.f}, {0.7f, 40.f * ease::exponentialIn(0.5f)}, {0.8f, 40.f}}},
        EffectCase{"JeteNode3Scale",
                   [](Node* n) { Form::JeteNode3Scale(n, 1.f, 1.5f, 0.2f, false, 0.f); },
                   scaleX,
                   {{0.f, 1.f},
                    {0.1f, lerp(1.f, 1.5f, ease::exponentialIn(0.5f))},
                    {0.2f, 1.5f},
                    {0.3f, lerp(1.5f, 1.f, ease::bounceOut(0.5f))},
                    {0.4f, 1.f}}},
        EffectCase{"FadeInNode from transparent",
                   [](Node* n) { Form::FadeInNode(n, true, 1.f); },
                   opacity,
                   {{0.f, 0.f}, {0.5f, 127.5f}, {1.f, 255.f}}},
        EffectCase{"FadeOutNode",
                   [](Node* n) { Form::FadeOutNode(n, 0.5f); },
                   opacity,
                   {{0.f, 255.f}, {0.25f, 127.5f}, {0.5f, 0.f}}},
        EffectCase{"MoveTo: back-in after the delay",
                   [](Node* n) { Form::MoveTo(n, Vec2(100.f, 0.f), 0.2f); },
                   posX,
                   {{0.2f, 0.f}, {0.45f, 100.f * ease::backIn(0.5f)}, {0.7f, 100.f}}},
        EffectCase{"MoveTo2: exponential-out",
                   [](Node* n) { Form::MoveTo2(n, Vec2(100.f, 0.f), 0.f); },
                   posX,
                   {{0.25f, 100.f * ease::exponentialOut(0.5f)}, {0.5f, 100.f}}},
        EffectCase{"MoveTo3: back-out",
                   [](Node* n) { Form::MoveTo3(n, Vec2(100.f, 0.f), 0.f); },
                   posX,
                   {{0.25f, 100.f * ease::backOut(0.5f)}, {0.5f, 100.f}}},
        EffectCase{"NodeIn: jumps to the start after the delay",
                   [](Node* n) { Form::NodeIn(n, Vec2(50.f, 0.f), Vec2(150.f, 0.f), 0.2f); },
                   posX,
                   {{0.1f, 0.f}, {0.45f, lerp(50.f, 150.f, ease::exponentialOut(0.5f))}, {0.7f, 150.f}}},
        EffectCase{"NodeOut: exponential-in",
                   [](Node* n) { Form::NodeOut(n, Vec2(100.f, 0.f)); },
                   posX,
                   {{0.25f, 100.f * ease::exponentialIn(0.5f)}, {0.5f, 100.f}}},
        EffectCase{"ButtonAction x",
                   [](Node* n) { Form::ButtonAction(n); },
                   scaleX,
                   {{0.05f, 1.15f}, {0.1f, 1.3f}, {0.2f, 0.7f}, {0.25f, 0.85f}, {0.3f, 1.f}}},
        EffectCase{"ButtonAction y",
                   [](Node* n) { Form::ButtonAction(n); },
                   scaleY,
                   {{0.1f, 0.7f}, {0.15f, 1.f}, {0.2f, 1.3f}, {0.3f, 1.f}}},
        EffectCase{"RotateScaleIn rotation",
                   [](Node* n) { Form::RotateScaleIn(n); },
                   rotation,
                   {{0.f, 0.f}, {0.25f, -180.f}, {0.5f, -360.f}}},
        EffectCase{"RotateScaleIn scale",
                   [](Node* n) { Form::RotateScaleIn(n); },
                   scaleX,
                   {{0.f, 0.f}, {0.25f, 0.5f}, {0.5f, 1.f}}},
        EffectCase{"PulseNode repeating",
                   [](Node* n) { Form::PulseNode(n, 1.2f, 0.8f, 0.5f, true, true); },
                   scaleX,
                   {{0.25f, lerp(1.f, 1.2f, ease::exponentialIn(0.5f))},
                    {0.5f, 1.2f},
                    {0.75f, lerp(1.2f, 0.8f, ease::exponentialOut(0.5f))},
                    {1.f, 0.8f},
                    {1.25f, lerp(0.8f, 1.2f, ease::exponentialIn(0.5f))}}},
        EffectCase{"Bounce show x",
                   [](Node* n) { Form::NodeElasticAppear(n); },
                   scaleX,
                   {{0.f, 0.f},
                    {0.04f, lerp(0.f, 0.3f, ease::rateInOut(0.5f, 1.2f))},
                    {0.08f, 0.3f},
                    {0.16f, 0.8f},
                    {0.30f, 1.1f},
                    {0.50f, lerp(1.1f, 1.f, ease::elasticOut(0.5f, 0.3f))},
                    {0.70f, 1.f}}},
        EffectCase{"Bounce show y",
                   [](Node* n) { Form::NodeElasticAppear(n); },
                   scaleY,
                   {{0.08f, 1.1f},
                    {0.12f, lerp(1.1f, 1.1f, 1.f)},
                    {0.23f, lerp(1.1f, 0.6f, ease::rateInOut(0.5f, 1.3f))},
                    {0.30f, 0.6f},
                    {0.70f, 1.f}}},
        EffectCase{"Bounce show after a delay",
                   [](Node* n) { Form::NodeElasticAppear(n, nullptr, 0.2f); },
                   scaleX,
                   {{0.1f, 0.f}, {0.2f, 0.f}, {0.28f, 0.3f}, {0.9f, 1.f}}},
        EffectCase{"Bounce disappear x",
                   [](Node* n) { Form::NodeElasticDisAppear(n); },
                   scaleX,
                   {{0.f, 1.f}, {0.1f, 1.1f}, {0.2f, 0.75f}, {0.3f, 0.3f}, {0.34f, 0.15f}, {0.38f, 0.f}}},
        EffectCase{"Bounce disappear y",
                   [](Node* n) { Form::NodeElasticDisAppear(n); },
                   scaleY,
                   {{0.05f, 0.825f}, {0.1f, 0.65f}, {0.2f, 1.1f}, {0.3f, 1.1f}, {0.38f, 0.f}}}));

// ---- Composition rules --------------------------------------------------------------------------

class FormEffectTest : public GuiTest {};

// A null node must neither crash nor run the callback. Each callback passed here fails the test if
// it is ever called, whether at once or later.
TEST_F(FormEffectTest, EveryEffectIgnoresANullNode)
{
    Form::BulgeNode(nullptr, 0.f, 1.f, [] { FAIL(); });
    Form::BulgeNode(nullptr, Vec2(), Vec2(1.f, 1.f), [] { FAIL(); });
    Form::BulgeNodeReverse(nullptr, 0.f, 1.f, [] { FAIL(); });
    Form::JeteNode3(nullptr, 1.f, 1.f, true, 0.f);
    Form::JeteNode3Scale(nullptr, 1.f, 2.f, 1.f, true, 0.f);
    Form::FadeInNode(nullptr, true, 1.f);
    Form::FadeOutNode(nullptr, 1.f, [] { FAIL(); });
    Form::MoveTo(nullptr, Vec2(), 0.f);
    Form::MoveTo2(nullptr, Vec2(), 0.f);
    Form::MoveTo3(nullptr, Vec2(), 0.f);
    Form::NodeIn(nullptr, Vec2(), Vec2(), 0.f);
    Form::NodeOut(nullptr, Vec2());
    Form::ButtonAction(nullptr, [] { FAIL(); });
    Form::RotateScaleIn(nullptr, [] { FAIL(); });
    Form::PulseNode(nullptr, 1.f, 2.f, 1.f, true, true);
    Form::NodeElasticAppear(
        nullptr, [] { FAIL(); }, 0.f);
    Form::NodeElasticDisAppear(
        nullptr, [] { FAIL(); }, 0.f);
    // Gives a callback that was scheduled somewhere other than on the node a full second to fire
    // and fail the test.
    advance(1.f);
}

// Brackets each callback between two frames before the effect's length and one frame after it,
// then waits another second to catch a repeated call.
TEST_F(FormEffectTest, CallbacksRunAtTheEndOfTheirEffect)
{
    struct Case {
        const char* name;
        std::function<void(Node*, Form::Callback)> run;
        // Seconds from start to callback, start delay included: the delayed elastic case is 0.5 of
        // delay plus 0.7 of effect, so 1.2.
        float duration;
    };
    const Case cases[] = {
        {"BulgeNode", [](Node* n, Form::Callback cb) { Form::BulgeNode(n, 0.f, 1.f, cb); }, 0.3f},
        {"BulgeNodeReverse", [](Node* n, Form::Callback cb) { Form::BulgeNodeReverse(n, 0.f, 1.f, cb); },
         0.4f},
        {"FadeOutNode", [](Node* n, Form::Callback cb) { Form::FadeOutNode(n, 0.5f, cb); }, 0.5f},
        {"ButtonAction", [](Node* n, Form::Callback cb) { Form::ButtonAction(n, cb); }, 0.3f},
        {"RotateScaleIn", [](Node* n, Form::Callback cb) { Form::RotateScaleIn(n, cb); }, 0.5f},
        {"NodeElasticAppear", [](Node* n, Form::Callback cb) { Form::NodeElasticAppear(n, cb, 0.f); }, 0.7f},
        {"NodeElasticAppear delayed",
         [](Node* n, Form::Callback cb) { Form::NodeElasticAppear(n, cb, 0.5f); }, 1.2f},
        {"NodeElasticDisAppear", [](Node* n, Form::Callback cb) { Form::NodeElasticDisAppear(n, cb, 0.f); },
         0.38f},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        scene()->addChild(node);
        // Captured by reference and gone after this iteration, so the node carrying the callback
        // is removed before the loop goes on.
        int calls = 0;
        c.run(node, [&calls] { ++calls; });
        // The effect's clock starts at 0 in this frame, so the times below count from here.
        frames(1);
        advance(c.duration - 2.f * kFrameTime);
        EXPECT_EQ(calls, 0) << c.name << " called early";
        // From two frames short to one frame past the end, which leaves room for rounding of the
        // duration to whole frames.
        advance(3.f * kFrameTime);
        EXPECT_EQ(calls, 1) << c.name;
        advance(1.f);
        EXPECT_EQ(calls, 1) << c.name << " called again";
        node->removeFromParent();
    }
}

// Starts a tagged move, then an effect, and looks two frames later at which actions are left. A
// stopped move means that the effect cleared the node's actions before adding its own.
TEST_F(FormEffectTest, WhatStopsTheNodesRunningActions)
{
    // A long move runs on the node; each effect either replaces it or runs beside it.
    struct Case {
        const char* name;
        std::function<void(Node*)> run;
        // True when the move must still be running beside the effect, false when the effect must
        // have replaced it.
        bool keepsTheMove;
    };
    // The effects need to last longer than the two frames stepped before the check, or their own
    // action would be missing from the count.
    const Case cases[] = {
        {"NodeIn", [](Node* n) { Form::NodeIn(n, Vec2(0.f, 50.f), Vec2(0.f, 60.f), 0.f); }, true},
        {"PulseNode without stop-first", [](Node* n) { Form::PulseNode(n, 1.1f, 0.9f, 0.2f, true, false); },
         true},
        {"PulseNode with stop-first", [](Node* n) { Form::PulseNode(n, 1.1f, 0.9f, 0.2f, true, true); },
         false},
        {"ButtonAction", [](Node* n) { Form::ButtonAction(n); }, false},
        {"BulgeNode", [](Node* n) { Form::BulgeNode(n, 0.f, 1.f); }, false},
        {"JeteNode3Scale", [](Node* n) { Form::JeteNode3Scale(n, 1.f, 1.2f, 0.2f, false, 0.f); }, false},
        {"FadeInNode", [](Node* n) { Form::FadeInNode(n, false, 0.2f); }, false},
        {"NodeOut", [](Node* n) { Form::NodeOut(n, Vec2(5.f, 5.f)); }, false},
        {"NodeElasticAppear", [](Node* n) { Form::NodeElasticAppear(n); }, false},
        {"NodeElasticDisAppear", [](Node* n) { Form::NodeElasticDisAppear(n); }, false},
        {"BulgeNode (x, y)", [](Node* n) { Form::BulgeNode(n, Vec2(0.f, 0.5f), Vec2(1.f, 1.f)); }, false},
        {"BulgeNodeReverse", [](Node* n) { Form::BulgeNodeReverse(n, 0.f, 1.f); }, false},
        {"JeteNode3", [](Node* n) { Form::JeteNode3(n, 10.f, 0.2f, false, 0.f); }, false},
        {"FadeOutNode", [](Node* n) { Form::FadeOutNode(n, 0.5f); }, false},
        {"MoveTo", [](Node* n) { Form::MoveTo(n, Vec2(5.f, 5.f), 0.f); }, false},
        {"MoveTo2", [](Node* n) { Form::MoveTo2(n, Vec2(5.f, 5.f), 0.f); }, false},
        {"MoveTo3", [](Node* n) { Form::MoveTo3(n, Vec2(5.f, 5.f), 0.f); }, false},
        {"RotateScaleIn", [](Node* n) { Form::RotateScaleIn(n); }, false},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        scene()->addChild(node);
        // Five seconds is far longer than the few frames stepped here, so the move can't end by
        // itself and be mistaken for a stopped one.
        engine::Action* move = node->runAction(engine::MoveTo::create(5.f, Vec2(100.f, 0.f)));
        // The tag is used to look the move up again later. Its pointer may dangle by then, as an
        // effect that stops the move can also free it.
        move->setTag(77);
        frames(1);
        c.run(node);
        frames(2);
        EXPECT_EQ(node->getActionByTag(77) != nullptr, c.keepsTheMove) << c.name;
        // The effect counts as a single action however many parts it has: the move and the effect
        // make 2, the effect alone makes 1.
        EXPECT_EQ(node->getNumberOfRunningActions(), c.keepsTheMove ? 2u : 1u) << c.name;
        node->removeFromParent();
    }
}

// Fading out changes the opacity but not the visible flag, so code that wants the node hidden has
// to hide it itself.
TEST_F(FormEffectTest, FadeOutLeavesTheNodeVisibleAndFadeInShowsAHiddenOne)
{
    Node* node = Node::create();
    scene()->addChild(node);
    Form::FadeOutNode(node, 0.2f);
    advance(0.5f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 0);

    node->setVisible(false);
    // A value that is neither 0 nor 255 shows whether the effect resets the opacity before it
    // starts.
    node->setOpacity(200);
    Form::FadeInNode(node, false, 0.2f);
    // Read before a frame is stepped: the node becomes visible in the call itself, while the
    // opacity moves only with the following frames.
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 200) << "not made transparent first";
    advance(0.5f);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(FormEffectTest, ElasticDisappearEndsAtScaleZeroStillVisible)
{
    Node* node = Node::create();
    // Hidden beforehand, so that the first visibility check proves that the effect itself shows
    // the node, and does so at once.
    node->setVisible(false);
    scene()->addChild(node);
    Form::NodeElasticDisAppear(node, nullptr, 0.f);
    EXPECT_TRUE(node->isVisible());
    // Well past the 0.38 s of the effect, so a hide at its end would have happened by now.
    advance(1.f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.f);
}

// The lengths match the last keyframes in the timeline table. Appearing takes 0.08 + 0.08 + 0.14 +
// 0.40 = 0.70 and disappearing 0.10 + 0.10 + 0.10 + 0.08 = 0.38; the small tolerance covers the
// rounding of such sums.
TEST_F(FormEffectTest, TheGeneratedSequencesLastTheirLength)
{
    EXPECT_NEAR(Form::genBounceShowAction()->getDuration(), 0.70f, 1e-5f);
    EXPECT_NEAR(Form::genBounceDisappearAction()->getDuration(), 0.38f, 1e-5f);
}

// ---- The press squash through a finger ----------------------------------------------------------

class ButtonPressTest : public GuiTest {
protected:
    // The base fixture comes first because the form is put on its scene. The form then holds the
    // button and the scene holds the form, so the raw pointers stay usable through the test.
    void SetUp() override
    {
        GuiTest::SetUp();
        form = UIFactory::getInstance()->showForm<ProbeForm>(WINDOW_ID_HOME, WINDOW_ID_HOME);
        scene()->addChild(form);
        button = engine::Button::create("btn_yes.png");
        button->setPosition(320.f, 480.f);
        form->addChild(button);
        // The game's buttons squash on touch began and pass their handler as the callback.
        button->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType type) {
            // Only the start of a touch triggers the squash. The release that ends the same tap is
            // ignored, so one tap starts one squash.
            if (type == engine::Widget::TouchEventType::BEGAN)
                Form::ButtonAction(button, [this] { handled.push_back(elapsed() - pressedAt); });
        });
    }
    // Notes the time before the tap, because the tap itself uses up frames that belong to the
    // measured delay.
    void pressButton()
    {
        pressedAt = elapsed();
        tapNode(button);
    }
    ProbeForm* form = nullptr;
    engine::Button* button = nullptr;
    float pressedAt = 0.f;
    // One entry per handler run, in seconds since the latest press. After a second press, a late
    // handler of the first would also be measured from the second.
    std::vector<float> handled;
};

TEST_F(ButtonPressTest, TheHandlerRunsOnce0point3SecondsAfterThePress)
{
    pressButton();
    // With the two frames of the tap, this stops two frames before 0.3 s.
    advance(0.3f - 4.f * kFrameTime); // the tap itself took two frames
    EXPECT_TRUE(handled.empty());
    // Three more frames reach one frame past 0.3 s, so the handler must have run by now.
    advance(3.f * kFrameTime);
    ASSERT_EQ(handled.size(), 1u);
    // The handler can run only on a frame, so its time may miss 0.3 s by up to about a frame.
    EXPECT_NEAR(handled[0], 0.3f, 1.5f * kFrameTime);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
    advance(1.f);
    EXPECT_EQ(handled.size(), 1u);
}

// The new squash stops the one in progress and its pending callback with it. A button pressed
// again and again therefore calls its handler once, 0.3 s after the last press.
TEST_F(ButtonPressTest, ASecondPressDuringTheSquashRestartsIt)
{
    pressButton();
    advance(0.15f);
    pressButton();
    // If the first press were still pending, its handler would fall due about halfway through this
    // wait and be seen by the next check.
    advance(0.3f - 4.f * kFrameTime);
    EXPECT_TRUE(handled.empty()) << "the first press's handler never runs";
    advance(3.f * kFrameTime);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_NEAR(handled[0], 0.3f, 1.5f * kFrameTime);
    advance(1.f);
    EXPECT_EQ(handled.size(), 1u);
}

// ---- Back key -----------------------------------------------------------------------------------

class BackKeyTest : public GuiTest {};

// Both the scene and the key have to match: the back key elsewhere and other keys at home must
// leave the host alone.
TEST_F(BackKeyTest, OnlyTheBackKeyOnTheHomeSceneAsksForTheExitPrompt)
{
    struct Case {
        ESceneID scene;
        engine::EventKeyboard::KeyCode key;
        // Expected number of ExitAD calls to the host for one key press with one form on stage.
        int exitPrompts;
    };
    using Key = engine::EventKeyboard::KeyCode;
    const Case cases[] = {
        {SCENE_ID_HOME, Key::KEY_BACK, 1},   {SCENE_ID_HOME, Key::KEY_MENU, 0},
        {SCENE_ID_HOME, Key::KEY_ENTER, 0},  {SCENE_ID_LOGO, Key::KEY_BACK, 0},
        {SCENE_ID_SELECT, Key::KEY_BACK, 0}, {SCENE_ID_GAME, Key::KEY_BACK, 0},
    };
    ProbeForm* form = UIFactory::getInstance()->showForm<ProbeForm>(WINDOW_ID_HOME, WINDOW_ID_HOME);
    scene()->addChild(form);
    for (const Case& c : cases) {
        // Sets the field directly instead of switching scenes, so the same form stays on stage for
        // the next case.
        Morvel::getInstance()->currentSceneId = c.scene;
        // Without this, the call from the first case would still be counted in the cases that
        // expect none.
        clearHostCalls();
        pressKey(c.key);
        EXPECT_EQ(hostCallCount("ExitAD"), c.exitPrompts) << "scene " << c.scene << " key " << int(c.key);
    }
}

// The forms react independently: with two on stage, one key press makes two host calls, and the
// upper form does not swallow the key for the lower one.
TEST_F(BackKeyTest, EveryLiveFormOnStageHearsTheKey)
{
    Morvel::getInstance()->currentSceneId = SCENE_ID_HOME;
    ProbeForm* home = UIFactory::getInstance()->showForm<ProbeForm>(WINDOW_ID_HOME, WINDOW_ID_HOME);
    ProbeForm* box =
        UIFactory::getInstance()->showForm<ProbeForm>(WINDOW_ID_MESSAGEBOX, WINDOW_ID_MESSAGEBOX);
    scene()->addChild(home);
    scene()->addChild(box, 200);
    pressBack();
    EXPECT_EQ(hostCallCount("ExitAD"), 2);

    // Drops the two calls already counted, so that the 0 below refers to the second key press
    // alone.
    clearHostCalls();
    box->removeFromParent();
    home->removeFromParent();
    pressBack();
    EXPECT_EQ(hostCallCount("ExitAD"), 0) << "a form that is gone hears nothing";
}

// ---- Going home from a message box -------------------------------------------------------------

class HomeAnswerTest : public GuiTest {};

// Answers other than Yes, including a value that is neither Yes nor No, must leave the current
// scene as it is.
TEST_F(HomeAnswerTest, OnlyYesSwitchesToTheHomeScene)
{
    struct Case {
        MBCLICK_TYPE result;
        // The first expectation relies on the fixture starting in the game scene, as this test
        // does not set it. A case placed after Yes would start from the home scene instead.
        ESceneID sceneAfter;
    };
    // Yes last: it leaves the treatment scene.
    const Case cases[] = {
        {MBCLICK_NO, SCENE_ID_GAME},
        {static_cast<MBCLICK_TYPE>(7), SCENE_ID_GAME},
        {MBCLICK_YES, SCENE_ID_HOME},
    };
    ProbeForm* form = UIFactory::getInstance()->showForm<ProbeForm>(WINDOW_ID_DRAW, WINDOW_ID_DRAW);
    scene()->addChild(form);
    for (const Case& c : cases) {
        form->onHomeBtnCallBack(c.result, nullptr);
        EXPECT_EQ(Morvel::getInstance()->currentSceneId, c.sceneAfter) << "answer " << int(c.result);
    }
}

// ---- Registry and factory -----------------------------------------------------------------------

class WindowRegistryTest : public GuiTest {
protected:
    UIManager* registry() const { return UIManager::getInstance(); }
    UIFactory* factory() const { return UIFactory::getInstance(); }
};

// Registration follows the form's lifetime: showing fills the slot, and destroying the form
// empties it without an explicit release by the test.
TEST_F(WindowRegistryTest, AFormHoldsItsSlotExactlyWhileItExists)
{
    ProbeForm* form = factory()->showForm<ProbeForm>(WINDOW_ID_GOODJOB, WINDOW_ID_GOODJOB);
    ASSERT_NE(form, nullptr);
    scene()->addChild(form);
    EXPECT_EQ(registry()->findForm(WINDOW_ID_GOODJOB), form);
    EXPECT_EQ(form->getWindowId(), WINDOW_ID_GOODJOB);
    // Walks the other slots to show that registering one form fills no slot but its own.
    for (int id = 0; id < UIManager::kSlotCount; ++id) {
        if (id == WINDOW_ID_GOODJOB) continue;
        EXPECT_EQ(registry()->findForm(static_cast<WINDOW_ID>(id)), nullptr) << id;
    }
    form->removeFromParent();
    frames(1); // the frame's pool let go of it
    EXPECT_EQ(registry()->findForm(WINDOW_ID_GOODJOB), nullptr);
}

// Showing an id that is taken returns null and leaves the first form registered, so callers have
// to check the result. Once the first form is destroyed, the same id works again.
TEST_F(WindowRegistryTest, ASecondShowIsRefusedWhileTheFirstFormLives)
{
    ProbeForm* first = factory()->showForm<ProbeForm>(WINDOW_ID_GOODJOB, WINDOW_ID_GOODJOB);
    ASSERT_NE(first, nullptr);
    scene()->addChild(first, 10);
    EXPECT_EQ(factory()->showForm<ProbeForm>(WINDOW_ID_GOODJOB, WINDOW_ID_GOODJOB), nullptr);
    EXPECT_EQ(registry()->findForm(WINDOW_ID_GOODJOB), first);

    first->removeFromParent();
    // Removal alone is not enough: the frame has to end before the last reference is dropped and
    // the slot becomes free.
    frames(1);
    ProbeForm* again = factory()->showForm<ProbeForm>(WINDOW_ID_GOODJOB, WINDOW_ID_GOODJOB);
    EXPECT_NE(again, nullptr);
    // Read before another frame runs, as this second form is never attached and would be freed
    // with it.
    EXPECT_EQ(registry()->findForm(WINDOW_ID_GOODJOB), again);
}

// The result of showForm is not owned by the caller. It must be attached in the same frame, or the
// pointer dangles and the slot is empty again.
TEST_F(WindowRegistryTest, AFormNobodyAttachesIsFreedWithTheFrame)
{
    ASSERT_NE(factory()->showForm<ProbeForm>(WINDOW_ID_BRUSH, WINDOW_ID_BRUSH), nullptr);
    frames(1);
    EXPECT_EQ(registry()->findForm(WINDOW_ID_BRUSH), nullptr);
}

TEST_F(WindowRegistryTest, AFormWhoseInitFailsLeavesItsSlotEmpty)
{
    // The last argument decides whether the probe's init succeeds. On failure the caller gets null
    // and no half-built form.
    EXPECT_EQ(factory()->showForm<ProbeForm>(WINDOW_ID_PICTURE, WINDOW_ID_PICTURE, false), nullptr);
    EXPECT_EQ(registry()->findForm(WINDOW_ID_PICTURE), nullptr);
    // A slot still held by the failed form would make this second show return null, as for a
    // duplicate.
    EXPECT_NE(factory()->showForm<ProbeForm>(WINDOW_ID_PICTURE, WINDOW_ID_PICTURE, true), nullptr)
        << "nothing left behind";
}

// The factory still builds a form for this id, but the registry refuses it, both through the
// factory and when asked directly. The loop makes sure that it did not end up in some other slot.
TEST_F(WindowRegistryTest, NoWindowHasNoSlot)
{
    ProbeForm* form = factory()->showForm<ProbeForm>(WINDOW_ID_NONE, WINDOW_ID_NONE);
    ASSERT_NE(form, nullptr) << "such a form can exist, it is only not registered";
    scene()->addChild(form);
    EXPECT_EQ(registry()->findForm(WINDOW_ID_NONE), nullptr);
    EXPECT_EQ(registry()->createForm(WINDOW_ID_NONE, form), nullptr);
    for (int id = 0; id < UIManager::kSlotCount; ++id) {
        EXPECT_EQ(registry()->findForm(static_cast<WINDOW_ID>(id)), nullptr) << id;
    }
}

// Tries ids above and below the table on create, find and release. A registered home form serves
// as the witness that a bad id does not disturb a real slot.
TEST_F(WindowRegistryTest, AnIdOutsideTheTableIsLoggedAndTouchesNothing)
{
    testsupport::LogCapture log;
    ProbeForm* form = factory()->showForm<ProbeForm>(WINDOW_ID_HOME, WINDOW_ID_HOME);
    scene()->addChild(form);
    EXPECT_EQ(registry()->createForm(static_cast<WINDOW_ID>(23), form), nullptr);
    EXPECT_EQ(registry()->findForm(static_cast<WINDOW_ID>(-7)), nullptr);
    registry()->releaseForm(static_cast<WINDOW_ID>(1000));
    EXPECT_TRUE(log.containsError({"Classes/GUI/UIManager", "line:"}));
    EXPECT_EQ(registry()->findForm(WINDOW_ID_HOME), form);
}

TEST_F(WindowRegistryTest, AMissingLayoutWidgetIsLoggedAndNull)
{
    ProbeForm* form = factory()->showForm<ProbeForm>(WINDOW_ID_HOME, WINDOW_ID_HOME);
    scene()->addChild(form);
    ASSERT_TRUE(form->loadRootLayout("UI_MessageBox.json", 0));
    // Capturing starts after the layout is loaded, so messages from loading can't affect the check
    // for an empty log.
    testsupport::LogCapture log;
    EXPECT_NE(form->seekWidget("Button_yes"), nullptr);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(form->seekWidget("Button_maybe"), nullptr);
    // The message has to name both the layout and the widget, so that a misspelt name can be
    // traced to its file.
    EXPECT_TRUE(log.containsError({"UI_MessageBox.json", "Button_maybe"}));
}

// The expected height is read from the same host bridge that reports the banner, so the test is
// not tied to a fixed number.
TEST_F(WindowRegistryTest, TheBannerStripSpansTheWindowAtTheBannersHeight)
{
    ProbeForm* form = factory()->showForm<ProbeForm>(WINDOW_ID_HOME, WINDOW_ID_HOME);
    scene()->addChild(form);
    form->addBannerStrip();
    Node* strip = nullptr;
    for (Node* child : form->getChildren()) {
        // The strip is recognised by its z-order of 10. Another child at that order would be
        // picked instead if it came later in the list.
        if (child->getLocalZOrder() == 10) strip = child;
    }
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(strip->getContentSize().width, director()->getWinSize().width);
    EXPECT_FLOAT_EQ(strip->getContentSize().height,
                    static_cast<float>(KeshJni::getInstance()->GetBannerHeight()));
    EXPECT_EQ(strip->getDisplayedColor(), engine::Color3B(255, 255, 255));
}

} // namespace
