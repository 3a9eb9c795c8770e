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
    const Options opts = options();
    engine::EGLHeadlessView* view = engine::EGLHeadlessView::create(static_cast<int>(opts.frameSize.width),
                                                                    static_cast<int>(opts.frameSize.height));
    if (!view) GTEST_SKIP() << "EGL cannot initialise: " << engine::EGLHeadlessView::lastError();
    view->setDesignResolutionSize(opts.designSize.width, opts.designSize.height, opts.policy);
    director()->setGLView(view);
    _view = view;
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
