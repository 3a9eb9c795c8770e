/*
 * Checks what happens to textures when a headless EGL view gives up its GL context and takes it
 * back, and when a second view with its own context comes between. Creating a view makes its
 * context current; releaseCurrent() and makeCurrent() then switch it, and GLContextState and the
 * texture are asked what they see. Where no EGL view can be created, the tests report that instead
 * of running.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/AutoreleasePool.h"
#include "platform/EGLHeadlessView.h"
#include "render/GLContextState.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "support/Unavailable.h"

using engine::EGLHeadlessView;
using engine::GLContextState;
using engine::Texture2D;

namespace {

// Views made here end before the test does, so the next test finds no current context.
class EGLHeadlessViewContext : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Released before the views end, while the context it was created in still exists.
        if (_texture) _texture->release();
        for (EGLHeadlessView* view : _views) {
            view->end();
            view->release();
        }
        engine::AutoreleasePool::getInstance().clear();
    }

    EGLHeadlessView* makeView()
    {
        EGLHeadlessView* view = EGLHeadlessView::create(16, 16);
        if (view) {
            // Keeps the view alive past any clearing of the autorelease pool; TearDown() gives
            // this reference back after end().
            view->retain();
            _views.push_back(view);
        }
        return view;
    }

    Texture2D* makeTexture()
    {
        std::vector<uint8_t> rgba(4 * 4 * 4, 128);
        auto* image = new engine::Image();
        image->initWithRawRGBA(4, 4, rgba.data());
        _texture = Texture2D::createWithImage(image);
        image->release();
        _texture->retain();
        return _texture;
    }

    std::vector<EGLHeadlessView*> _views;
    Texture2D* _texture = nullptr;
};

} // namespace

TEST_F(EGLHeadlessViewContext, AViewPutAsideLeavesNoContextAndItsObjectsComeBackWithIt)
{
    EGLHeadlessView* view = makeView();
    if (!view) UNAVAILABLE_HERE() << "headless EGL is not available here: " << EGLHeadlessView::lastError();
    Texture2D* texture = makeTexture();
    const uint32_t name = texture->getName();
    ASSERT_NE(name, 0u);

    view->releaseCurrent();
    EXPECT_FALSE(GLContextState::isReady());
    EXPECT_EQ(texture->getName(), 0u); // nothing reaches GL while no context is current

    view->makeCurrent();
    EXPECT_TRUE(GLContextState::isReady());
    EXPECT_EQ(GLContextState::defaultFramebuffer(), view->getFramebuffer());
    EXPECT_TRUE(texture->isUploaded());
    // The same name as before shows that the GL object was kept while its context was aside, not
    // created again.
    EXPECT_EQ(texture->getName(), name);
}

TEST_F(EGLHeadlessViewContext, ASecondContextNeverTakesTheFirstOnesObjectsForItsOwn)
{
    EGLHeadlessView* first = makeView();
    if (!first) UNAVAILABLE_HERE() << "headless EGL is not available here: " << EGLHeadlessView::lastError();
    Texture2D* texture = makeTexture();
    const uint32_t name = texture->getName();
    ASSERT_NE(name, 0u);
    first->releaseCurrent();

    EGLHeadlessView* second = makeView();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(GLContextState::isReady());
    // GL names count per context, so the same number could mean another object here, or none. The
    // texture must not pass as uploaded just because some context is current.
    EXPECT_FALSE(texture->isUploaded()); // the name belongs to the first context
    second->releaseCurrent();

    first->makeCurrent();
    EXPECT_TRUE(texture->isUploaded());
    EXPECT_EQ(texture->getName(), name);
}
