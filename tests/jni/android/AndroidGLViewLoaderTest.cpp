#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AndroidGLView.h"
#include "TestSurface.h"
#include "base/AutoreleasePool.h"
#include "platform/SharedContext.h"
#include "render/GLContextState.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

// The phone's view on a host surface this test makes and drops itself, as a GL surface view does: each
// context the host brings gets a loader of its own sharing it, which uploads prefetched sheets beside
// the frame; the loader goes, joined, when the view hears the context go.
namespace {

using android_glue::AndroidGLView;
using engine::GLContextState;
using engine::SharedContext;
using engine::TextureCache;

const std::string kSheet = std::string(TEST_FIXTURES_DIR) + "/render/sheet.png";

// What a texture holds, read back from GL.
std::vector<uint8_t> readTexture(engine::Texture2D* texture)
{
    std::vector<uint8_t> rgba(size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * 4);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, texture->getPixelsWide(), texture->getPixelsHigh(), GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return rgba;
}

class AndroidGLViewLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Image* file = engine::Image::createWithFile(kSheet);
        ASSERT_NE(file, nullptr);
        _expected.assign(file->getData(), file->getData() + file->getDataLength());
        _view = AndroidGLView::create(64, 64);
        ASSERT_NE(_view, nullptr);
        _view->retain();
    }

    void TearDown() override
    {
        TextureCache::destroyInstance();
        if (_view) {
            _view->contextLost();
            _view->release();
        }
        jnitest::dropHostSurface();
        engine::AutoreleasePool::getInstance().clear();
    }

    // The sheet registered on demand and prefetched, its upload beside the frame finished.
    engine::Texture2D* prefetchedSheet()
    {
        TextureCache* cache = TextureCache::getInstance();
        engine::Texture2D* texture = cache->addImageOnDemand(kSheet);
        if (!texture) return nullptr;
        cache->prefetch(texture);
        for (int i = 0; i < 5000 && !cache->isPrefetchDone(texture); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return texture;
    }

    // Made resident: taken over from the loader when `beside`, else read from its file again.
    void expectResident(engine::Texture2D* texture, bool beside)
    {
        TextureCache* cache = TextureCache::getInstance();
        const size_t read = engine::Texture2D::filesReadAtUpload();
        EXPECT_TRUE(cache->makeResident(texture));
        EXPECT_EQ(engine::Texture2D::filesReadAtUpload(), read + (beside ? 0 : 1));
        EXPECT_EQ(texture->getImageByteSize(), 0u);
        EXPECT_EQ(readTexture(texture), _expected);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        cache->removeAllTextures();
    }

    AndroidGLView* _view = nullptr;
    std::vector<uint8_t> _expected;
};

} // namespace

TEST_F(AndroidGLViewLoader, EachHostContextGetsALoaderThatUploadsBesideTheFrameAndGoesWithIt)
{
    ASSERT_TRUE(jnitest::makeHostSurface(64, 64));
    ASSERT_TRUE(_view->contextCreated());
    const SharedContext* first = _view->getLoader();
    ASSERT_NE(first, nullptr);
    // Each loader goes with its context: only its generation is kept here.
    const uint32_t firstGeneration = first->generation();
    EXPECT_EQ(firstGeneration, GLContextState::generation());
    engine::Texture2D* texture = prefetchedSheet();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(first->state(), SharedContext::State::Surfaceless);
    expectResident(texture, true);

    // Told first: the loader goes before anything else, and nothing is queued on a runner any more.
    _view->contextLost();
    EXPECT_EQ(_view->getLoader(), nullptr);
    EXPECT_FALSE(GLContextState::hasSharedContextRunner());
    jnitest::dropHostSurface();
    ASSERT_TRUE(jnitest::makeHostSurface(64, 64));
    ASSERT_TRUE(_view->contextCreated());
    ASSERT_NE(_view->getLoader(), nullptr);
    const uint32_t secondGeneration = _view->getLoader()->generation();
    EXPECT_NE(secondGeneration, firstGeneration);
    expectResident(prefetchedSheet(), true);

    // Gone unannounced with an upload of the old context waiting to be taken over: the game hears of
    // it at its next surface (lost, then created); the old upload is dropped and the sheet read again.
    texture = prefetchedSheet();
    ASSERT_NE(texture, nullptr);
    jnitest::dropHostSurface();
    ASSERT_TRUE(jnitest::makeHostSurface(64, 64));
    ASSERT_TRUE(_view->currentContextChanged());
    _view->contextLost();
    ASSERT_TRUE(_view->contextCreated());
    ASSERT_NE(_view->getLoader(), nullptr);
    EXPECT_NE(_view->getLoader()->generation(), secondGeneration);
    expectResident(texture, false);
    expectResident(prefetchedSheet(), true);
}
