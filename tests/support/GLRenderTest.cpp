#include "support/GLRenderTest.h"

#include <GLES2/gl2.h>

#include <vector>

#include "core/Director.h"
#include "platform/EGLHeadlessView.h"
#include "render/Image.h"
#include "render/ProgramState.h"
#include "render/ShaderProgram.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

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
    shared->makeCurrent();
    shared->setFrameSize(opts.frameSize.width, opts.frameSize.height);
    shared->setDesignResolutionSize(opts.designSize.width, opts.designSize.height, opts.policy);
    director()->setGLView(shared);
    _view = shared;
    expectNoGLError();
}

void GLRenderTest::TearDown()
{
    if (_view) expectNoGLError();
    HeadlessTest::TearDown();
    if (!_view) return;
    // GL objects are freed while their context is still current.
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::ProgramState::purgeDefaults();
    engine::ShaderProgram::purgeCache();
    _view->releaseCurrent();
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

void GLRenderTest::expectNoGLError()
{
    const GLenum error = glGetError();
    EXPECT_EQ(error, GLenum(GL_NO_ERROR)) << "GL error 0x" << std::hex << error << " left pending";
}

} // namespace testsupport
