#include <cstdint>

#include "render/Image.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "support/GLRenderTest.h"
#include "ui/AtlasLabel.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

using namespace engine;

namespace {

// r, g, b of a design point (bottom-left origin) in a frame read back top row first.
uint32_t rgbAt(const Image* frame, float x, float y)
{
    return frame->pixelAt(static_cast<int>(x), frame->getHeight() - 1 - static_cast<int>(y)) >> 8;
}

constexpr uint32_t BLUE = 0x0000FF, GREEN = 0x00FF00;
constexpr uint32_t BUTTON_NORMAL = 0xC83C3C, BUTTON_PRESSED = 0x3CC83C, PANEL_PICTURE = 0xF0DC78;

// A 128 x 128 frame: a blue backdrop panel; at (32, 32) a green 64 x 64 clipping panel holding a
// button scaled to 80 x 40 that sticks out of its right edge.
class WidgetRenderTest : public testsupport::GLRenderTest {
protected:
    Options options() const override
    {
        Options o = GLRenderTest::options();
        o.searchPaths = {fixturesDir() + "/ui/"};
        return o;
    }
    void SetUp() override
    {
        GLRenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("widgets.plist");
        Layout* backdrop = Layout::create();
        ASSERT_NE(backdrop, nullptr);
        backdrop->setContentSize(Size(128.f, 128.f));
        backdrop->setBackgroundColor(Color3B(0, 0, 255));
        scene()->addChild(backdrop);
        clip = Layout::create();
        ASSERT_NE(clip, nullptr);
        clip->setContentSize(Size(64.f, 64.f));
        clip->setPosition(Vec2(32.f, 32.f));
        clip->setBackgroundColor(Color3B(0, 255, 0));
        clip->setClippingEnabled(true);
        backdrop->addChild(clip);
        button = Button::create("btn_normal.png", "btn_pressed.png");
        ASSERT_NE(button, nullptr);
        button->setScale(2.f);
        button->setPosition(Vec2(60.f, 50.f)); // world x 52..132, y 62..102
        clip->addChild(button);
    }
    void TearDown() override
    {
        GLRenderTest::TearDown();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
    }

    Layout* clip = nullptr;
    Button* button = nullptr;
};

TEST_F(WidgetRenderTest, PanelsClipTheirChildrenToTheirRectangle)
{
    Image* frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(rgbAt(frame, 80.f, 80.f), BUTTON_NORMAL); // button inside the panel
    EXPECT_EQ(rgbAt(frame, 40.f, 40.f), GREEN);         // panel, no button
    EXPECT_EQ(rgbAt(frame, 110.f, 80.f), BLUE);         // button outside the panel: cut away
    EXPECT_EQ(rgbAt(frame, 80.f, 100.f), BLUE);         // and above it
    EXPECT_EQ(rgbAt(frame, 10.f, 10.f), BLUE);

    clip->setClippingEnabled(false);
    frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(rgbAt(frame, 110.f, 80.f), BUTTON_NORMAL);
    EXPECT_EQ(rgbAt(frame, 80.f, 100.f), BUTTON_NORMAL);
}

TEST_F(WidgetRenderTest, AHeldButtonDrawsItsPressedPicture)
{
    down(Vec2(80.f, 80.f));
    Image* frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(rgbAt(frame, 80.f, 80.f), BUTTON_PRESSED);
    up(Vec2(80.f, 80.f));
    frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(rgbAt(frame, 80.f, 80.f), BUTTON_NORMAL);
}

TEST_F(WidgetRenderTest, AtlasLabelsAndFilePicturesDraw)
{
    // Cell n of the map is grey 20 * n: "09" shows black then grey 180.
    AtlasLabel* digits = AtlasLabel::create("09", "digits.png", 10, 12, '0');
    ASSERT_NE(digits, nullptr);
    digits->setAnchorPoint(Vec2(0.f, 0.f));
    digits->setPosition(Vec2(2.f, 100.f));
    scene()->addChild(digits);
    ImageView* image = ImageView::create("panel_bg.png", Widget::TextureSource::FILE);
    ASSERT_NE(image, nullptr);
    image->setPosition(Vec2(110.f, 10.f));
    scene()->addChild(image);

    Image* frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(rgbAt(frame, 6.f, 106.f), 0x000000u);
    EXPECT_EQ(rgbAt(frame, 16.f, 106.f), 0xB4B4B4u);
    EXPECT_EQ(rgbAt(frame, 25.f, 106.f), BLUE); // past the two cells
    EXPECT_EQ(rgbAt(frame, 110.f, 10.f), PANEL_PICTURE);

    // A transparent label draws nothing over the backdrop.
    digits->setOpacity(0);
    frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(rgbAt(frame, 16.f, 106.f), BLUE);
}

} // namespace
