#include <gtest/gtest.h>

#include "core/Director.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "scene/ColorLayer.h"
#include "scene/DrawNode.h"
#include "support/GLRenderTest.h"

namespace {

class DirectorWarmUpTest : public testsupport::GLRenderTest {
protected:
    // A full-frame blue shape: anything of it left on screen shows.
    static engine::DrawNode* blueShape()
    {
        engine::DrawNode* shape = engine::DrawNode::create();
        shape->drawSolidRect(engine::Vec2(0.f, 0.f), engine::Vec2(128.f, 128.f),
                             engine::Color4F(0.f, 0.f, 1.f, 1.f));
        return shape;
    }
    static bool allRed(engine::Image* frame)
    {
        if (!frame) return false;
        for (int y = 0; y < 128; y += 9) {
            for (int x = 0; x < 128; x += 9) {
                if (frame->pixelAt(x, y) != 0xff0000ffu) return false;
            }
        }
        return true;
    }
};

// The warm-up meets its state on the frame its delay ends, leaves no pixel and no count behind, and
// the scene then drawing the same state meets nothing new.
TEST_F(DirectorWarmUpTest, AWarmUpIsDrawnOnceAfterItsDelayAndNothingOfItShows)
{
    scene()->addChild(engine::ColorLayer::create(engine::Color4B(255, 0, 0, 255)));
    engine::Renderer* renderer = director()->getRenderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(allRed(renderFrame()));
    const engine::FrameStats plain = renderer->getLastFrameStats();
    renderer->setRecordingDrawStates(true);

    engine::DrawNode* warmUp = blueShape();
    warmUp->retain();
    director()->queueWarmUp(warmUp, 1.5f * kFrameTime);

    // Held by the test and, until drawn, by the director.
    const unsigned refs[] = {2, 1, 1};
    const size_t queued[] = {1, 0, 0};
    const size_t states[] = {1, 2, 2};
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(allRed(renderFrame()));
        EXPECT_EQ(director()->getWarmUpCount(), queued[frame]);
        EXPECT_EQ(renderer->getRecordedDrawStateCount(), states[frame]);
        const engine::FrameStats& stats = renderer->getLastFrameStats();
        EXPECT_EQ(stats.drawCalls, plain.drawCalls);
        EXPECT_EQ(stats.quads, plain.quads);
        EXPECT_EQ(stats.triangleVertices, plain.triangleVertices);
        EXPECT_EQ(warmUp->getReferenceCount(), refs[frame]);
    }

    scene()->addChild(warmUp);
    engine::Image* shown = renderFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pixelAt(64, 64), 0x0000ffffu);
    EXPECT_EQ(renderer->getRecordedDrawStateCount(), 2u);
    warmUp->release();
    expectNoGLError();
}

// One a frame, in order, a later one waiting for its delay; one never drawn goes with the director
// (the sanitizer build's leak check sees it otherwise).
TEST_F(DirectorWarmUpTest, WarmUpsAreDrawnOneAFrameInOrder)
{
    engine::Node* first = engine::Node::create();
    engine::Node* second = engine::Node::create();
    for (engine::Node* node : {first, second}) node->retain();
    director()->queueWarmUp(first);
    director()->queueWarmUp(engine::Node::create(), 100.f);
    director()->queueWarmUp(second);
    frames(1);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    frames(1);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    EXPECT_EQ(director()->getWarmUpCount(), 1u);
    for (engine::Node* node : {first, second}) node->release();
}

} // namespace
