#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/ListView.h"

using namespace engine;

namespace {

// A 200 x 100 list at (100, 100) holding rows of the given heights, 5 points apart.
class ListViewTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        list = ListView::create();
        ASSERT_NE(list, nullptr);
        list->setContentSize(Size(200.f, 100.f));
        list->setPosition(Vec2(100.f, 100.f));
        list->setItemsMargin(5.f);
        scene()->addChild(list);
    }

    Layout* row(float height, const std::string& name)
    {
        Layout* r = Layout::create();
        if (!r) return nullptr;
        r->setName(name);
        r->setContentSize(Size(200.f, height));
        return r;
    }

    // Two 60-point rows; the first holds a button at its middle, which is returned.
    Button* twoRowsWithAButton()
    {
        Layout* first = row(60.f, "a");
        Button* button = Button::create("btn_normal.png");
        button->setPosition(Vec2(100.f, 30.f));
        first->addChild(button);
        list->pushBackCustomItem(first);
        list->pushBackCustomItem(row(60.f, "b"));
        return button;
    }

    // Top edges of the items in list space.
    std::vector<float> tops() const
    {
        std::vector<float> out;
        for (Widget* item : list->getItems()) out.push_back(item->getBoundingBox().getMaxY());
        return out;
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (Widget* item : list->getItems()) out.push_back(item->getName());
        return out;
    }

    ListView* list = nullptr;
};

TEST_F(ListViewTest, StacksItemsFromTheTopWithTheMargin)
{
    list->pushBackCustomItem(row(40.f, "a"));
    list->pushBackCustomItem(row(30.f, "b"));
    list->pushBackCustomItem(row(50.f, "c"));
    EXPECT_EQ(tops(), (std::vector<float>{100.f, 55.f, 20.f}));
    EXPECT_FLOAT_EQ(list->getInnerHeight(), 130.f);
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 30.f);
    for (Widget* item : list->getItems()) EXPECT_FLOAT_EQ(item->getBoundingBox().getMinX(), 0.f);

    // Items anchored at their centre are placed by their edges all the same.
    Layout* centred = row(20.f, "d");
    centred->setAnchorPoint(Vec2(0.5f, 0.5f));
    list->insertCustomItem(centred, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "d", "b", "c"}));
    EXPECT_EQ(tops(), (std::vector<float>{100.f, 55.f, 30.f, -5.f}));
    EXPECT_FLOAT_EQ(centred->getBoundingBox().getMinX(), 0.f);

    // The game resizes rows after adding them; the list follows on the next frame.
    list->getItem(0)->setContentSize(Size(200.f, 10.f));
    frames(1);
    EXPECT_EQ(tops(), (std::vector<float>{100.f, 85.f, 60.f, 25.f}));
}

TEST_F(ListViewTest, RemovesItemsByIndexByHandAndAllAtOnce)
{
    for (const char* n : {"a", "b", "c", "d"}) list->pushBackCustomItem(row(20.f, n));
    list->removeItem(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c", "d"}));
    // Taken out directly by the game (removeFromParent), it leaves the list too.
    list->getItem(2)->removeFromParent();
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(tops(), (std::vector<float>{100.f, 75.f}));
    list->removeItem(7); // past the end: nothing
    EXPECT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getIndex(list->getItem(1)), 1);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getChildrenCount(), 0u);

    // A row template taken out of the list and cloned three times (the mini-game list does it).
    Layout* templ = row(30.f, "Panel_Row");
    list->pushBackCustomItem(templ);
    templ->retain();
    list->removeItem(0);
    for (int r = 0; r < 3; ++r) list->pushBackCustomItem(templ->clone());
    templ->release();
    EXPECT_EQ(names(), (std::vector<std::string>{"Panel_Row", "Panel_Row", "Panel_Row"}));
    EXPECT_EQ(tops(), (std::vector<float>{100.f, 65.f, 30.f}));
}

TEST_F(ListViewTest, ScrollsByDragWithinItsBounds)
{
    for (const char* n : {"a", "b", "c", "d"}) list->pushBackCustomItem(row(40.f, n));
    // 4 x 40 + 3 x 5 = 175 high in a 100 high list: 75 to scroll.
    ASSERT_FLOAT_EQ(list->getMaxScrollOffset(), 75.f);
    struct DragCase {
        float from, to;    // finger y, in world points (x stays at 200)
        float offsetAfter; // starting from 0
    };
    const std::vector<DragCase> cases = {
        {120.f, 150.f, 30.f}, // up 30: the items follow
        {120.f, 300.f, 75.f}, // far up: stops at the bottom of the items
        {150.f, 120.f, 0.f},  // down from the top: nothing to reveal
        {120.f, 125.f, 0.f},  // a twitch below the threshold does not scroll
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.to);
        list->scrollToTop();
        drag(Vec2(200.f, c.from), Vec2(200.f, c.to));
        EXPECT_NEAR(list->getScrollOffset(), c.offsetAfter, 0.01f);
        EXPECT_FLOAT_EQ(list->getItem(0)->getBoundingBox().getMaxY(), 100.f + list->getScrollOffset());
        EXPECT_FALSE(list->isDragging());
    }
    // A drag that starts outside the list does not move it.
    list->scrollToTop();
    drag(Vec2(200.f, 50.f), Vec2(200.f, 150.f));
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.f);
}

TEST_F(ListViewTest, ADragOnARowButtonScrollsAndCancelsTheButton)
{
    Button* button = twoRowsWithAButton();
    uitest::EventLog log;
    log.attach(button);

    // World centre of the button: (200, 100 + 40 + 30) = (200, 170).
    const Vec2 onButton = worldCenter(button);
    ASSERT_EQ(onButton, Vec2(200.f, 170.f));
    tap(onButton);
    EXPECT_EQ(uitest::describe(log.events), "BEGAN ENDED");
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.f);

    log.events.clear();
    drag(onButton, onButton + Vec2(0.f, 20.f), 0.2f, 4);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 20.f);
    // Began, the moves below the threshold, then cancelled once; nothing after.
    ASSERT_FALSE(log.events.empty());
    EXPECT_EQ(log.events.front(), uitest::Type::BEGAN);
    EXPECT_EQ(log.events.back(), uitest::Type::CANCELED);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), uitest::Type::CANCELED), 1);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ListViewTest, RowsScrolledOutOfTheListTakeNoTouches)
{
    Button* button = twoRowsWithAButton();
    list->scrollToBottom(); // the button's centre is now at y = 170 + 25 = 195, inside (top is 200)
    uitest::EventLog log;
    log.attach(button);
    tap(Vec2(200.f, 203.f)); // on the button, but above the list's top edge
    EXPECT_EQ(uitest::describe(log.events), "");
    tap(Vec2(200.f, 195.f));
    EXPECT_EQ(uitest::describe(log.events), "BEGAN ENDED");
}

} // namespace
