/*
 * Exercises the texture cache and the tally of live textures on the CPU side, without asking GL
 * for anything. The fixture points the file search at a temporary directory with two small PNGs
 * and drops the cache singleton on both sides of each test, so cache counts start from zero. Tests
 * then go through the cache by short name or full path and check identity, size, reference count
 * and logged errors. The tally test stands outside the fixture: it makes textures with new and
 * compares process-wide figures with a baseline taken at its start.
 */
#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "core/FileUtils.h"
#include "render/GLContextState.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::FileUtils;
using engine::Image;
using engine::Texture2D;
using engine::TextureCache;

namespace {

// A failed ASSERT here returns from this helper only: the test is marked failed, but SetUp carries
// on with its next line.
void writePng(const std::string& path, int width, int height)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 200);
    Image image;
    ASSERT_TRUE(image.initWithRawRGBA(width, height, rgba.data()));
    ASSERT_TRUE(image.saveToFile(path));
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _savedPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({_dir.path()});
        // The singleton outlives a single test, so a texture cached earlier would otherwise still
        // be counted here.
        TextureCache::destroyInstance();
        // The two sizes differ and neither is square, so swapped sides or mixed-up files would
        // show in a size check.
        writePng(_dir.file("a.png"), 5, 3);
        writePng(_dir.file("b.png"), 2, 7);
    }
    void TearDown() override
    {
        // The cache lets go of its textures before the pool is drained. The search paths go back
        // last, while the temporary directory, a member destroyed after TearDown, still exists.
        TextureCache::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        FileUtils::getInstance()->setSearchPaths(_savedPaths);
    }
    testsupport::TempDir _dir;
    std::vector<std::string> _savedPaths;
};

} // namespace

TEST_F(TextureCacheTest, LoadsOncePerFullPathAndKnowsSizesWithoutGL)
{
    // The name and upload checks below hold only without a context, so the test stops here if one
    // is ready.
    ASSERT_FALSE(engine::GLContextState::isReady());
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* byName = cache->addImage("a.png");
    ASSERT_NE(byName, nullptr);
    // Short name and full path must reach the same entry; a second load would give another pointer
    // and a count of 2 below.
    EXPECT_EQ(cache->addImage(_dir.file("a.png")), byName);
    EXPECT_EQ(cache->getTextureForKey(_dir.file("a.png")), byName);
    EXPECT_EQ(cache->getTextureForKey("a.png"), byName);
    EXPECT_EQ(byName->getContentSize(), engine::Size(5, 3));
    EXPECT_EQ(byName->getPath(), _dir.file("a.png"));
    EXPECT_FALSE(byName->isUploaded());
    EXPECT_EQ(byName->getName(), 0u); // no context: nothing reaches GL
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, RemovesUnusedAndByKey)
{
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage("a.png");
    Texture2D* b = cache->addImage("b.png");
    ASSERT_TRUE(a && b);
    a->retain(); // something still uses a
    // From here b may dangle, so it is only looked up by key and never dereferenced.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("a.png"), a);
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);

    cache->removeTextureForKey("a.png");
    EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
    // The one reference left is the test's own retain, which keeps a readable until the release
    // below.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(a->getContentSize(), engine::Size(5, 3));
    a->release();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, UnreadablePicturesGiveNullAndAnErrorNamingThem)
{
    // The signature is right and what follows is not, so this covers a failed decode, while
    // nowhere.png covers a file that does not exist.
    testsupport::writeFile(_dir.file("broken.png"), "\x89PNG\r\n\x1a\n garbage after the signature");
    for (const char* name : {"nowhere.png", "broken.png"}) {
        // A fresh capture per name, so the first error cannot satisfy the check for the second.
        testsupport::LogCapture log;
        EXPECT_EQ(TextureCache::getInstance()->addImage(name), nullptr) << name;
        EXPECT_TRUE(log.containsError({name})) << name;
    }
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
    Texture2D* fallback = TextureCache::getInstance()->getFallbackTexture();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->getContentSize(), engine::Size(32, 32));
}

namespace {

// Live textures and their pixel bytes: what a long run is checked against, so a texture made, sized
// again or freed must move the figures by exactly its own share.
TEST(TextureTallyTest, CountsEachTextureAndItsBytesAtItsFormat)
{
    // Drained before the baseline is read, so leftovers of earlier tests are not counted in it and
    // freed later.
    engine::AutoreleasePool::getInstance().clear();
    const size_t textures = Texture2D::liveCount();
    const size_t bytes = Texture2D::liveBytes();
    struct Case {
        engine::PixelFormat format;
        size_t bytesPerPixel;
    };
    const Case cases[] = {{engine::PixelFormat::RGBA8888, 4},
                          {engine::PixelFormat::RGB888, 3},
                          {engine::PixelFormat::RGB565, 2}};
    for (const Case& c : cases) {
        auto* texture = new Texture2D();
        ASSERT_TRUE(texture->initEmpty(10, 6, c.format));
        EXPECT_EQ(Texture2D::liveCount(), textures + 1);
        // 10 x 6 is 60 pixels: 240, 180 and 120 bytes for the three formats. After the resize to 3
        // x 2 they are 24, 18 and 12.
        EXPECT_EQ(Texture2D::liveBytes(), bytes + 60 * c.bytesPerPixel);
        // Sized again: the new size replaces the old in the tally.
        ASSERT_TRUE(texture->initEmpty(3, 2, c.format));
        EXPECT_EQ(Texture2D::liveBytes(), bytes + 6 * c.bytesPerPixel);
        texture->release();
        EXPECT_EQ(Texture2D::liveCount(), textures);
        EXPECT_EQ(Texture2D::liveBytes(), bytes);
    }

    // A picture's texture counts as RGBA; a texture that never got a size counts none.
    std::vector<uint8_t> rgba(5 * 3 * 4, 9);
    auto* image = new Image();
    ASSERT_TRUE(image->initWithRawRGBA(5, 3, rgba.data()));
    auto* picture = new Texture2D();
    ASSERT_TRUE(picture->initWithImage(image));
    image->release();
    auto* unsized = new Texture2D();
    EXPECT_EQ(Texture2D::liveCount(), textures + 2);
    // Two more textures but only 60 more bytes, all from the picture.
    EXPECT_EQ(Texture2D::liveBytes(), bytes + 5 * 3 * 4);
    picture->release();
    unsized->release();
    EXPECT_EQ(Texture2D::liveCount(), textures);
    EXPECT_EQ(Texture2D::liveBytes(), bytes);
}

} // namespace
