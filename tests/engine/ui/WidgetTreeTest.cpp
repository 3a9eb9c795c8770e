/*
 * Builds small widget trees by hand or from a layout file and checks what happens when they are
 * cloned, searched, tinted, resized, tapped or given new pictures. Most tests create their widgets
 * directly, read the state back and then, where touch matters, put the tree in the fixture's scene
 * and tap it. An event log attached to the tapped widget turns the touches into a string such as
 * "BEGAN ENDED". The expected sizes rest on the fixture pictures: icon.png is 16 by 16 and
 * panel_bg.png is 20 by 10, so changing those assets changes the numbers here.
 */
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/AtlasLabel.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutReader.h"
#include "ui/ListView.h"
#include "ui/Text.h"

using namespace engine;

namespace {

// Adds no state of its own, so the tests share nothing but the base fixture and the row builder
// below.
class WidgetTreeTest : public uitest::UiTest {};

// The mini-game list's row: a panel with three item images.
Layout* makeRow()
{
    // The clone test compares against these exact values, so a change here has to be made there as
    // well.
    Layout* row = Layout::create();
    row->setName("Panel_Row");
    row->setTag(40);
    row->setContentSize(Size(300.f, 80.f));
    row->setBackgroundColor(Color3B(0, 200, 0));
    row->setBackgroundColorOpacity(90);
    for (int i = 1; i <= 3; ++i) {
        ImageView* item = ImageView::create("icon.png");
        item->setName("Item_" + std::to_string(i));
        item->setTag(i);
        // Gives x = 50, 150 and 250 for i = 1, 2 and 3, which spreads the items evenly over the
        // 300-wide row at half its height.
        item->setPosition(Vec2(100.f * float(i) - 50.f, 40.f));
        item->setTouchEnabled(true);
        // The index is also the z-order, and the clone test reads it back from the copies as their
        // local z-order.
        row->addChild(item, i);
    }
    Button* go = Button::create("btn_normal.png", "btn_pressed.png");
    go->setName("Button_go");
    go->setTitleText("Go");
    // Turns off size-follows-picture, so that the 60 by 30 below becomes the button's real size.
    // While a widget follows its picture, a custom size is merely remembered, as the size test
    // shows for an image.
    go->ignoreContentAdaptWithSize(false);
    go->setContentSize(Size(60.f, 30.f));
    row->addChild(go);
    return row;
}

TEST_F(WidgetTreeTest, ACloneKeepsChildrenNamesTagsPicturesAndSizes)
{
    Layout* row = makeRow();
    int templateTouches = 0;
    // The handler goes on the original before the clone is made, so a clone that carried handlers
    // along would raise this counter. It captures a local by reference and must not run after the
    // test ends.
    Widget::seekWidgetByName(row, "Item_2")->addTouchEventListener([&](Ref*, Widget::TouchEventType) {
        ++templateTouches;
    });

    // The cast checks the runtime type too: a clone that came back as a plain Widget would give
    // null here and stop at the assertion.
    auto* copy = dynamic_cast<Layout*>(row->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, row);
    EXPECT_EQ(copy->getName(), "Panel_Row");
    EXPECT_EQ(copy->getTag(), 40);
    EXPECT_EQ(copy->getContentSize(), Size(300.f, 80.f));
    EXPECT_TRUE(copy->hasBackgroundColor());
    EXPECT_EQ(copy->getBackgroundColor(), Color3B(0, 200, 0));
    EXPECT_EQ(copy->getBackgroundColorOpacity(), 90);
    // Compared with the original's count rather than a number, so the row can gain children
    // without touching this line. The lookups below then go by name.
    ASSERT_EQ(copy->getChildrenCount(), row->getChildrenCount());
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "Item_" + std::to_string(i);
        auto* original = dynamic_cast<ImageView*>(row->getChildWidgetByName(name));
        auto* item = dynamic_cast<ImageView*>(copy->getChildWidgetByName(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_NE(item, original);
        EXPECT_EQ(item->getTag(), i);
        EXPECT_EQ(item->getLocalZOrder(), i);
        EXPECT_EQ(item->getPosition(), original->getPosition());
        EXPECT_EQ(item->getTextureName(), "icon.png");
        EXPECT_TRUE(item->hasPicture());
        // Each copy needs a renderer of its own. A shared one would tie the look of the copy to
        // that of the original.
        EXPECT_NE(item->getPictureRenderer(), original->getPictureRenderer());
        // The row builder sets no size on the items, so they have the size of the 16 by 16
        // picture.
        EXPECT_EQ(item->getContentSize(), Size(16.f, 16.f));
        EXPECT_TRUE(item->isTouchEnabled());
        // Handlers belong to the original.
        EXPECT_FALSE(item->getTouchEventListener());
    }
    auto* go = dynamic_cast<Button*>(copy->getChildWidgetByName("Button_go"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->getTitleText(), "Go");
    EXPECT_TRUE(go->hasPicture(Button::Look::PRESSED));
    // The flag has to be copied along with the size. If the copy followed its picture again, the
    // 60 by 30 checked next would be lost.
    EXPECT_FALSE(go->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(go->getContentSize(), Size(60.f, 30.f));

    // The copy takes touches of its own, and the original's handler does not hear them.
    scene()->addChild(copy);
    uitest::EventLog log;
    log.attach(copy->getChildWidgetByName("Item_2"));
    tapNode(copy->getChildWidgetByName("Item_2"));
    EXPECT_EQ(uitest::describe(log.events), "BEGAN ENDED");
    // The original row is never added to the scene, so a count above 0 could come only through a
    // handler that the copy had taken over.
    EXPECT_EQ(templateTouches, 0);
}

TEST_F(WidgetTreeTest, ClonesEveryWidgetKind)
{
    Widget* root = LayoutReader::createWidgetFromFile("every_widget.json");
    ASSERT_NE(root, nullptr);
    Widget* copy = root->clone();
    ASSERT_NE(copy, nullptr);
    // Walk both trees side by side: same shape, same names, types, sizes and positions.
    std::vector<std::pair<Widget*, Widget*>> pending = {{root, copy}};
    // Counts visited pairs, so that a walk that ends early cannot pass unnoticed.
    int compared = 0;
    while (!pending.empty()) {
        // The vector serves as a stack, so the walk goes depth first and takes the last child
        // first. The order does not matter, because the two halves of a pair are pushed together
        // and stay matched.
        auto [a, b] = pending.back();
        pending.pop_back();
        SCOPED_TRACE(a->getName());
        ++compared;
        // Dereferencing makes typeid report the runtime class. Comparing the pointers' types would
        // give Widget on both sides and always match.
        EXPECT_EQ(typeid(*a), typeid(*b));
        EXPECT_EQ(a->getName(), b->getName());
        EXPECT_EQ(a->getTag(), b->getTag());
        EXPECT_EQ(a->getContentSize(), b->getContentSize());
        EXPECT_EQ(a->getPosition(), b->getPosition());
        EXPECT_EQ(a->getAnchorPoint(), b->getAnchorPoint());
        EXPECT_EQ(a->getOpacity(), b->getOpacity());
        EXPECT_EQ(a->getColor(), b->getColor());
        EXPECT_EQ(a->isVisible(), b->isVisible());
        EXPECT_EQ(a->isTouchEnabled(), b->isTouchEnabled());
        // Has to be fatal, because the loop below indexes both child lists with the count of the
        // first. The casts in it also expect each child to be a Widget, since the pairs are
        // dereferenced unchecked when popped.
        ASSERT_EQ(a->getChildrenCount(), b->getChildrenCount());
        for (size_t i = 0; i < a->getChildrenCount(); ++i)
            pending.emplace_back(dynamic_cast<Widget*>(a->getChildren()[i]),
                                 dynamic_cast<Widget*>(b->getChildren()[i]));
    }
    EXPECT_EQ(compared, 14); // every widget of the fixture
    auto* list = dynamic_cast<ListView*>(Widget::seekWidgetByName(copy, "ListView_Items"));
    ASSERT_NE(list, nullptr);
    // Fatal so that index 1, the second item, exists when it is read on the next line.
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "Panel_Row2");
    auto* score = dynamic_cast<AtlasLabel*>(Widget::seekWidgetByName(copy, "Atlas_score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "1234");
    EXPECT_TRUE(score->hasCharMap());
    auto* text = dynamic_cast<Text*>(Widget::seekWidgetByName(copy, "Label_text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getTextHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(text->getTextColor(), Color3B(1, 2, 3));
}

TEST_F(WidgetTreeTest, FindsWidgetsByNameInTheChildrenAndDeepInTheTree)
{
    // The tree is Panel_root, then Image_1, then Button_yes, with a sprite beside Image_1. Names
    // carry no type: Image_1 is a Layout here.
    Layout* root = Layout::create();
    root->setName("Panel_root");
    Layout* panel = Layout::create();
    panel->setName("Image_1");
    root->addChild(panel);
    Button* yes = Button::create("btn_normal.png");
    yes->setName("Button_yes");
    panel->addChild(yes);
    // A plain node in between does not hide the widgets below it from the node lookup, but widget
    // lookup walks widgets only.
    Sprite* decoration = Sprite::createWithSpriteFrameName("icon.png");
    decoration->setName("Button_deco");
    root->addChild(decoration);

    // The search starts with the root itself, not with its children.
    EXPECT_EQ(Widget::seekWidgetByName(root, "Panel_root"), root);
    EXPECT_EQ(Widget::seekWidgetByName(root, "Button_yes"), yes);
    EXPECT_EQ(Widget::seekWidgetByName(root, "Button_deco"), nullptr);
    EXPECT_EQ(Widget::seekWidgetByName(root, "Button_no"), nullptr);
    // A null root is a valid argument and finds nothing.
    EXPECT_EQ(Widget::seekWidgetByName(nullptr, "Button_yes"), nullptr);
    // Looks at direct children and no deeper. Button_yes is a grandchild of the root, so it is
    // found from the panel on the next line but not from here.
    EXPECT_EQ(root->getChildWidgetByName("Button_yes"), nullptr);
    EXPECT_EQ(panel->getChildWidgetByName("Button_yes"), yes);
    EXPECT_EQ(root->getChildByName<Layout*>("Image_1"), panel);
    yes->setTag(12);
    EXPECT_EQ(Widget::seekWidgetByTag(root, 12), yes);
}

TEST_F(WidgetTreeTest, OpacityAndColourReachThePictures)
{
    Layout* panel = Layout::create();
    Button* button = Button::create("btn_normal.png");
    button->setTitleText("Go");
    panel->addChild(button);
    scene()->addChild(panel);

    // Both levels get 128 so that the product shows: 128 * 128 / 255 is about 64.25, displayed as
    // 64. The value must reach the picture and the title, which are renderers inside the button.
    panel->setOpacity(128);
    button->setOpacity(128);
    panel->setColor(Color3B(255, 128, 0));
    EXPECT_EQ(button->getDisplayedOpacity(), 64);
    EXPECT_EQ(button->getShownPicture()->getDisplayedOpacity(), 64);
    EXPECT_EQ(button->getTitleRenderer()->getDisplayedOpacity(), 64);
    // The button has no colour set on it, so the panel's colour arrives at the picture unchanged.
    EXPECT_EQ(button->getShownPicture()->getDisplayedColor(), Color3B(255, 128, 0));

    // The game hides the prop box with opacity 0 and still wants its touches.
    panel->setOpacity(0);
    EXPECT_EQ(button->getShownPicture()->getDisplayedOpacity(), 0);
    uitest::EventLog log;
    log.attach(button);
    tapNode(button);
    EXPECT_EQ(uitest::describe(log.events), "BEGAN ENDED");
}

TEST_F(WidgetTreeTest, AButtonKeepsItsTitleOverNewPictures)
{
    // The game swaps a button's pictures after the layout gave it a title (the free-video button).
    Button* button = Button::create();
    ASSERT_NE(button, nullptr);
    button->setTitleText("Free");
    scene()->addChild(button);
    frames(1); // the pool lets go of the title: only the button holds it now
    // Normal and pressed pictures are deliberately the wrong way round, so the check on the
    // pressed name at the end can tell a new picture from an old one.
    button->loadTextures("btn_pressed.png", "btn_normal.png", "", Widget::TextureSource::FRAME);
    // Replaces the normal look alone. The pressed look keeps btn_normal.png from the call before.
    button->loadTextureNormal("panel_bg.png", Widget::TextureSource::FILE);
    ASSERT_NE(button->getTitleRenderer(), nullptr);
    EXPECT_EQ(button->getTitleText(), "Free");
    EXPECT_EQ(button->getContentSize(), Size(20.f, 10.f));
    // The title sits in the middle of the button, so it has to move with the new 20 by 10 size:
    // half of each side is 10 and 5.
    EXPECT_EQ(button->getTitleRenderer()->getPosition(), Vec2(10.f, 5.f));
    EXPECT_EQ(button->getTextureName(Button::Look::PRESSED), "btn_normal.png");
}

TEST_F(WidgetTreeTest, SizeFollowsThePictureUnlessACustomSizeIsSet)
{
    ImageView* image = ImageView::create("icon.png");
    EXPECT_EQ(image->getContentSize(), Size(16.f, 16.f));
    // While following the picture a custom size is remembered but not used.
    image->setContentSize(Size(50.f, 10.f));
    EXPECT_EQ(image->getContentSize(), Size(16.f, 16.f));
    EXPECT_EQ(image->getCustomSize(), Size(50.f, 10.f));
    image->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(image->getContentSize(), Size(50.f, 10.f));
    // The picture is stretched to the custom size on each axis separately: 50 / 16 = 3.125 across
    // and 10 / 16 = 0.625 down.
    EXPECT_FLOAT_EQ(image->getPictureRenderer()->getScaleX(), 50.f / 16.f);
    EXPECT_FLOAT_EQ(image->getPictureRenderer()->getScaleY(), 10.f / 16.f);
    // A new picture keeps the custom size; following again takes the new picture's size.
    image->loadTexture("panel_bg.png", Widget::TextureSource::FILE);
    EXPECT_EQ(image->getContentSize(), Size(50.f, 10.f));
    image->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(image->getContentSize(), Size(20.f, 10.f));
    // Following the picture again must also undo the stretch, not just change the reported size.
    EXPECT_FLOAT_EQ(image->getPictureRenderer()->getScaleX(), 1.f);

    // The hit area is the content size.
    scene()->addChild(image);
    image->setTouchEnabled(true);
    image->setPosition(Vec2(100.f, 100.f));
    uitest::EventLog log;
    log.attach(image);
    // The image is centred on x = 100, so at 20 wide it spans 90 to 110 and misses 112. At 50 wide
    // it spans 75 to 125 and is hit. One BEGAN ENDED pair in the log therefore stands for the
    // second tap alone.
    tap(Vec2(112.f, 100.f)); // outside the 20-wide picture
    // The 50 by 10 size set near the start is still remembered, although the image followed its
    // picture in between.
    image->ignoreContentAdaptWithSize(false);
    tap(Vec2(112.f, 100.f)); // inside the 50-wide custom size
    EXPECT_EQ(uitest::describe(log.events), "BEGAN ENDED");
}

TEST_F(WidgetTreeTest, AtlasLabelCutsItsCellsFromTheMap)
{
    AtlasLabel* label = AtlasLabel::create("0359", "digits.png", 10, 12, '0');
    ASSERT_TRUE(label->hasCharMap());
    EXPECT_EQ(label->getCellCount(), 10);
    // Four characters in cells of 10 by 12 give 40 by 12. The eight characters set further down
    // give 80 by 12.
    EXPECT_EQ(label->getContentSize(), Size(40.f, 12.f));
    struct Cell {
        char c;
        bool present;
        float x;
    };
    // A cell's x is its distance from the start character times the cell width: '3' is 3 after
    // '0', so 30. The characters '/' and ':' sit directly before '0' and after '9', which tests
    // both ends of the ten-cell map.
    for (const Cell& cell : std::vector<Cell>{{'0', true, 0.f},
                                              {'3', true, 30.f},
                                              {'9', true, 90.f},
                                              {'/', false, 0.f},
                                              {':', false, 0.f},
                                              {'A', false, 0.f}}) {
        SCOPED_TRACE(cell.c);
        Rect rect;
        ASSERT_EQ(label->cellFor(cell.c, rect), cell.present);
        // The rectangle is compared only for a character that has a cell. The x of 0 in the other
        // rows is a filler.
        if (cell.present) {
            EXPECT_EQ(rect, Rect(cell.x, 0.f, 10.f, 12.f));
        }
    }
    label->setString("12345678");
    EXPECT_EQ(label->getContentSize(), Size(80.f, 12.f));

    // A map from a sheet frame is cut inside the frame's rectangle.
    AtlasLabel* framed =
        AtlasLabel::create("1", "btn_pressed.png", 10, 20, '0', Widget::TextureSource::FRAME);
    Rect rect;
    ASSERT_TRUE(framed->cellFor('1', rect));
    // '1' is the second cell counted from '0'. The rectangle is given in sheet coordinates, and
    // the count of 4 below covers the cells of the frame alone.
    EXPECT_EQ(rect, Rect(10.f, 20.f, 10.f, 20.f));
    EXPECT_EQ(framed->getCellCount(), 4);
}

} // namespace
