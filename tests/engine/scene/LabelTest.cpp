/*
 * Checks text labels at two depths. The headless tests judge labels by content size, line count
 * and render count, and use a log capture to see that bad fonts and sizes are reported while a
 * default takes over. They rest on one rule: a text change updates the size at once, but a new
 * texture is made when getTexture() next asks for it. The last test draws two labels in a scene
 * and reads the frame back pixel by pixel.
 */
#include <gtest/gtest.h>

#include "render/Image.h"
#include "render/Texture2D.h"
#include "scene/Label.h"
#include "scene/Scene.h"
#include "support/GLRenderTest.h"
#include "support/GoldenImage.h"
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Has to be installed at this path: a font that can't be loaded is replaced by the default one,
// and the check on getFontFile() would then fail.
const std::string MONO_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class LabelTest : public testsupport::HeadlessTest {};

} // namespace

TEST_F(LabelTest, TheContentSizeIsThatOfTheTextBox)
{
    Label* one = Label::createWithSystemFont("Hello", "", 20.f);
    Label* two = Label::createWithSystemFont("Hello\nHello", "", 20.f);
    Label* longer = Label::createWithSystemFont("Hello there", "", 20.f);
    ASSERT_NE(one, nullptr);
    EXPECT_GT(one->getContentSize().width, 0.f);
    // Height is line count times line height with no extra gap between lines, and width is that of
    // the widest line.
    EXPECT_FLOAT_EQ(two->getContentSize().height, 2.f * one->getContentSize().height);
    EXPECT_FLOAT_EQ(two->getContentSize().width, one->getContentSize().width);
    EXPECT_GT(longer->getContentSize().width, one->getContentSize().width);
    EXPECT_EQ(two->getStringNumLines(), 2);
    EXPECT_EQ(Label::create()->getContentSize(), Size(0.f, 0.f));

    // A fixed box keeps its size whatever the text.
    Label* boxed = Label::createWithSystemFont("Hi", "", 20.f, Size(200.f, 80.f), TextHAlignment::Center);
    EXPECT_EQ(boxed->getContentSize(), Size(200.f, 80.f));
}

TEST_F(LabelTest, AGivenFontFileIsUsed)
{
    // Three narrow and three wide letters tell the fonts apart: their widths match in a monospaced
    // font and differ in the default one.
    Label* mono = Label::createWithTTF("iii", MONO_FONT, 20.f);
    Label* monoWide = Label::createWithTTF("WWW", MONO_FONT, 20.f);
    Label* sans = Label::createWithTTF("iii", Font::getDefaultFontPath(), 20.f);
    Label* sansWide = Label::createWithTTF("WWW", Font::getDefaultFontPath(), 20.f);
    EXPECT_EQ(mono->getFontFile(), MONO_FONT);
    EXPECT_FLOAT_EQ(mono->getContentSize().width, monoWide->getContentSize().width);
    EXPECT_LT(sans->getContentSize().width, sansWide->getContentSize().width);
}

TEST_F(LabelTest, AMissingOrBrokenFontIsLoggedAndTheDefaultFontTakesOver)
{
    const Size expected = Label::createWithSystemFont("Hello", "", 20.f)->getContentSize();
    // Two ways to fail: a path with no file behind it, and a file that exists but holds no font.
    for (const std::string& font :
         {std::string("Fonts/nothing.ttf"), std::string(TEST_SOURCE_DIR) + "/CMakeLists.txt"}) {
        // Made anew in each pass, so the second font has to log its own error and can't pass on
        // the first one's.
        testsupport::LogCapture log;
        Label* label = Label::createWithTTF("Hello", font, 20.f);
        ASSERT_NE(label, nullptr) << font;
        EXPECT_TRUE(log.containsError({"Label", "using the default font"})) << font;
        EXPECT_EQ(label->getFontFile(), Font::getDefaultFontPath());
        EXPECT_EQ(label->getContentSize(), expected);
    }
    // A system font name is no error: it simply is the default font.
    testsupport::LogCapture log;
    EXPECT_EQ(Label::createWithSystemFont("Hello", "Arial", 20.f)->getFontFile(), Font::getDefaultFontPath());
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(LabelTest, UnusableSizesAreLoggedAndReplaced)
{
    testsupport::LogCapture log;
    Label* zero = Label::createWithSystemFont("Hello", "", 0.f);
    Label* negative = Label::createWithSystemFont("Hello", "", -5.f);
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_GT(zero->getFontSize(), 0.f);
    EXPECT_GT(negative->getContentSize().height, 0.f);
    // Negative dimensions become zero, which stands for no fixed box.
    negative->setDimensions(-10.f, -10.f);
    EXPECT_EQ(negative->getDimensions(), Size(0.f, 0.f));
}

TEST_F(LabelTest, ChangesRerenderOnlyWhenTheTextureIsNeeded)
{
    Label* label = Label::createWithSystemFont("one", "", 20.f);
    // Creating a label measures the text but draws nothing; the first getTexture() does that, and
    // a second call returns the same texture.
    EXPECT_EQ(label->getRenderCount(), 0u);
    Texture2D* first = label->getTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(label->getTexture(), first);
    EXPECT_EQ(label->getRenderCount(), 1u);

    const float narrow = label->getContentSize().width;
    // Two real changes and a repeat cost one render between them, as the count goes from 1 to 2 at
    // the next getTexture().
    label->setString("two");
    label->setString("three three");
    label->setString("three three"); // unchanged: nothing to do
    EXPECT_EQ(label->getRenderCount(), 1u);
    EXPECT_GT(label->getContentSize().width, narrow); // the size follows at once
    Texture2D* second = label->getTexture();
    EXPECT_EQ(label->getRenderCount(), 2u);
    // A texture has whole pixels, so a fractional width is rounded up: 61.3 would need 62.
    EXPECT_EQ(second->getPixelsWide(), static_cast<int>(std::ceil(label->getContentSize().width)));

    label->setString("");
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0.f, 0.f));
}

TEST_F(LabelTest, AWidthWrapsTheTextIntoLines)
{
    Label* label = Label::createWithSystemFont("the quick brown fox", "", 20.f);
    const float oneLine = label->getContentSize().height;
    // In letters of equal width, 60% of 19 characters is about 11: "the quick" and "brown fox" fit
    // with 9 each, "the quick brown" with 15 doesn't.
    label->setWidth(label->getContentSize().width * 0.6f);
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2.f * oneLine);
    // Zero lifts the width limit again, so the text returns to one line.
    label->setWidth(0.f);
    EXPECT_EQ(label->getStringNumLines(), 1);
}

namespace {

class LabelRenderTest : public testsupport::GLRenderTest {};

} // namespace

TEST_F(LabelRenderTest, TextDrawsInItsColourWithEachLineAligned)
{
    Label* label = Label::createWithSystemFont("Doctor\nA", "", 24.f, Size(), TextHAlignment::Center);
    label->setTextColor(Color4B(255, 220, 0, 255));
    label->setPosition(64.f, 64.f);
    scene()->addChild(label);
    // The width is fixed at 120 while a height of 0 leaves the height to the text.
    Label* right = Label::createWithSystemFont("right\nR", "", 14.f, Size(120.f, 0.f), TextHAlignment::Right);
    right->setAnchorPoint(Vec2(0.f, 0.f));
    right->setPosition(4.f, 4.f);
    right->setColor(Color3B(0, 255, 255));
    scene()->addChild(right);

    Image* frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    // Somewhere inside the first label a pixel is fully yellow; nothing outside the boxes is lit.
    bool yellow = false;
    const Rect box = label->getBoundingBox();
    const Rect rightBox = right->getBoundingBox();
    for (int y = 0; y < frame->getHeight(); ++y) {
        for (int x = 0; x < frame->getWidth(); ++x) {
            const uint32_t rgba = frame->pixelAt(x, y);
            // Image rows count down from the top and scene y counts up, so y is flipped; the half
            // steps take the pixel's centre. In a frame 100 high, row 0 becomes 99.5.
            const Vec2 p(x + 0.5f, frame->getHeight() - y - 0.5f);
            // The shift drops the alpha byte and leaves 0xRRGGBB, where 255, 220, 0 reads FFDC00.
            if (rgba >> 8 == 0xFFDC00) yellow = true;
            if (!box.containsPoint(p) && !rightBox.containsPoint(p)) {
                EXPECT_EQ(rgba >> 8, 0u) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(yellow);
    // The loop above can't tell how lines are aligned inside their boxes; the stored picture can.
    EXPECT_TRUE(testsupport::matchesGolden(frame, "extras/label_text.png"));
}
