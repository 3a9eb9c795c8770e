#pragma once

// The headless fixture on a real GL context: Mesa's surfaceless EGL instead of the null view, so
// frames are rendered and can be read back. Tests skip (with the reason) where EGL cannot start.
//
//     class MyRenderTest : public testsupport::GLRenderTest {};
//     TEST_F(MyRenderTest, Draws) {
//         scene()->addChild(node);
//         engine::Image* frame = renderFrame();
//         EXPECT_TRUE(testsupport::matchesGolden(frame, goldenPath("extras/my.png")));
//     }

#include <string>

#include "support/HeadlessTest.h"

namespace engine {
class EGLHeadlessView;
class Image;
} // namespace engine

namespace testsupport {

class GLRenderTest : public HeadlessTest {
protected:
    // A small frame keeps reference pictures small; design size equals the frame.
    Options options() const override;
    void SetUp() override;

    engine::EGLHeadlessView* view() const { return _view; }
    // Steps one frame and reads the frame back, top row first (autoreleased).
    engine::Image* renderFrame();

private:
    engine::EGLHeadlessView* _view = nullptr;
};

} // namespace testsupport
