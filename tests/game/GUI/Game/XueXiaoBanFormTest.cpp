/*
 * Checks the clot puzzle, a board where four wandering clots are dragged to hidden spots. The
 * fixture opens the board and turns a wanted distance between a clot's corner and its spot's
 * corner into a finger movement, which the drag tests share. The tests cover the hint hand, the
 * wandering, single placements, completion in several orders, a wide window and a missing picture.
 * Clots are calmed before exact placements, because wandering and squashing would shift the corner
 * being measured.
 */
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "App/DesignResolution.h"
#include "GUI/Game/XueXiaoBanForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "anim/ParticleSystem.h"
#include "game/GUI/GuiTest.h"
#include "render/SpriteFrameCache.h"
#include "scene/Sprite.h"
#include "support/LogCapture.h"
#include "ui/ImageView.h"

namespace {

using engine::Vec2;

class XueXiaoBanTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // As the game sets them for the window.
        const engine::Size win = director()->getWinSize();
        // Set before the board is shown, so that it is laid out for this window; a 640 x 960
        // window gives a scale of 1 both ways.
        DESIGN_W = win.width;
        DESIGN_H = win.height;
        SCALE_W = win.width / 640.f;
        SCALE_H = win.height / 960.f;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Picture/game.plist");
        board = UIFactory::getInstance()->showXueXiaoBanForm();
        ASSERT_NE(board, nullptr);
        scene()->addChild(board, 2);
        advance(0.35f); // the board has popped up
    }
    bool open() const { return UIManager::getInstance()->findForm(WINDOW_ID_XUEXIAOBAN) != nullptr; }
    static Vec2 corner(const engine::Node* node) { return node->convertToWorldSpace(Vec2(0.f, 0.f)); }
    // The finger offset that brings clot i's bottom-left corner `offset` away from its spot's.
    Vec2 reach(int i, const Vec2& offset) const
    {
        engine::ImageView* clot = board->getClot(i);
        // Measured from the clot's home, not from where it has wandered to. With the home corner
        // at (100, 200), the spot's at (400, 600) and an offset of (5, 5), the finger has to
        // travel (305, 405).
        const Vec2 homeCorner =
            clot->getParent()->convertToWorldSpace(board->getClotHome(i) - clot->getAnchorPointInPoints());
        return corner(board->getSpot(i)) + offset - homeCorner;
    }
    // Still and round, so the corner is exactly where the finger puts it.
    void calm(int i)
    {
        board->XuekuaiAction(board->getClot(i), false);
        board->getClot(i)->setScale(1.f);
    }
    void place(int i)
    {
        calm(i);
        const Vec2 start = worldCenter(board->getClot(i));
        // An offset of (5, 5) is well inside the 20 x 20 catching square, so this drag is meant to
        // succeed.
        drag(start, start + reach(i, Vec2(5.f, 5.f)), 0.3f, 10);
    }

    XueXiaoBanForm* board = nullptr;
};

TEST_F(XueXiaoBanTest, FourWanderingClotsHiddenSpotsAndAHandShowingTheFirstMove)
{
    for (int i = 0; i < XueXiaoBanForm::CLOT_COUNT; ++i) {
        SCOPED_TRACE(i);
        engine::ImageView* clot = board->getClot(i);
        ASSERT_NE(clot, nullptr);
        // Names count from 1 and tags from 0: clot 0 is Image_21 and its spot is Image_11.
        EXPECT_EQ(clot->getName(), "Image_2" + std::to_string(i + 1));
        EXPECT_EQ(clot->getTag(), i);
        EXPECT_EQ(board->getSpot(i)->getName(), "Image_1" + std::to_string(i + 1));
        EXPECT_FALSE(board->getSpot(i)->isVisible());
        EXPECT_GT(clot->getNumberOfRunningActions(), 0u);
        EXPECT_FALSE(board->isPlaced(i));
    }
    engine::Sprite* hand = board->getHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getParent(), widget("Image_bg"));
    // The hand starts a third of its own height below the home of the first clot.
    const Vec2 start(board->getClotHome(0).x, board->getClotHome(0).y - hand->getContentSize().height / 3.f);
    EXPECT_TRUE(hand->isVisible());

    // Rests 1 s, shrinks in 0.5 s, goes to the first spot in 1 s, grows again, and starts over.
    advance(0.65f); // 1 s since it started
    EXPECT_NEAR(hand->getPosition().x, start.x, 0.01f);
    EXPECT_NEAR(hand->getPosition().y, start.y, 0.01f);
    // Now 2.5 s in: 1 s of rest, 0.5 s of shrinking and 1 s of travel, so the hand is at the spot
    // and still half size.
    advance(1.5f);
    EXPECT_NEAR(hand->getScale(), 0.5f, 0.02f);
    const Vec2 spot = board->getSpot(0)->getPosition();
    // Within a frame's way.
    EXPECT_NEAR(hand->getPosition().x, spot.x, 7.f);
    EXPECT_NEAR(hand->getPosition().y, spot.y, 7.f);
    // At 3.1 s the growing is over and the next round has begun, with the hand resting at its
    // start in full size.
    advance(0.6f);
    EXPECT_NEAR(hand->getPosition().x, start.x, 0.01f);
    EXPECT_NEAR(hand->getScale(), 1.f, 0.01f);
}

TEST_F(XueXiaoBanTest, TheWanderRowIsAUniformDrawAndEveryRowIsALoop)
{
    // A fixed seed keeps the counts the same from run to run on one platform.
    std::srand(20260101);
    int counts[XueXiaoBanForm::WANDER_ROWS] = {};
    for (int n = 0; n < 8000; ++n) {
        // Without a clot the call still draws a row, so the draw can be counted without moving
        // anything.
        board->XuekuaiAction(nullptr, true);
        const int row = board->getLastWanderRow();
        // The range is asserted before the row is used as an index into the counts.
        ASSERT_GE(row, 0);
        ASSERT_LT(row, XueXiaoBanForm::WANDER_ROWS);
        ++counts[row];
    }
    for (int count : counts) {
        // The band is 15 percent either side of 1000, the even share of 8000 draws over eight
        // rows.
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }

    engine::ImageView* clot = board->getClot(2);
    const Vec2 home = board->getClotHome(2);
    for (int row = 0; row < XueXiaoBanForm::WANDER_ROWS; ++row) {
        SCOPED_TRACE(row);
        // The row cannot be asked for, so the draw is repeated until it comes up. The clot goes
        // back home before each try, since the table's offsets are checked from there.
        do {
            clot->setPosition(home);
            board->XuekuaiAction(clot, true);
        } while (board->getLastWanderRow() != row);
        frames(1);
        // The squash peaks at 0.3 s, wider and flatter; by 0.9 s the clot is round again and at
        // the row's first offset.
        advance(0.3f);
        EXPECT_NEAR(clot->getScaleX(), 1.1f, 0.01f);
        EXPECT_NEAR(clot->getScaleY(), 0.9f, 0.01f);
        advance(0.6f);
        const Vec2 first = home + XueXiaoBanForm::WANDER_TABLE[row][0] * XueXiaoBanForm::WANDER_SCALE;
        EXPECT_NEAR(clot->getPosition().x, first.x, 0.01f);
        EXPECT_NEAR(clot->getPosition().y, first.y, 0.01f);
        EXPECT_NEAR(clot->getScale(), 1.f, 0.01f);
        // At 3.6 s, four times the 0.9 s of the first step, the clot is back home, so repeating
        // the row does not make it drift.
        advance(2.7f);
        EXPECT_NEAR(clot->getPosition().x, home.x, 0.01f);
        EXPECT_NEAR(clot->getPosition().y, home.y, 0.01f);
    }
}

TEST_F(XueXiaoBanTest, AClotReleasedShortOfItsSpotGlidesHomeAndStopsWandering)
{
    engine::ImageView* clot = board->getClot(1);
    const Vec2 home = board->getClotHome(1);
    const Vec2 start = worldCenter(clot);
    // Ends 40 points left of the spot's corner, outside the catching square, so letting go must
    // not place it.
    drag(start, start + reach(1, Vec2(-40.f, 0.f)), 0.3f, 10);
    EXPECT_FALSE(board->isPlaced(1));
    EXPECT_TRUE(clot->isVisible());
    EXPECT_FALSE(board->getSpot(1)->isVisible());
    advance(0.2f);
    // Checked in mid-glide, to tell gliding from jumping straight home.
    EXPECT_GT(clot->getPosition().distance(home), 20.f) << "on its way home";
    advance(0.35f);
    EXPECT_EQ(clot->getPosition(), home);
    // The touch may catch the clot in mid-squash, so its scale is compared with itself later, not
    // with 1.
    const float scaleX = clot->getScaleX();
    advance(3.f);
    EXPECT_EQ(clot->getPosition(), home) << "it wanders no more";
    EXPECT_EQ(clot->getScaleX(), scaleX);
    EXPECT_EQ(clot->getNumberOfRunningActions(), 0u);
}

TEST_F(XueXiaoBanTest, TheHandGoesAtTheFirstTouchOfAnyClotForGood)
{
    engine::Sprite* hand = board->getHand();
    ASSERT_NE(hand, nullptr);
    // The hand points at clot 0; touching another one must dismiss it just the same.
    engine::ImageView* clot = board->getClot(3);
    down(worldCenter(clot));
    EXPECT_FALSE(hand->isVisible());
    // The hand's actions must end too, not just its visibility.
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    up(worldCenter(clot));
    // Two full rounds of the hand's 3 s loop, long enough for it to show up again if it were still
    // running.
    advance(6.f);
    EXPECT_FALSE(hand->isVisible());
    tapNode(board->getClot(0));
    advance(1.f);
    EXPECT_FALSE(hand->isVisible());
}

// One corner offset and whether it counts as a hit. Both edges of the square belong to it: 20 is
// still placed, 20.5 and -0.5 are not.
struct PlacementCase {
    const char* name;
    Vec2 offset;
    bool placed;
};

// GoogleTest finds this by argument lookup and prints the case name instead of raw bytes when a
// test fails.
void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.name;
}

// The clot's bottom-left corner against the 20 x 20 square right of and above its spot's.
const PlacementCase kPlacements[] = {
    {"OnTheCorner", {0.f, 0.f}, true},   {"Inside", {10.f, 7.f}, true},
    {"FarEdges", {20.f, 20.f}, true},    {"PastTheRight", {20.5f, 0.f}, false},
    {"PastTheTop", {0.f, 20.5f}, false}, {"LeftOfIt", {-0.5f, 10.f}, false},
    {"BelowIt", {10.f, -0.5f}, false},
};

class XueXiaoBanPlacementTest : public XueXiaoBanTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(XueXiaoBanPlacementTest, AClotIsPlacedWhileTheFingerMoves)
{
    const PlacementCase& c = GetParam();
    calm(2);
    engine::ImageView* clot = board->getClot(2);
    engine::ImageView* spot = board->getSpot(2);
    const Vec2 start = worldCenter(clot);
    clearSounds();
    down(start);
    // The finger is still down during the checks that follow, so placing cannot depend on letting
    // go.
    move(start + reach(2, c.offset));
    EXPECT_EQ(board->isPlaced(2), c.placed);
    EXPECT_EQ(clot->isVisible(), !c.placed);
    EXPECT_EQ(spot->isVisible(), c.placed);
    EXPECT_EQ(spot->getChildByTag(XueXiaoBanForm::BURST_TAG) != nullptr, c.placed);
    EXPECT_EQ(timesPlayed("item_complete.ogg"), c.placed ? 1 : 0);

    // The finger goes on over the spot: one arrival, one sound, one burst.
    move(start + reach(2, Vec2(10.f, 10.f)));
    frames(2);
    // The move to (10, 10) has placed the clots that missed before, and for those already placed
    // it must change nothing. From here on each case expects the same single arrival.
    move(start + reach(2, Vec2(12.f, 10.f)));
    EXPECT_TRUE(board->isPlaced(2));
    EXPECT_EQ(timesPlayed("item_complete.ogg"), 1);
    int bursts = 0;
    // Counts by type rather than by tag, as a lookup by tag would return one child and hide a
    // second burst.
    for (engine::Node* child : spot->getChildren())
        bursts += dynamic_cast<engine::ParticleSystem*>(child) ? 1 : 0;
    EXPECT_EQ(bursts, 1);
    up(start + reach(2, Vec2(12.f, 10.f)));
    frames(40);
    EXPECT_FALSE(clot->isVisible());
    EXPECT_TRUE(spot->isVisible());
    EXPECT_TRUE(open()) << "one clot is not the board";
}

INSTANTIATE_TEST_SUITE_P(Corners, XueXiaoBanPlacementTest, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

class XueXiaoBanOrderTest : public XueXiaoBanTest, public testing::WithParamInterface<std::vector<int>> {};

TEST_P(XueXiaoBanOrderTest, AnyOrderCompletesCelebratesAndClosesThreeSecondsLater)
{
    const std::vector<int>& order = GetParam();
    for (size_t n = 0; n < order.size(); ++n) {
        place(order[n]);
        EXPECT_TRUE(board->isPlaced(order[n]));
        // The celebration must be absent after each of the earlier clots and appear with the last
        // one, when n + 1 reaches the length of the order.
        EXPECT_EQ(board->getChildByTag(XueXiaoBanForm::CELEBRATION_TAG) != nullptr, n + 1 == order.size());
    }
    engine::Node* celebration = board->getChildByTag(XueXiaoBanForm::CELEBRATION_TAG);
    ASSERT_NE(dynamic_cast<engine::ParticleSystem*>(celebration), nullptr);
    // Half of the 640 point width, near the bottom edge.
    EXPECT_EQ(celebration->getPosition(), Vec2(320.f, 50.f));
    EXPECT_EQ(celebration->getLocalZOrder(), 11);
    EXPECT_EQ(timesPlayed("menu_complete.ogg"), 1);

    // Only once, whatever comes after.
    board->onHitComplete();
    // Calling the completion again by hand must not replay the sound.
    EXPECT_EQ(timesPlayed("menu_complete.ogg"), 1);

    testsupport::LogCapture log;
    // Brackets the 3 s delay: open at 2.9 s, closed by 3.05 s.
    advance(2.9f);
    EXPECT_TRUE(open());
    advance(0.15f);
    EXPECT_FALSE(open());
    frames(1);
}

INSTANTIATE_TEST_SUITE_P(Orders, XueXiaoBanOrderTest,
                         testing::Values(std::vector<int>{0, 1, 2, 3}, std::vector<int>{3, 1, 0, 2},
                                         std::vector<int>{2, 3, 1, 0}));

class WideXueXiaoBanTest : public XueXiaoBanTest {
protected:
    // Changes only the window; the inherited set-up derives the scales from it, so the same
    // helpers work here.
    Options options() const override { return wideOptions(); }
};

TEST_F(WideXueXiaoBanTest, TheBoardIsCentredAndStillPlays)
{
    // The middle of a window 1536 points wide.
    EXPECT_FLOAT_EQ(worldCenter(widget("Image_bg")).x, 768.f);
    EXPECT_EQ(board->getRootLayout()->getContentSize(), director()->getWinSize());
    for (int i : {0, 1, 2, 3}) place(i);
    engine::Node* celebration = board->getChildByTag(XueXiaoBanForm::CELEBRATION_TAG);
    ASSERT_NE(celebration, nullptr);
    EXPECT_EQ(celebration->getPosition(), Vec2(768.f, 50.f)) << "at the bottom centre";
}

// Builds on the plain GUI fixture because XueXiaoBanTest would load the sheet with the hand before
// the test starts.
class XueXiaoBanBrokenTest : public GuiTest {};

TEST_F(XueXiaoBanBrokenTest, WithoutTheHandPictureTheBoardStillPlays)
{
    // The hand's sheet is not loaded.
    testsupport::LogCapture log;
    XueXiaoBanForm* board = UIFactory::getInstance()->showXueXiaoBanForm();
    ASSERT_NE(board, nullptr);
    scene()->addChild(board, 2);
    // The capture has to be running before the board is shown, as the missing picture is reported
    // while the board is built.
    EXPECT_TRUE(log.containsError({"shou.png"}));
    EXPECT_EQ(board->getHand(), nullptr);
    advance(0.35f);
    // The first touch is what normally dismisses the hand, so it must also cope with there being
    // none. The tap releases the clot away from its spot, and it ends up home.
    tapNode(board->getClot(0));
    advance(1.f);
    EXPECT_EQ(board->getClot(0)->getPosition(), board->getClotHome(0));
}

} // namespace
