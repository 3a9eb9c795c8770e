/*
 * Tests textures that know their size but load their pixels only when asked for or drawn. Each
 * round puts a sheet's texture on demand, checks that it holds no pixel memory, brings it back by
 * makeResident or by drawing alone, and compares the frame with one drawn from the plainly loaded
 * sheet. Other tests cover textures that must refuse to give up their pixels and files that cannot
 * be put on demand. The sprite frame cache and the texture cache are shared singletons, so byte
 * totals mean something only when nothing else is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "support/GLRenderTest.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

std::string fixture(const std::string& name)
{
    return testsupport::HeadlessTest::fixturesDir() + "/render/" + name;
}

// Adds the draw-and-compare steps to the GL fixture. Both tests that bring a sheet back use them,
// so both ways of loading are held to the same frame.
class OnDemandTextureTest : public testsupport::GLRenderTest {
protected:
    // The sheet's arrow frame on screen, the frame read back.
    Image* drawArrow()
    {
        Sprite* arrow = Sprite::createWithSpriteFrameName("arrow.png");
        EXPECT_NE(arrow, nullptr);
        // EXPECT_NE does not stop the function, and ASSERT cannot be used where a value is
        // returned, so null is handed back for the caller to assert on.
        if (!arrow) return nullptr;
        arrow->setPosition(Vec2(40.f, 40.f));
        arrow->setScale(4.f);
        scene()->addChild(arrow);
        Image* frame = renderFrame();
        // The extra reference keeps this frame alive past later renderFrame calls. The caller owns
        // it and must release it.
        frame->retain();
        // The sprite is taken off again so that the next drawArrow starts from the same scene and
        // its frame can be compared.
        arrow->removeFromParent();
        return frame;
    }

    // Asked for first (prefetched and made resident, as a screen's cover does) or only drawn: either
    // way the arrow looks as `plain` did and the texture has its whole copy again.
    void expectDrawnAsBefore(Texture2D* texture, bool asked, const Image* plain, size_t bytes)
    {
        TextureCache* textures = TextureCache::getInstance();
        // Without `asked`, nothing loads the texture before drawArrow, so drawing itself has to
        // bring the pixels in.
        if (asked) {
            textures->prefetch(texture);
            EXPECT_TRUE(textures->makeResident(texture));
            EXPECT_TRUE(texture->isUploaded());
        }
        Image* shown = drawArrow();
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(texture->isOnDemand());
        // The byte total covers the whole texture cache; equality shows that the full texture is
        // back and that no second copy is counted.
        EXPECT_EQ(bytes, textures->getTextureBytes());
        int differing = 0;
        for (int y = 0; y < plain->getHeight(); ++y)
            for (int x = 0; x < plain->getWidth(); ++x)
                differing += plain->pixelAt(x, y) != shown->pixelAt(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "pixels differ from the plain sheet's frame";
        shown->release();
    }

    // Both caches must be emptied: cached frames would still point at the old texture, and a
    // cached texture would be handed back as it is instead of being put on demand.
    static void forgetSheet()
    {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
};

TEST_F(OnDemandTextureTest, ASheetOnDemandHasItsFramesAtOnceAndItsPixelsOnlyWhenAskedForOrDrawn)
{
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    frames->addSpriteFramesWithFile(fixture("sheet.plist"));
    // The rectangle, byte total and frame of the plain sheet are the reference for both rounds
    // below, so they are taken before forgetSheet.
    const Rect plainRect = frames->getSpriteFrameByName("arrow.png")->getRect();
    const size_t plainBytes = textures->getTextureBytes();
    Image* plain = drawArrow();
    ASSERT_NE(plain, nullptr);
    int drawn = 0;
    for (int y = 0; y < plain->getHeight(); ++y)
        for (int x = 0; x < plain->getWidth(); ++x)
            drawn += plain->pixelAt(x, y) != plain->pixelAt(0, 0) ? 1 : 0;
    ASSERT_GT(drawn, 0) << "the arrow is on the frame";
    forgetSheet();

    // Asked for first (prefetched and made resident, as a screen's cover does), or only drawn.
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "made resident" : "drawn");
        frames->addSpriteFramesWithFileOnDemand(fixture("sheet.plist"));
        SpriteFrame* arrow = frames->getSpriteFrameByName("arrow.png");
        ASSERT_NE(arrow, nullptr);
        // The frame's size must be known while the texture still has no pixels, since layout may
        // need it before anything is drawn.
        EXPECT_EQ(plainRect.size.width, arrow->getRect().size.width);
        EXPECT_EQ(plainRect.size.height, arrow->getRect().size.height);
        Texture2D* texture = arrow->getTexture();
        EXPECT_TRUE(texture->isOnDemand());
        // uploadAll must pass over textures on demand; otherwise the texture would be uploaded and
        // the byte total below would not be 0.
        textures->uploadAll();
        EXPECT_FALSE(texture->isUploaded()) << "a loading screen's upload leaves it";
        EXPECT_EQ(0u, textures->getTextureBytes());
        expectDrawnAsBefore(texture, asked, plain, plainBytes);
        forgetSheet();
    }
    plain->release();
    expectNoGLError();
}

// A screen that no longer shows a sheet gives its pixels back; the next screen that shows it gets
// the same pixels, whether it asks for them first or only draws.
TEST_F(OnDemandTextureTest, AReleasedSheetKeepsItsFramesAndComesBackTheSame)
{
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    frames->addSpriteFramesWithFile(fixture("sheet.plist"));
    SpriteFrame* arrow = frames->getSpriteFrameByName("arrow.png");
    ASSERT_NE(arrow, nullptr);
    Texture2D* texture = arrow->getTexture();
    const size_t bytes = textures->getTextureBytes();
    // A total of zero would make the later checks for 0 bytes after a release pass without proving
    // anything.
    ASSERT_GT(bytes, 0u);
    Image* plain = drawArrow();
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(texture->isUploaded());

    // Each round ends with the texture loaded again by expectDrawnAsBefore, which gives the next
    // releaseToOnDemand something to release.
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "made resident" : "drawn");
        EXPECT_TRUE(textures->releaseToOnDemand(texture));
        EXPECT_TRUE(texture->isOnDemand());
        EXPECT_FALSE(texture->isUploaded());
        EXPECT_EQ(0u, textures->getTextureBytes());
        // Decoded images are counted apart from textures, so both totals must drop to zero for the
        // memory to be really given back.
        EXPECT_EQ(0u, textures->getImageBytes());
        // The frame keeps pointing at the same Texture2D object; only its pixels go, so sprites
        // and frames that hold it stay valid.
        EXPECT_EQ(texture, frames->getSpriteFrameByName("arrow.png")->getTexture());
        textures->uploadAll();
        EXPECT_FALSE(texture->isUploaded()) << "a loading screen's upload leaves it";
        expectDrawnAsBefore(texture, asked, plain, bytes);
    }

    // Released while its prefetch is on the way: the decoded copy is not kept for it.
    ASSERT_TRUE(textures->releaseToOnDemand(texture));
    textures->prefetch(texture);
    // The second release comes when the texture is already on demand. It must still return true
    // and cancel the prefetch, and makeResident must work afterwards without the prefetched copy.
    EXPECT_TRUE(textures->releaseToOnDemand(texture));
    EXPECT_FALSE(textures->isPrefetchDone(texture));
    EXPECT_TRUE(textures->makeResident(texture));
    EXPECT_TRUE(texture->isUploaded());
    plain->release();
    expectNoGLError();
}

TEST_F(OnDemandTextureTest, ATextureWithoutAFileToComeBackFromKeepsItsPixels)
{
    TextureCache* textures = TextureCache::getInstance();
    Image* made = new Image();
    const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(made->initWithRawRGBA(2, 2, rgba));
    Texture2D* madeUp = textures->addImage(made, "made up");
    // Drops the reference that came with `new`; from here on the test uses only the texture.
    made->release();
    Texture2D* kept = textures->addImage(fixture("sheet.png"));
    ASSERT_NE(madeUp, nullptr);
    ASSERT_NE(kept, nullptr);
    kept->setKeepImage(true);
    Texture2D* target = Texture2D::createEmpty(8, 8, PixelFormat::RGBA8888);
    // Three reasons to refuse: pixels made in memory under a name that is no file, a file texture
    // told to keep its image, and an empty texture with no source at all. Each is uploaded first,
    // so a refusal must leave it uploaded.
    for (Texture2D* texture : {madeUp, kept, target}) {
        SCOPED_TRACE(texture == madeUp ? "made up" : texture == kept ? "kept" : "drawn into");
        ASSERT_TRUE(texture->uploadNow());
        EXPECT_FALSE(textures->releaseToOnDemand(texture));
        EXPECT_FALSE(texture->isOnDemand());
        EXPECT_TRUE(texture->isUploaded());
    }
    EXPECT_FALSE(textures->releaseToOnDemand(nullptr));
}

TEST_F(OnDemandTextureTest, AFileWithoutAReadableHeaderIsLoggedAndGivesNoTexture)
{
    // One file is missing, one is not a PNG, and one has a header that declares a size above the
    // image limit. All three must give the same message.
    const char* const files[] = {"no_such_picture.png", "sheet.plist", "huge_declared.png"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        testsupport::LogCapture log;
        EXPECT_EQ(nullptr, TextureCache::getInstance()->addImageOnDemand(fixture(file)));
        EXPECT_TRUE(log.containsError({"no readable PNG header", file}));
    }
    // A cached texture is handed back as it is, pixels and all.
    Texture2D* plain = TextureCache::getInstance()->addImage(fixture("sheet.png"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain, TextureCache::getInstance()->addImageOnDemand(fixture("sheet.png")));
    EXPECT_FALSE(plain->isOnDemand());
}

} // namespace
