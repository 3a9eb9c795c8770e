#include <gtest/gtest.h>

#include <vector>

#include "render/Image.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/ClippingNode.h"
#include "scene/ColorLayer.h"
#include "scene/DrawNode.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "support/GLRenderTest.h"
#include "support/GoldenImage.h"

using namespace engine;

namespace {

const Color4F BLUE(0.f, 0.f, 1.f, 1.f);
const Color4F RED(1.f, 0.f, 0.f, 1.f);
const Color4F YELLOW(1.f, 1.f, 0.f, 1.f);

// r, g, b of a design point (bottom-left origin) in a frame read back top row first.
uint32_t rgbAt(const Image* frame, float x, float y)
{
    return frame->pixelAt(static_cast<int>(x), frame->getHeight() - 1 - static_cast<int>(y)) >> 8;
}

constexpr uint32_t RGB_BLUE = 0x0000FF, RGB_RED = 0xFF0000, RGB_YELLOW = 0xFFFF00;

DrawNode* rect(float x0, float y0, float x1, float y1, const Color4F& color)
{
    DrawNode* node = DrawNode::create();
    node->drawSolidRect({x0, y0}, {x1, y1}, color);
    return node;
}

DrawNode* circle(float x, float y, float radius)
{
    DrawNode* node = DrawNode::create();
    node->drawDot({x, y}, radius, Color4F(1.f, 1.f, 0.f, 1.f));
    return node;
}

class ClippingNodeTest : public testsupport::GLRenderTest {
protected:
    // A blue backdrop, then a clipping node holding a red square over most of the frame.
    ClippingNode* addWindow(Node* stencil, bool inverted)
    {
        scene()->addChild(rect(0, 0, 128, 128, BLUE));
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(inverted);
        clip->addChild(rect(16, 16, 112, 112, RED));
        scene()->addChild(clip);
        return clip;
    }
};

} // namespace

TEST_F(ClippingNodeTest, AnInvertedWindowHidesTheContentInsideTheStencilOnly)
{
    addWindow(circle(64, 64, 30), true);
    Image* frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(rgbAt(frame, 64, 64), RGB_BLUE); // inside the window: the backdrop
    EXPECT_EQ(rgbAt(frame, 64, 90), RGB_BLUE);
    EXPECT_EQ(rgbAt(frame, 20, 20), RGB_RED); // outside the window: the content
    EXPECT_EQ(rgbAt(frame, 64, 100), RGB_RED);
    EXPECT_EQ(rgbAt(frame, 4, 4), RGB_BLUE); // outside the content
    EXPECT_TRUE(testsupport::matchesGolden(frame, "extras/clipping_inverted.png"));
}

TEST_F(ClippingNodeTest, APlainWindowShowsTheContentInsideTheStencilOnly)
{
    addWindow(circle(64, 64, 30), false);
    Image* frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(rgbAt(frame, 64, 64), RGB_RED);
    EXPECT_EQ(rgbAt(frame, 20, 20), RGB_BLUE);
    EXPECT_EQ(rgbAt(frame, 64, 100), RGB_BLUE);
}

TEST_F(ClippingNodeTest, TheStencilFollowsTheClippingNodeAndHidingItRemovesTheWindow)
{
    DrawNode* stencil = circle(0, 0, 20);
    stencil->setPosition(40, 40);
    ClippingNode* clip = addWindow(stencil, true);
    clip->setPosition(30, 30); // the content moves too: red now covers (46..142)
    Image* frame = renderFrame();
    EXPECT_EQ(rgbAt(frame, 70, 70), RGB_BLUE); // stencil centre: (30 + 40, 30 + 40)
    EXPECT_EQ(rgbAt(frame, 100, 100), RGB_RED);

    stencil->setVisible(false);
    frame = renderFrame();
    EXPECT_EQ(rgbAt(frame, 70, 70), RGB_RED);
}

TEST_F(ClippingNodeTest, NestedWindowsCombineAndTheStateIsRestoredAfterThem)
{
    scene()->addChild(rect(0, 0, 128, 128, BLUE));
    // The outer window keeps the left half; the inner one cuts a hole at the centre.
    ClippingNode* outer = ClippingNode::create(rect(0, 0, 64, 128, BLUE));
    ClippingNode* inner = ClippingNode::create(circle(64, 64, 20));
    inner->setInverted(true);
    inner->addChild(rect(0, 0, 128, 128, RED));
    outer->addChild(inner);
    // A sibling inside the outer window but after the inner one: clipped by the outer only.
    outer->addChild(rect(20, 100, 40, 120, YELLOW));
    scene()->addChild(outer);
    // Drawn after both: not clipped at all.
    scene()->addChild(rect(56, 56, 72, 72, YELLOW));
    scene()->addChild(rect(100, 100, 120, 120, YELLOW));

    Image* frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(rgbAt(frame, 20, 20), RGB_RED);      // left half, outside the hole
    EXPECT_EQ(rgbAt(frame, 50, 64), RGB_BLUE);     // left half, in the hole
    EXPECT_EQ(rgbAt(frame, 100, 20), RGB_BLUE);    // right half
    EXPECT_EQ(rgbAt(frame, 30, 110), RGB_YELLOW);  // sibling in the outer window
    EXPECT_EQ(rgbAt(frame, 64, 64), RGB_YELLOW);   // after both, over the hole
    EXPECT_EQ(rgbAt(frame, 110, 110), RGB_YELLOW); // after both, outside the outer window
    EXPECT_EQ(ClippingNode::currentDepth(), 0);
}

TEST_F(ClippingNodeTest, AnAlphaThresholdIgnoresFaintStencilPixels)
{
    DrawNode* stencil = DrawNode::create();
    stencil->drawDot({32, 64}, 16, Color4F(1.f, 1.f, 1.f, 0.2f)); // faint
    stencil->drawDot({96, 64}, 16, Color4F(1.f, 1.f, 1.f, 1.f));  // solid
    ClippingNode* clip = addWindow(stencil, false);

    Image* frame = renderFrame();
    EXPECT_EQ(rgbAt(frame, 32, 64), RGB_RED);
    EXPECT_EQ(rgbAt(frame, 96, 64), RGB_RED);

    clip->setAlphaThreshold(0.5f);
    frame = renderFrame();
    EXPECT_EQ(rgbAt(frame, 32, 64), RGB_BLUE);
    EXPECT_EQ(rgbAt(frame, 96, 64), RGB_RED);
    // The stencil gets its own program back after the visit.
    EXPECT_EQ(stencil->getProgramState(), nullptr);
}

TEST_F(ClippingNodeTest, TransparentStencilsStillMarkTheirRectangles)
{
    // Fully transparent layers and sprites draw nothing on screen, but as a stencil their rectangle
    // is the window.
    const uint8_t white[4] = {255, 255, 255, 255};
    Image* picture = Image::create();
    ASSERT_TRUE(picture->initWithRawRGBA(1, 1, white));
    Texture2D* texture = TextureCache::getInstance()->addImage(picture, "one white pixel");
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "colour layer" : "sprite");
        scene()->removeAllChildren();
        Node* stencil = nullptr;
        if (kind == 0) {
            stencil = ColorLayer::create(Color4B(0, 0, 0, 0), 40, 40);
        } else {
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setAnchorPoint(Vec2(0.f, 0.f));
            sprite->setScale(40.f);
            sprite->setOpacity(0);
            stencil = sprite;
        }
        stencil->setPosition(44, 44);
        addWindow(stencil, false);
        Image* frame = renderFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(rgbAt(frame, 64, 64), RGB_RED);
        EXPECT_EQ(rgbAt(frame, 20, 20), RGB_BLUE);
    }
}

TEST_F(ClippingNodeTest, WithoutAStencilTheChildrenDrawUnclipped)
{
    addWindow(nullptr, false);
    Image* frame = renderFrame();
    EXPECT_EQ(rgbAt(frame, 64, 64), RGB_RED);
    EXPECT_EQ(rgbAt(frame, 20, 20), RGB_RED);
}

TEST_F(ClippingNodeTest, ASpriteStencilCountsOnlyPixelsAboveTheThreshold)
{
    // Three columns of 20 pixels: transparent, faint (alpha 64), solid.
    std::vector<uint8_t> rgba(60 * 20 * 4, 255);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x)
            rgba[static_cast<size_t>(y * 60 + x) * 4 + 3] = x < 20 ? 0 : (x < 40 ? 64 : 255);
    }
    Image* picture = Image::create();
    ASSERT_TRUE(picture->initWithRawRGBA(60, 20, rgba.data()));
    Texture2D* texture = TextureCache::getInstance()->addImage(picture, "three alphas");

    struct Case {
        float threshold;
        bool transparentCounts, faintCounts;
    };
    for (const Case& c : {Case{1.f, true, true}, Case{0.f, false, true}, Case{0.5f, false, false}}) {
        scene()->removeAllChildren();
        Sprite* stencil = Sprite::createWithTexture(texture);
        stencil->setPosition(64, 64);
        ClippingNode* clip = addWindow(stencil, false);
        clip->setAlphaThreshold(c.threshold);
        Image* frame = renderFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(rgbAt(frame, 44, 64), c.transparentCounts ? RGB_RED : RGB_BLUE) << c.threshold;
        EXPECT_EQ(rgbAt(frame, 64, 64), c.faintCounts ? RGB_RED : RGB_BLUE) << c.threshold;
        EXPECT_EQ(rgbAt(frame, 84, 64), RGB_RED) << c.threshold;
        EXPECT_EQ(rgbAt(frame, 64, 90), RGB_BLUE) << c.threshold;
        EXPECT_EQ(stencil->getProgramState(), nullptr);
    }
}
