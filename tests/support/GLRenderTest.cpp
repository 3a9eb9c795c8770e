/*
 * Lends one retained EGL view to test after test, so that frames can be drawn and read back
 * without starting EGL again. SetUp lets the headless fixture build the director first, then swaps
 * the shared view in; TearDown destroys the director first, empties the GL caches next and lets go
 * of the context last. Fixtures of another kind get the same steps through the two free functions.
 */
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
#include "support/Unavailable.h"

namespace testsupport {

HeadlessTest::Options GLRenderTest::options() const
{
    Options opts;
    opts.frameSize = engine::Size(128.f, 128.f);
    opts.designSize = opts.frameSize;
    return opts;
}

engine::EGLHeadlessView* attachSharedGLContext(const HeadlessTest::Options& opts, std::string& failure)
{
    // One context for the whole program: bringing EGL up per test is slow and the driver keeps a
    // little memory for every context it ever made.
    static engine::EGLHeadlessView* shared = nullptr;
    static std::string error;
    // A failed start is remembered by its message, so later tests get the same reason without
    // trying EGL again. The view is created with the first caller's frame size.
    if (!shared && error.empty()) {
        shared = engine::EGLHeadlessView::create(static_cast<int>(opts.frameSize.width),
                                                 static_cast<int>(opts.frameSize.height));
        if (shared) {
            // This reference is never given up, which keeps the view alive between tests.
            shared->retain();
        } else {
            error = engine::EGLHeadlessView::lastError();
        }
    }
    failure = error;
    if (!shared) return nullptr;
    shared->makeCurrent();
    shared->setFrameSize(opts.frameSize.width, opts.frameSize.height);
    shared->setDesignResolutionSize(opts.designSize.width, opts.designSize.height, opts.policy);
    engine::Director::getInstance()->setGLView(shared);
    return shared;
}

void releaseSharedGLContext(engine::EGLHeadlessView* view)
{
    if (!view) return;
    // GL objects are freed while their context is still current.
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::ProgramState::purgeDefaults();
    engine::ShaderProgram::purgeCache();
    view->releaseCurrent();
}

void GLRenderTest::SetUp()
{
    HeadlessTest::SetUp();
    std::string failure;
    _view = attachSharedGLContext(options(), failure);
    if (!_view) UNAVAILABLE_HERE() << "EGL cannot initialise: " << failure;
    expectNoGLError();
}

void GLRenderTest::TearDown()
{
    // Checked before teardown frees anything, so a pending error is the test's own. The view is
    // null when SetUp found no EGL.
    if (_view) expectNoGLError();
    HeadlessTest::TearDown();
    releaseSharedGLContext(_view);
}

engine::Image* readFrame(engine::EGLHeadlessView* view)
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!view || !view->readFramebuffer(width, height, rgba)) return nullptr;
    engine::Image* image = engine::Image::create();
    if (!image->initWithRawRGBA(width, height, rgba.data())) return nullptr;
    return image;
}

engine::Image* GLRenderTest::renderFrame()
{
    frames(1);
    return readFrame(_view);
}

void GLRenderTest::expectNoGLError()
{
    // glGetError clears the flag it returns, so the check in SetUp also keeps an older error from
    // being blamed on the test.
    const GLenum error = glGetError();
    EXPECT_EQ(error, GLenum(GL_NO_ERROR)) << "GL error 0x" << std::hex << error << " left pending";
}

} // namespace testsupport
