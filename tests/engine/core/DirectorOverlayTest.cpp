#include <gtest/gtest.h>

#include "core/Director.h"
#include "render/Image.h"
#include "scene/ColorLayer.h"
#include "support/GLRenderTest.h"

namespace {

class DirectorOverlayTest : public testsupport::GLRenderTest {};

uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
}

TEST_F(DirectorOverlayTest, OverlayIsDrawnOverEveryScene)
{
    scene()->addChild(engine::ColorLayer::create(engine::Color4B(255, 0, 0, 255)));
    // The overlay covers the left half (the frame is 128 x 128, top row first in the picture).
    engine::ColorLayer* overlay = engine::ColorLayer::create(engine::Color4B(0, 0, 255, 255), 64.f, 128.f);
    overlay->retain();
    director()->setOverlayNode(overlay);
    EXPECT_TRUE(overlay->isRunning());

    engine::Image* frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pixelAt(10, 64), rgba(0, 0, 255));
    EXPECT_EQ(frame->pixelAt(100, 64), rgba(255, 0, 0));

    // A frozen game (animation stopped) is still drawn with its overlay when asked.
    overlay->setContentSize(engine::Size(128.f, 128.f));
    director()->stopAnimation();
    frames(1);
    director()->drawFrame();
    frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pixelAt(100, 64), rgba(0, 0, 255));
    director()->startAnimation();

    director()->setOverlayNode(nullptr);
    EXPECT_FALSE(overlay->isRunning());
    overlay->release();
    frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pixelAt(10, 64), rgba(255, 0, 0));
}

} // namespace
