#include "support/GLRenderTest.h"

#include <vector>

#include "core/Director.h"
#include "platform/EGLHeadlessView.h"
#include "render/Image.h"

namespace testsupport {

HeadlessTest::Options GLRenderTest::options() const
{
    Options opts;
    opts.frameSize = engine::Size(128.f, 128.f);
    opts.designSize = opts.frameSize;
    return opts;
}

void GLRenderTest::SetUp()
{
    HeadlessTest::SetUp();
    // One context for the whole program: bringing EGL up per test is slow and the driver keeps a
    // little memory for every context it ever made.
    static engine::EGLHeadlessView* shared = nullptr;
    static std::string failure;
    const Options opts = options();
    if (!shared && failure.empty()) {
        shared = engine::EGLHeadlessView::create(static_cast<int>(opts.frameSize.width),
                                                 static_cast<int>(opts.frameSize.height));
        if (shared) {
            shared->retain();
        } else {
            failure = engine::EGLHeadlessView::lastError();
        }
    }
    if (!shared) GTEST_SKIP() << "EGL cannot initialise: " << failure;
    shared->setFrameSize(opts.frameSize.width, opts.frameSize.height);
    shared->setDesignResolutionSize(opts.designSize.width, opts.designSize.height, opts.policy);
    director()->setGLView(shared);
    _view = shared;
}

engine::Image* GLRenderTest::renderFrame()
{
    frames(1);
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!_view || !_view->readFramebuffer(width, height, rgba)) return nullptr;
    engine::Image* image = engine::Image::create();
    if (!image->initWithRawRGBA(width, height, rgba.data())) return nullptr;
    return image;
}

} // namespace testsupport
