/*
 * Plays finger gestures on a button inside a 640 x 960 panel and checks which touch events the
 * button reports, and in what order. SetUp() builds the panel and button and attaches a log;
 * touches then go in through play(), tap() or single down(), move() and up() calls, and the log is
 * mostly compared as one string. The table test rebuilds this stage for each case, so a case may
 * change the button or panel freely.
 */
#include <functional>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "core/EventDispatcher.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

using engine::Button;
using engine::ImageView;
using engine::Layout;
using engine::Vec2;
using engine::Widget;
using uitest::Type;

namespace {

// The button is 40 x 20 (its normal picture), centred at (200, 300): x 180..220, y 290..310.
const Vec2 kInside(200.f, 300.f);
// With the panel narrowed to 200 and clipping on, only x 180..200 of the button is left: 185 falls
// in it and 215 does not, though both lie on the button.
const Vec2 kNearLeftEdge(185.f, 300.f);
const Vec2 kNearRightEdge(215.f, 300.f);
const Vec2 kOutside(300.f, 300.f);

struct Step {
    enum Kind { Down, Move, Up, Cancel } kind;
    Vec2 at;
};

// prepare runs on a newly built stage just before the gesture. expected is in the form describe()
// gives, so an empty string means the button reported nothing.
struct TouchCase {
    const char* what;
    std::function<void(Button*, Layout*)> prepare;
    std::vector<Step> gesture;
    const char* expected;
};

class WidgetTouchTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        panel = Layout::create();
        panel->setContentSize(engine::Size(640.f, 960.f));
        scene()->addChild(panel);
        button = Button::create("btn_normal.png", "btn_pressed.png", "btn_disabled.png");
        button->setPosition(kInside);
        panel->addChild(button);
        // The table test calls SetUp() again on the same fixture object, so without this the
        // events of the previous case would still be in the log.
        log.events.clear();
        log.attach(button);
    }

    void play(const std::vector<Step>& gesture)
    {
        for (const Step& s : gesture) {
            switch (s.kind) {
            case Step::Down:
                down(s.at);
                break;
            case Step::Move:
                move(s.at);
                break;
            case Step::Up:
                up(s.at);
                break;
            case Step::Cancel:
                // A cancel carries no position, so the point of the step is ignored.
                cancel();
                break;
            }
            frames(1);
        }
    }

    Layout* panel = nullptr;
    Button* button = nullptr;
    uitest::EventLog log;
};

const auto kNothing = [](Button*, Layout*) {};
const std::vector<Step> kTapInside = {{Step::Down, kInside}, {Step::Up, kInside}};

// A touch has to begin on the button for any event to follow. After that moves are reported even
// outside it, and the place of release decides the last event: ENDED over the button, CANCELED
// elsewhere.
TEST_F(WidgetTouchTest, DeliversTheEventsTheTouchRulesGive)
{
    // Two cases rest on numbers: scaling by 2 widens the button to x 160..240, so 235 hits it, and
    // moving the panel by 100 puts the button at x 280..320, so a tap at 200 misses.
    const std::vector<TouchCase> cases = {
        {"press and release inside", kNothing, kTapInside, "BEGAN ENDED"},
        {"release outside",
         kNothing,
         {{Step::Down, kInside}, {Step::Move, kOutside}, {Step::Up, kOutside}},
         "BEGAN MOVED CANCELED"},
        {"leave and come back",
         kNothing,
         {{Step::Down, kInside}, {Step::Move, kOutside}, {Step::Move, kInside}, {Step::Up, kInside}},
         "BEGAN MOVED MOVED ENDED"},
        {"touch cancelled by the system",
         kNothing,
         {{Step::Down, kInside}, {Step::Cancel, kInside}},
         "BEGAN CANCELED"},
        {"begins outside",
         kNothing,
         {{Step::Down, kOutside}, {Step::Move, kInside}, {Step::Up, kInside}},
         ""},
        {"disabled", [](Button* b, Layout*) { b->setEnabled(false); }, kTapInside, ""},
        {"invisible", [](Button* b, Layout*) { b->setVisible(false); }, kTapInside, ""},
        {"invisible ancestor", [](Button*, Layout* p) { p->setVisible(false); }, kTapInside, ""},
        {"touch not enabled", [](Button* b, Layout*) { b->setTouchEnabled(false); }, kTapInside, ""},
        {"clipped away by a panel",
         [](Button*, Layout* p) {
             p->setContentSize(engine::Size(200.f, 960.f));
             p->setClippingEnabled(true);
         },
         {{Step::Down, kNearRightEdge}, {Step::Up, kNearRightEdge}},
         ""},
        {"inside the clipping panel",
         [](Button*, Layout* p) {
             p->setContentSize(engine::Size(200.f, 960.f));
             p->setClippingEnabled(true);
         },
         {{Step::Down, kNearLeftEdge}, {Step::Up, kNearLeftEdge}},
         "BEGAN ENDED"},
        {"scaled up, touched beyond the unscaled edge",
         [](Button* b, Layout*) { b->setScale(2.f); },
         {{Step::Down, Vec2(235.f, 300.f)}, {Step::Up, Vec2(235.f, 300.f)}},
         "BEGAN ENDED"},
        {"panel moved away", [](Button*, Layout* p) { p->setPosition(Vec2(100.f, 0.f)); }, kTapInside, ""},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework has already run SetUp() once, so the stage is taken down before it is
        // built again. The last case leaves it standing for the closing TearDown().
        TearDown();
        SetUp();
        c.prepare(button, panel);
        play(c.gesture);
        EXPECT_EQ(uitest::describe(log.events), c.expected);
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST_F(WidgetTouchTest, RecordsWhereTheTouchBeganMovedAndEnded)
{
    // The release is far off the button and differs from the last move, so the end position has to
    // come from the up itself and not from the move before it.
    play({{Step::Down, Vec2(190.f, 295.f)}, {Step::Move, Vec2(205.f, 301.f)}, {Step::Up, Vec2(400.f, 10.f)}});
    EXPECT_EQ(button->getTouchBeganPosition(), Vec2(190.f, 295.f));
    EXPECT_EQ(button->getTouchMovePosition(), Vec2(205.f, 301.f));
    EXPECT_EQ(button->getTouchEndPosition(), Vec2(400.f, 10.f));
}

TEST_F(WidgetTouchTest, ShowsThePressedPictureOnlyWhileTheFingerIsOverIt)
{
    EXPECT_EQ(button->getShownLook(), Button::Look::NORMAL);
    down(kInside);
    EXPECT_EQ(button->getShownLook(), Button::Look::PRESSED);
    move(kOutside);
    EXPECT_EQ(button->getShownLook(), Button::Look::NORMAL);
    move(kInside);
    EXPECT_EQ(button->getShownLook(), Button::Look::PRESSED);
    up(kInside);
    EXPECT_EQ(button->getShownLook(), Button::Look::NORMAL);
    // Turning brightness off is enough to change the look; setEnabled() is not called here.
    button->setBright(false);
    EXPECT_EQ(button->getShownLook(), Button::Look::DISABLED);
    EXPECT_TRUE(button->getShownPicture()->isVisible());
    // Without a disabled picture the normal one stands in.
    button->loadTextureDisabled("");
    EXPECT_EQ(button->getShownLook(), Button::Look::NORMAL);
}

TEST_F(WidgetTouchTest, FrontWidgetSwallowsUnlessToldNotTo)
{
    // A second button exactly over the first, added later so it is in front.
    Button* front = Button::create("btn_normal.png");
    front->setPosition(kInside);
    panel->addChild(front);
    uitest::EventLog frontLog;
    frontLog.attach(front);

    tap(kInside);
    EXPECT_EQ(uitest::describe(frontLog.events), "BEGAN ENDED");
    EXPECT_EQ(uitest::describe(log.events), "");

    frontLog.events.clear();
    // The first tap left the log of the rear button empty, so what it holds after the next tap
    // comes from that tap alone.
    front->setSwallowTouches(false);
    tap(kInside);
    EXPECT_EQ(uitest::describe(frontLog.events), "BEGAN ENDED");
    EXPECT_EQ(uitest::describe(log.events), "BEGAN ENDED");

    // A front widget that takes no touches lets them through to the one behind.
    frontLog.events.clear();
    log.events.clear();
    front->setSwallowTouches(true);
    front->setTouchEnabled(false);
    tap(kInside);
    EXPECT_EQ(uitest::describe(frontLog.events), "");
    EXPECT_EQ(uitest::describe(log.events), "BEGAN ENDED");
}

TEST_F(WidgetTouchTest, AHandlerMayRemoveItsWidgetFromTheTree)
{
    // The game's close buttons remove their whole form on touch ended.
    int ended = 0;
    button->addTouchEventListener([&](engine::Ref* sender, Type type) {
        EXPECT_EQ(sender, button);
        if (type == Type::ENDED) {
            ++ended;
            // This takes the button's parent off the scene while the button's own event is still
            // being delivered.
            panel->removeFromParent();
        }
    });
    tap(kInside);
    frames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    tap(kInside);
    EXPECT_EQ(ended, 1);
}

TEST_F(WidgetTouchTest, TakesTouchesAgainAfterBeingPutBackOnStage)
{
    // Taking a widget out with cleanup drops its listener; putting it back must restore it.
    button->retain();
    // Removal ends the panel's hold on the button, so the retain() above keeps it alive until
    // addChild() gives it an owner again; release() must come after that.
    button->removeFromParentAndCleanup(true);
    tap(kInside);
    EXPECT_EQ(uitest::describe(log.events), "");
    panel->addChild(button);
    button->release();
    tap(kInside);
    EXPECT_EQ(uitest::describe(log.events), "BEGAN ENDED");
}

TEST_F(WidgetTouchTest, ImagesTakeTouchesOnlyWhenEnabled)
{
    // The image sits at (500, 500), well clear of the button, which ends at x 220, so the two
    // cannot compete for the tap.
    ImageView* image = ImageView::create("icon.png");
    image->setPosition(Vec2(500.f, 500.f));
    panel->addChild(image);
    uitest::EventLog imageLog;
    imageLog.attach(image);
    tap(Vec2(500.f, 500.f));
    EXPECT_EQ(uitest::describe(imageLog.events), "");
    image->setTouchEnabled(true);
    tap(Vec2(500.f, 500.f));
    EXPECT_EQ(uitest::describe(imageLog.events), "BEGAN ENDED");
}

} // namespace
