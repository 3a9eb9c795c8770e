#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/EGLHeadlessView.h"
#include "platform/SharedContext.h"
#include "render/GLContextState.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "support/GLRenderTest.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

std::string fixture(const std::string& name)
{
    return testsupport::HeadlessTest::fixturesDir() + "/render/" + name;
}

// What a texture holds, read back from GL: RGBA rows in the order they were uploaded.
std::vector<uint8_t> readTexture(Texture2D* texture)
{
    const GLuint name = texture->getName();
    std::vector<uint8_t> rgba(size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * 4);
    if (name == 0) return {};
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, texture->getPixelsWide(), texture->getPixelsHigh(), GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLContextState::defaultFramebuffer());
    glDeleteFramebuffers(1, &framebuffer);
    return rgba;
}

std::vector<uint8_t> pixelsOf(const Image* image)
{
    return std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLength());
}

class TextureUploadTest : public testsupport::GLRenderTest {
protected:
    // 13 x 17, every byte different from its neighbours, so a row out of place shows.
    static Image* madeUpPicture()
    {
        std::vector<uint8_t> rgba(13 * 17 * 4);
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7 + i / 52);
        auto* image = new Image();
        image->initWithRawRGBA(13, 17, rgba.data());
        image->autorelease();
        return image;
    }

    // Uploads beside the frame taken away for the test's span and given back after it.
    struct NoSharedContext {
        uint32_t generation = 0;
        GLContextState::SharedContextRunner runner = GLContextState::sharedContextRunner(generation);
        NoSharedContext() { GLContextState::dropSharedContextRunner(generation); }
        ~NoSharedContext() { GLContextState::setSharedContextRunner(generation, runner); }
    };
};

TEST_F(TextureUploadTest, AnUploadInBandsHoldsTheSamePixelsAsOneUpload)
{
    Image* picture = madeUpPicture();
    Texture2D* whole = Texture2D::createWithImage(picture);
    ASSERT_TRUE(whole->uploadNow());
    const std::vector<uint8_t> expected = readTexture(whole);
    ASSERT_EQ(expected, pixelsOf(picture));

    struct Case {
        int rows;
        int calls;
    };
    for (const Case& c : {Case{1, 17}, Case{4, 5}, Case{16, 2}, Case{17, 1}, Case{40, 1}, Case{0, 17}}) {
        SCOPED_TRACE("rows " + std::to_string(c.rows));
        Texture2D* texture = Texture2D::createWithImage(picture);
        int calls = 1;
        while (!texture->uploadRows(c.rows)) {
            ASSERT_TRUE(texture->isUploadUnfinished());
            EXPECT_FALSE(texture->isUploaded());
            EXPECT_EQ(texture->getRowsUploaded(), std::min(calls * std::max(c.rows, 1), 17));
            ASSERT_LT(calls++, 20);
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(texture->isUploaded());
        EXPECT_FALSE(texture->isUploadUnfinished());
        EXPECT_EQ(readTexture(texture), expected);
        EXPECT_TRUE(texture->uploadRows(c.rows)) << "whole already: nothing more to send";
    }
    expectNoGLError();
}

// A texture is never drawn with rows missing: whatever wants it whole before its last band sends the
// rest on the spot, from the decoded copy it holds (no file read), and that copy goes as after any
// upload.
TEST_F(TextureUploadTest, ATextureWantedBeforeItsLastBandIsSentWholeOnTheSpot)
{
    NoSharedContext mainThreadOnly;
    TextureCache* cache = TextureCache::getInstance();
    Image* file = Image::createWithFile(fixture("sheet.png"));
    ASSERT_NE(file, nullptr);
    const std::vector<uint8_t> expected = pixelsOf(file);
    struct Way {
        const char* name;
        bool (*want)(Texture2D*);
    };
    const Way ways[] = {
        {"drawn", [](Texture2D* t) { return t->getName() != 0; }},
        {"uploaded now", [](Texture2D* t) { return t->uploadNow(); }},
        {"made resident", [](Texture2D* t) { return TextureCache::getInstance()->makeResident(t); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Texture2D* texture = cache->addImageOnDemand(fixture("sheet.png"));
        ASSERT_NE(texture, nullptr);
        cache->prefetch(texture);
        const size_t readAtUpload = Texture2D::filesReadAtUpload();
        EXPECT_FALSE(cache->makeResidentByRows(texture, 5));
        ASSERT_TRUE(texture->isUploadUnfinished());
        EXPECT_FALSE(texture->isOnDemand());
        EXPECT_GT(texture->getImageByteSize(), 0u) << "the decoded copy is held for the rows left";
        cache->uploadAll();
        EXPECT_TRUE(texture->isUploadUnfinished()) << "a loading screen's upload leaves it to its schedule";
        EXPECT_TRUE(way.want(texture));
        EXPECT_TRUE(texture->isUploaded());
        EXPECT_EQ(texture->getImageByteSize(), 0u);
        EXPECT_EQ(readTexture(texture), expected);
        EXPECT_EQ(Texture2D::filesReadAtUpload(), readAtUpload);
        cache->removeAllTextures();
    }
    expectNoGLError();
}

// Released half sent (the screen that wanted it went): the GL copy and the decoded one go, and the
// next upload starts over from the file with the same pixels.
TEST_F(TextureUploadTest, ATextureReleasedHalfSentStartsOverWhenNextWanted)
{
    NoSharedContext mainThreadOnly;
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = cache->addImageOnDemand(fixture("sheet.png"));
    ASSERT_NE(texture, nullptr);
    cache->prefetch(texture);
    EXPECT_FALSE(cache->makeResidentByRows(texture, 8));
    ASSERT_TRUE(texture->isUploadUnfinished());
    EXPECT_TRUE(cache->releaseToOnDemand(texture));
    EXPECT_TRUE(texture->isOnDemand());
    EXPECT_FALSE(texture->isUploadUnfinished());
    EXPECT_EQ(texture->getRowsUploaded(), 0);
    EXPECT_EQ(texture->getImageByteSize(), 0u);

    cache->prefetch(texture);
    int calls = 1;
    while (!cache->makeResidentByRows(texture, 8)) ASSERT_LT(calls++, 10);
    EXPECT_EQ(calls, 4);
    Image* file = Image::createWithFile(fixture("sheet.png"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readTexture(texture), pixelsOf(file));
    expectNoGLError();
}

// With a loader beside the frame (surfaceless, or on a pbuffer where a display has no surfaceless
// contexts), a prefetch decodes and uploads there; making the texture resident then only takes that
// upload over: the same pixels, no decoded copy left, no file read. Without one it is decoded on the
// workers and uploaded on the main thread, with the same result.
TEST_F(TextureUploadTest, APrefetchUploadedBesideTheFrameIsTakenOverWithTheSamePixels)
{
    ASSERT_TRUE(GLContextState::hasSharedContextRunner()) << "the headless view uploads beside the frame";
    Image* file = Image::createWithFile(fixture("sheet.png"));
    ASSERT_NE(file, nullptr);
    const std::vector<uint8_t> expected = pixelsOf(file);
    TextureCache* cache = TextureCache::getInstance();
    enum class Way { Surfaceless, OnPbuffer, MainThread };
    for (const Way way : {Way::Surfaceless, Way::OnPbuffer, Way::MainThread}) {
        SCOPED_TRACE(way == Way::Surfaceless ? "beside the frame"
                     : way == Way::OnPbuffer ? "beside the frame, on a pbuffer"
                                             : "on the main thread");
        std::unique_ptr<NoSharedContext> viewsLoaderAside;
        std::unique_ptr<SharedContext> pbufferLoader;
        if (way != Way::Surfaceless) viewsLoaderAside = std::make_unique<NoSharedContext>();
        if (way == Way::OnPbuffer) {
            pbufferLoader = SharedContext::create(SharedContext::Surface::Pbuffer);
            ASSERT_NE(pbufferLoader, nullptr);
        }
        // Where the upload ran, as the runner saw it.
        std::thread::id uploader;
        uint32_t generation = 0;
        GLContextState::SharedContextRunner runner = GLContextState::sharedContextRunner(generation);
        if (way != Way::MainThread) {
            ASSERT_TRUE(runner);
            GLContextState::setSharedContextRunner(generation, [&, runner](std::function<void()> work) {
                return runner([&uploader, work] {
                    work();
                    uploader = std::this_thread::get_id();
                });
            });
        }
        Texture2D* texture = cache->addImageOnDemand(fixture("sheet.png"));
        ASSERT_NE(texture, nullptr);
        cache->prefetch(texture);
        for (int i = 0; i < 5000 && !cache->isPrefetchDone(texture); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(cache->isPrefetchDone(texture));
        const size_t readAtUpload = Texture2D::filesReadAtUpload();
        EXPECT_TRUE(cache->makeResident(texture));
        EXPECT_TRUE(texture->isUploaded());
        EXPECT_EQ(cache->getImageBytes(), 0u);
        EXPECT_EQ(cache->getPrefetchCount(), 0u);
        EXPECT_EQ(readTexture(texture), expected);
        EXPECT_EQ(Texture2D::filesReadAtUpload(), readAtUpload);
        if (way != Way::MainThread) {
            EXPECT_NE(uploader, std::thread::id());
            EXPECT_NE(uploader, std::this_thread::get_id());
            GLContextState::setSharedContextRunner(generation, runner);
        }
        if (way == Way::Surfaceless) {
            ASSERT_NE(view()->getLoader(), nullptr);
            EXPECT_EQ(view()->getLoader()->state(), SharedContext::State::Surfaceless);
        }
        if (way == Way::OnPbuffer) {
            EXPECT_EQ(pbufferLoader->state(), SharedContext::State::OnPbuffer);
        }
        cache->removeAllTextures();
    }
    expectNoGLError();
}

// A picture that fails to decode beside the frame is reported on the main thread, with the line a
// decode there would have logged, when it is made resident; the texture stays one read when drawn.
TEST_F(TextureUploadTest, ADecodeThatFailsBesideTheFrameIsReportedOnTheMainThread)
{
    ASSERT_TRUE(GLContextState::hasSharedContextRunner());
    testsupport::TempDir dir;
    const std::string sheet = testsupport::readFile(fixture("sheet.png"));
    // The header (and so the size) is whole; the picture data is cut short.
    testsupport::writeFile(dir.file("cut.png"), sheet.substr(0, 60));
    std::string expected;
    {
        testsupport::LogCapture log;
        EXPECT_EQ(Image::createWithFile(dir.file("cut.png")), nullptr);
        ASSERT_FALSE(log.errors().empty());
        expected = log.errors().front();
    }
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = cache->addImageOnDemand(dir.file("cut.png"));
    ASSERT_NE(texture, nullptr);
    testsupport::LogCapture log;
    cache->prefetch(texture);
    for (int i = 0; i < 5000 && !cache->isPrefetchDone(texture); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(log.errors().empty()) << "nothing is logged off the main thread";
    EXPECT_FALSE(cache->makeResident(texture));
    ASSERT_FALSE(log.errors().empty());
    EXPECT_EQ(log.errors().front(), expected);
    EXPECT_FALSE(texture->isUploaded());
    EXPECT_FALSE(texture->isOnDemand());
    cache->removeAllTextures();
    expectNoGLError();
}

} // namespace
