/*
 * Checks the headless test fixture itself: the scene and paths it sets up, how it steps time, and
 * how it simulates touches and finds nodes. The options give every test here a design size twice
 * the frame size. Tests work in design units and move the game only through calls such as advance,
 * frames and drag, so the expected frame counts and positions are exact or nearly so.
 */
#include <gtest/gtest.h>

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/FileUtils.h"
#include "core/SettingsStore.h"
#include "core/Touch.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "support/HeadlessTest.h"

using engine::Node;
using engine::Vec2;

namespace {

class HeadlessFixtureTest : public testsupport::HeadlessTest {
protected:
    // The design is twice the frame in both directions, so a mix-up of frame and design units
    // would show as a factor of two. The search path is given without a closing slash, and the
    // first test expects one to have been added.
    Options options() const override
    {
        Options o;
        o.frameSize = {320.f, 480.f};
        o.designSize = {640.f, 960.f};
        o.searchPaths = {fixturesDir()};
        return o;
    }
};

TEST_F(HeadlessFixtureTest, GivesAFreshRunningSceneAndAPrivateWritablePath)
{
    ASSERT_NE(scene(), nullptr);
    EXPECT_TRUE(scene()->isRunning());
    EXPECT_EQ(director()->getWinSize(), engine::Size(640.f, 960.f));
    EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), writablePath());
    EXPECT_EQ(writablePath().back(), '/');
    EXPECT_EQ(engine::SettingsStore::getInstance()->getFilePath(), writablePath() + "settings.txt");
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{fixturesDir() + "/"}));
}

TEST_F(HeadlessFixtureTest, AdvanceStepsWholeFrames)
{
    const unsigned before = director()->getTotalFrames();
    advance(0.5f);
    // Half a second is 30 frames, so one frame stands for 1/60 s.
    EXPECT_EQ(director()->getTotalFrames() - before, 30u);
    frames(2);
    EXPECT_EQ(director()->getTotalFrames() - before, 32u);
}

TEST_F(HeadlessFixtureTest, DragMovesInEvenStepsOverTime)
{
    Node* pad = Node::create();
    pad->setContentSize({640.f, 960.f});
    scene()->addChild(pad);
    std::vector<Vec2> path;
    std::vector<float> times;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        path.push_back(t->getLocation());
        times.push_back(elapsed());
        // Returning true claims the touch. Without that the listener would get no moves and no
        // end.
        return true;
    };
    listener->onTouchMoved = [&](engine::Touch* t, engine::Event*) {
        path.push_back(t->getLocation());
        times.push_back(elapsed());
    };
    // The end of the touch goes through the same recorder, so the last position appears twice: one
    // begin, four moves and one end make six entries.
    listener->onTouchEnded = listener->onTouchMoved;
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, pad);

    drag(Vec2(0.f, 0.f), Vec2(100.f, 40.f), 0.2f, 4);
    // Four steps split (100, 40) into moves of (25, 10).
    const std::vector<Vec2> expected = {{0.f, 0.f},   {25.f, 10.f},  {50.f, 20.f},
                                        {75.f, 30.f}, {100.f, 40.f}, {100.f, 40.f}};
    EXPECT_EQ(path, expected);
    ASSERT_EQ(times.size(), 6u);
    // Entry 0 is the begin and entry 4 the last move, so the moves alone fill the 0.2 s. The
    // tolerance allows for summing frame times as floats.
    EXPECT_NEAR(times[4] - times[0], 0.2f, 1e-4f);
}

TEST_F(HeadlessFixtureTest, TapNodeHitsTheCentreOfATransformedNode)
{
    Node* parent = Node::create();
    Node* target = Node::create();
    ASSERT_TRUE(parent && target);
    parent->setPosition(200.f, 300.f);
    parent->setScale(2.f);
    scene()->addChild(parent);
    target->setContentSize({40.f, 20.f});
    // The anchor at the corner makes the node turn about its own origin, which the sum below
    // relies on.
    target->setAnchorPoint({0.f, 0.f});
    target->setRotation(90.f);
    parent->addChild(target);
    // Rotated a quarter turn clockwise about its origin, the centre (20, 10) sits at (10, -20) in the
    // parent, which is scaled twice about (200, 300).
    EXPECT_TRUE(tapNode(target).fuzzyEquals(Vec2(220.f, 260.f), 1e-3f));
}

TEST_F(HeadlessFixtureTest, FindByNamePrefersTheFrontMostVisibleNode)
{
    auto named = [](const std::string& name) {
        Node* n = Node::create();
        n->setName(name);
        return n;
    };
    Node* back = named("Button_ok");
    Node* front = named("Button_ok");
    Node* hiddenFront = named("Button_ok");
    Node* hiddenPanel = named("Panel");
    Node* panel = named("Panel_top");
    scene()->addChild(back, 0);
    scene()->addChild(panel, 5);
    panel->addChild(front);
    scene()->addChild(hiddenPanel, 9);
    hiddenPanel->setVisible(false);
    // This node is itself visible and is hidden only through its parent, so the search has to take
    // the ancestors into account.
    hiddenPanel->addChild(hiddenFront);

    EXPECT_EQ(testsupport::findByName(scene(), "Button_ok"), front);
    // Hiding the panel takes its child out of the running, which leaves the node at the back as
    // the only visible match.
    panel->setVisible(false);
    EXPECT_EQ(testsupport::findByName(scene(), "Button_ok"), back);
    back->setVisible(false);
    EXPECT_EQ(testsupport::findByName(scene(), "Button_ok"), hiddenFront); // none visible: the last drawn
    EXPECT_EQ(testsupport::findByName(scene(), "Panel_top"), panel);
    EXPECT_EQ(testsupport::findByName(scene(), "nothing"), nullptr);
}

} // namespace
