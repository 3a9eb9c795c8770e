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

class OnDemandTextureTest : public testsupport::GLRenderTest {
protected:
    // The sheet's arrow frame on screen, the frame read back.
    Image* drawArrow()
    {
        Sprite* arrow = Sprite::createWithSpriteFrameName("arrow.png");
        EXPECT_NE(arrow, nullptr);
        if (!arrow) return nullptr;
        arrow->setPosition(Vec2(40.f, 40.f));
        arrow->setScale(4.f);
        scene()->addChild(arrow);
        Image* frame = renderFrame();
        frame->retain();
        arrow->removeFromParent();
        return frame;
    }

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
        EXPECT_EQ(plainRect.size.width, arrow->getRect().size.width);
        EXPECT_EQ(plainRect.size.height, arrow->getRect().size.height);
        Texture2D* texture = arrow->getTexture();
        EXPECT_TRUE(texture->isOnDemand());
        textures->uploadAll();
        EXPECT_FALSE(texture->isUploaded()) << "a loading screen's upload leaves it";
        EXPECT_EQ(0u, textures->getTextureBytes());
        if (asked) {
            textures->prefetch(texture);
            EXPECT_TRUE(textures->makeResident(texture));
            EXPECT_TRUE(texture->isUploaded());
        }
        Image* shown = drawArrow();
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(texture->isOnDemand());
        EXPECT_EQ(plainBytes, textures->getTextureBytes());
        for (int y = 0; y < plain->getHeight(); ++y)
            for (int x = 0; x < plain->getWidth(); ++x)
                ASSERT_EQ(plain->pixelAt(x, y), shown->pixelAt(x, y)) << x << "," << y;
        shown->release();
        forgetSheet();
    }
    plain->release();
    expectNoGLError();
}

TEST_F(OnDemandTextureTest, AFileWithoutAReadableHeaderIsLoggedAndGivesNoTexture)
{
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
