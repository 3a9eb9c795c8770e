/*
 * Checks how layout JSON turns into widgets, and which errors come out when it can't. One fixture
 * loads a file with the supported widgets in SetUp, and its tests look them up by name and compare
 * their properties. The other feeds malformed strings to the reader and expects null with an error
 * naming the file, the place in the tree and the reason. A missing picture is the exception: it is
 * logged, but the layout is still built and usable.
 */
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "scene/Label.h"
#include "scene/Scene.h"
#include "support/LogCapture.h"
#include "ui/AtlasLabel.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutReader.h"
#include "ui/ListView.h"
#include "ui/Text.h"

using namespace engine;

namespace {

class LayoutReaderTest : public uitest::UiTest {
protected:
    // The base comes first because it provides the scene. The fatal check stops the test body from
    // running when the file does not load, so the tests can use root without checking it.
    void SetUp() override
    {
        UiTest::SetUp();
        root = LayoutReader::createWidgetFromFile("every_widget.json");
        ASSERT_NE(root, nullptr);
        scene()->addChild(root);
    }

    // Non-fatal checks are used because the fatal ones can't appear in a function that returns a
    // value. A missing name or a wrong type therefore still returns null, and the caller has to
    // assert the result before using it. A missing name reports both failures, since the cast of
    // null is null.
    template <class T> T* find(const std::string& name)
    {
        Widget* w = Widget::seekWidgetByName(root, name);
        EXPECT_NE(w, nullptr) << name;
        auto* typed = dynamic_cast<T*>(w);
        EXPECT_NE(typed, nullptr) << name << " has the wrong type";
        return typed;
    }

    // Top of the loaded tree, which find searches. The scene holds it once SetUp has added it.
    Widget* root = nullptr;
};

TEST_F(LayoutReaderTest, BuildsThePanelWithItsBackground)
{
    auto* panel = dynamic_cast<Layout*>(root);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "Panel_root");
    EXPECT_EQ(panel->getContentSize(), Size(640.f, 960.f));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_TRUE(panel->hasBackgroundColor());
    EXPECT_EQ(panel->getBackgroundColor(), Color3B(10, 20, 30));
    EXPECT_EQ(panel->getBackgroundColorOpacity(), 128);
    EXPECT_TRUE(panel->hasBackgroundImage());
    EXPECT_FALSE(panel->isClippingEnabled());
    EXPECT_FALSE(panel->isTouchEnabled());
}

TEST_F(LayoutReaderTest, BuildsImagesWithTheCommonMembers)
{
    auto* icon = find<ImageView>("Image_icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getParent(), root);
    EXPECT_EQ(icon->getTag(), 7);
    EXPECT_EQ(icon->getPosition(), Vec2(100.f, 120.f));
    EXPECT_EQ(icon->getAnchorPoint(), Vec2(0.f, 1.f));
    EXPECT_EQ(icon->getOpacity(), 200);
    EXPECT_EQ(icon->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(icon->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(icon->getRotation(), 30.f);
    EXPECT_EQ(icon->getTextureName(), "icon.png");
    EXPECT_EQ(icon->getTextureSource(), Widget::TextureSource::FRAME);
    // Without a size the picture decides (the frame is 16 x 16).
    EXPECT_TRUE(icon->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(icon->getContentSize(), Size(16.f, 16.f));
    EXPECT_FALSE(icon->isTouchEnabled());

    // With one the size holds and the 20 x 10 picture is stretched over it.
    auto* sized = find<ImageView>("Image_sized");
    ASSERT_NE(sized, nullptr);
    EXPECT_FALSE(sized->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(sized->getContentSize(), Size(32.f, 8.f));
    EXPECT_EQ(sized->getVirtualRendererSize(), Size(20.f, 10.f));
    Node* picture = sized->getPictureRenderer();
    ASSERT_NE(picture, nullptr);
    // The picture keeps its own size and is scaled to fit: 32 / 20 = 1.6 across and 8 / 10 = 0.8
    // up, so the proportions are not kept.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 32.f / 20.f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 8.f / 10.f);
    // The picture is centred, at half of 32 x 8.
    EXPECT_EQ(picture->getPosition(), Vec2(16.f, 4.f));
}

TEST_F(LayoutReaderTest, BuildsButtonsWithTheirLooksAndTitle)
{
    auto* start = find<Button>("Button_start");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isTouchEnabled());
    // 1.5 and 0.5 are exact in binary, so plain equality is enough.
    EXPECT_EQ(start->getScaleX(), 1.5f);
    EXPECT_EQ(start->getScaleY(), 0.5f);
    EXPECT_EQ(start->getTextureName(Button::Look::NORMAL), "btn_normal.png");
    EXPECT_EQ(start->getTextureName(Button::Look::PRESSED), "btn_pressed.png");
    EXPECT_EQ(start->getTextureName(Button::Look::DISABLED), "btn_disabled.png");
    // A stored name does not prove that the picture was found, so both are checked. A picture that
    // fails to load leaves hasPicture false.
    for (Button::Look look : {Button::Look::NORMAL, Button::Look::PRESSED, Button::Look::DISABLED})
        EXPECT_TRUE(start->hasPicture(look));
    // The scale does not enter the content size: with 1.5 and 0.5 applied it would be 60 x 10.
    EXPECT_EQ(start->getContentSize(), Size(40.f, 20.f));
    EXPECT_EQ(start->getTitleText(), "Go");
    EXPECT_FLOAT_EQ(start->getTitleFontSize(), 18.f);
    EXPECT_EQ(start->getTitleColor(), Color3B(0, 0, 255));

    // Hidden widgets that take no touches are still found by name.
    auto* off = find<Button>("Button_off");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->isTouchEnabled());
    EXPECT_FALSE(off->isVisible());
}

TEST_F(LayoutReaderTest, BuildsTextAndAtlasLabels)
{
    auto* text = find<Text>("Label_text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hello");
    EXPECT_FLOAT_EQ(text->getFontSize(), 30.f);
    EXPECT_EQ(text->getTextColor(), Color3B(1, 2, 3));
    EXPECT_EQ(text->getTextHorizontalAlignment(), TextHAlignment::Center);
    // The size of the text depends on the font, so it is compared with the label that draws it and
    // otherwise only required to be above zero.
    EXPECT_EQ(text->getContentSize(), text->getLabelRenderer()->getContentSize());
    EXPECT_GT(text->getContentSize().width, 0.f);

    auto* score = find<AtlasLabel>("Atlas_score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "1234");
    EXPECT_EQ(score->getCharMapName(), "digits.png");
    EXPECT_EQ(score->getItemWidth(), 10);
    EXPECT_EQ(score->getItemHeight(), 12);
    EXPECT_EQ(score->getStartChar(), '0');
    EXPECT_TRUE(score->hasCharMap());
    // Four characters in cells of 10 x 12 give 40 x 12.
    EXPECT_EQ(score->getContentSize(), Size(40.f, 12.f));
}

TEST_F(LayoutReaderTest, BuildsPlainWidgetsAndListsWithTheirItems)
{
    auto* plain = find<Widget>("Widget_plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContentSize(), Size(50.f, 40.f));
    EXPECT_TRUE(plain->isTouchEnabled());

    auto* list = find<ListView>("ListView_Items");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getContentSize(), Size(300.f, 200.f));
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 4.f);
    ASSERT_EQ(list->getItems().size(), 2u);
    // Rows become items of the list in the order checked here, and each keeps its own children.
    EXPECT_EQ(list->getItem(0)->getName(), "Panel_Row");
    EXPECT_EQ(list->getItem(1)->getName(), "Panel_Row2");
    Widget* row = list->getItem(0);
    for (int i = 1; i <= 3; ++i) {
        // The rows number their children from 1, and the tag repeats the number in the name.
        Widget* item = row->getChildWidgetByName("Item_" + std::to_string(i));
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->getTag(), i);
    }
}

// One malformed layout: a label for the failure trace, the JSON text, and what the error has to
// say about it.
struct BadLayout {
    const char* what;
    const char* json;
    std::vector<std::string> error; // parts of the expected error line
};

class LayoutReaderErrors : public uitest::UiTest {};

TEST_F(LayoutReaderErrors, MalformedLayoutsGiveNullAndAPreciseError)
{
    // Places are written as a path with indexes from 0, followed by the name in brackets if there
    // is one: the second child of the root is "root/children[1] (Slider_1)". Most cases give no
    // version and still reach their own error, so leaving it out is accepted. The numbers 1e39 and
    // -1e300 are valid doubles but lie beyond the float limit of about 3.4e38, so they count as
    // not finite.
    const std::vector<BadLayout> cases = {
        {"not JSON", "{ \"root\": ", {"mem.json", "bad JSON at offset"}},
        {"top level not an object", "[1, 2]", {"mem.json", "top level must be an object"}},
        {"no root", "{ \"version\": 1 }", {"no 'root' widget"}},
        {"future version", "{ \"version\": 2, \"root\": {\"type\": \"Widget\"} }", {"unsupported version 2"}},
        {"no type", "{ \"root\": { \"name\": \"Panel_root\" } }", {"root (Panel_root)", "no 'type'"}},
        {"unknown type",
         "{ \"root\": { \"type\": \"Layout\", \"children\": [ {\"type\": \"Widget\"}, "
         "{\"type\": \"Slider\", \"name\": \"Slider_1\"} ] } }",
         {"root/children[1] (Slider_1)", "unknown widget type 'Slider'"}},
        {"position as a string",
         "{ \"root\": { \"type\": \"Button\", \"position\": \"1,2\" } }",
         {"root", "'position' must be an array of two numbers"}},
        {"short size",
         "{ \"root\": { \"type\": \"Layout\", \"size\": [640] } }",
         {"'size' must be an array"}},
        {"tag as text",
         "{ \"root\": { \"type\": \"Widget\", \"tag\": \"7\" } }",
         {"'tag' must be an integer"}},
        {"opacity out of range",
         "{ \"root\": { \"type\": \"Widget\", \"opacity\": 300 } }",
         {"'opacity' must be an integer from 0 to 255"}},
        {"visible as text",
         "{ \"root\": { \"type\": \"Widget\", \"visible\": \"no\" } }",
         {"'visible' must be a boolean"}},
        {"colour with two parts",
         "{ \"root\": { \"type\": \"Widget\", \"color\": [1, 2] } }",
         {"'color' must be [r, g, b]"}},
        {"children not a list",
         "{ \"root\": { \"type\": \"Layout\", \"children\": {} } }",
         {"'children' must be an array"}},
        {"picture as a plain string",
         "{ \"root\": { \"type\": \"ImageView\", \"image\": \"a.png\" } }",
         {"picture 'image' must be an object"}},
        {"picture with a bad source",
         "{ \"root\": { \"type\": \"ImageView\", \"image\": {\"name\": \"a.png\", \"source\": \"web\"} } }",
         {"'source' must be \"frame\" or \"file\""}},
        {"text not a string",
         "{ \"root\": { \"type\": \"Text\", \"text\": 5 } }",
         {"'text' must be a string"}},
        {"bad alignment",
         "{ \"root\": { \"type\": \"Text\", \"hAlign\": \"middle\" } }",
         {"'hAlign' must be"}},
        {"atlas without a map",
         "{ \"root\": { \"type\": \"AtlasLabel\", \"itemWidth\": 1, \"itemHeight\": 1 } }",
         {"needs a 'charMap' picture"}},
        {"atlas with empty cells",
         "{ \"root\": { \"type\": \"AtlasLabel\", \"charMap\": {\"name\": \"d.png\", \"source\": \"file\"} } "
         "}",
         {"'itemWidth' and 'itemHeight' must be above 0"}},
        {"list margin as text",
         "{ \"root\": { \"type\": \"ListView\", \"itemMargin\": \"4\" } }",
         {"'itemMargin' must be a finite number"}},
        {"number beyond float range",
         "{ \"root\": { \"type\": \"ListView\", \"itemMargin\": 1e39 } }",
         {"'itemMargin' must be a finite number"}},
        {"position beyond float range",
         "{ \"root\": { \"type\": \"Widget\", \"position\": [0, -1e300] } }",
         {"'position' must be an array of two numbers"}},
        {"deep error",
         "{ \"root\": { \"type\": \"Layout\", \"children\": [ {\"type\": \"Layout\", \"name\": \"Panel_a\", "
         "\"children\": [ {\"type\": \"Button\", \"name\": \"Button_b\", \"scale\": 2} ] } ] } }",
         {"root/children[0]/children[0] (Button_b)", "'scale' must be an array of two numbers"}},
    };
    for (const BadLayout& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps an error from an earlier one from satisfying a later
        // check.
        testsupport::LogCapture capture;
        Widget* widget = LayoutReader::createWidgetFromString(c.json, "mem.json");
        EXPECT_EQ(widget, nullptr);
        std::vector<std::string> parts = c.error;
        // The prefix is the same for every case, so it is added here and left out of the table.
        // The parts are copied first because the table is const.
        parts.insert(parts.begin(), "LayoutReader: mem.json");
        EXPECT_TRUE(capture.containsError(parts))
            << (capture.errors().empty() ? "no error" : capture.errors().back());
    }
}

TEST_F(LayoutReaderTest, MalformedFilesGiveNull)
{
    // Each pair is a file and a part of its error. These go through the file loader, which adds a
    // failure that strings can't have: a file that does not exist.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"bad_json.json", "bad JSON at offset"},
        {"deep_nesting.json", "nesting deeper than 128 levels"},
        {"unknown_type.json", "unknown widget type 'Slider'"},
        {"wrong_member.json", "'position' must be an array of two numbers"},
        {"no_such_layout.json", "file not found"},
    };
    for (const auto& [file, error] : cases) {
        SCOPED_TRACE(file);
        testsupport::LogCapture capture;
        EXPECT_EQ(LayoutReader::createWidgetFromFile(file), nullptr);
        EXPECT_TRUE(capture.containsError({"LayoutReader: " + file, error}));
    }
}

TEST_F(LayoutReaderTest, AMissingPictureCostsOnlyThatPicture)
{
    // Pictures are looked up while the layout is being built, so the capture has to exist before
    // the load.
    testsupport::LogCapture capture;
    Widget* layout = LayoutReader::createWidgetFromFile("missing_picture.json");
    ASSERT_NE(layout, nullptr);
    // The error names the widget's place, which of its pictures is missing, the name asked for and
    // whether a frame or a file was meant.
    EXPECT_TRUE(capture.containsError({"missing_picture.json", "root/children[0] (Button_start)",
                                       "picture 'pressed' not found: 'no_such_frame.png' (frame)"}));
    EXPECT_TRUE(capture.containsError({"missing_picture.json", "root/children[1] (Image_bg)",
                                       "picture 'image' not found: 'UI/no_such_file.png' (file)"}));

    // The search starts from this layout and not through find, which looks under the tree loaded
    // in SetUp.
    auto* button = dynamic_cast<Button*>(Widget::seekWidgetByName(layout, "Button_start"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->hasPicture(Button::Look::NORMAL));
    EXPECT_FALSE(button->hasPicture(Button::Look::PRESSED));
    auto* image = dynamic_cast<ImageView*>(Widget::seekWidgetByName(layout, "Image_bg"));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->hasPicture());
    // With no picture to take a size from, the image is left at 0 x 0.
    EXPECT_EQ(image->getContentSize(), Size(0.f, 0.f));

    // The button still works; pressed falls back to the normal look.
    scene()->addChild(layout);
    uitest::EventLog log;
    // The log has to be attached before the touch, or it would miss the BEGAN event.
    log.attach(button);
    down(Vec2(100.f, 100.f));
    // Checked between down and up, because only a held button would show its pressed look. The
    // missing picture makes it stay on the normal one.
    EXPECT_EQ(button->getShownLook(), Button::Look::NORMAL);
    up(Vec2(100.f, 100.f));
    // Both events arrive in order, so the missing picture affects the look but not the touch
    // handling.
    EXPECT_EQ(uitest::describe(log.events), "BEGAN ENDED");
}

} // namespace
