#pragma once

// The headless fixture on a real GL context: Mesa's surfaceless EGL instead of the null view, so
// frames are rendered and can be read back. Tests skip (with the reason) where EGL cannot start.
//
//     class MyRenderTest : public testsupport::GLRenderTest {};
//     TEST_F(MyRenderTest, Draws) {
//         scene()->addChild(node);
//         engine::Image* frame = renderFrame();
//         EXPECT_TRUE(testsupport::matchesGolden(frame, "extras/my.png"));
//     }
//
// The program keeps one context for all these tests; it is current only while one of them runs, so
// tests without GL really have none. Caches and built-in programs are emptied after each test.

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
    void TearDown() override;

    engine::EGLHeadlessView* view() const { return _view; }
    // Steps one frame and reads the frame back, top row first (autoreleased: gone after the next frame).
    engine::Image* renderFrame();
    // No GL error may be left pending by anything a test did.
    static void expectNoGLError();

private:
    engine::EGLHeadlessView* _view = nullptr;
};

// The program's one context made current on the director for a fixture of another kind; null (with
// the reason) where EGL cannot start. Release it after the fixture's own teardown.
engine::EGLHeadlessView* attachSharedGLContext(const HeadlessTest::Options& options, std::string& failure);
void releaseSharedGLContext(engine::EGLHeadlessView* view);
// The view's last frame, top row first (autoreleased); null without one.
engine::Image* readFrame(engine::EGLHeadlessView* view);

} // namespace testsupport
