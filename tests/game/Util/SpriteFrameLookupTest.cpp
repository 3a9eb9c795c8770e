/*
 * Checks which frame Utils::getSpriteFrame returns as the sprite frame cache fills: null while the
 * cache is empty, then one particular frame that serves as fallback, then the frame of the asked
 * name once it is registered.
 */
#include <gtest/gtest.h>

#include "Util/Utils.h"
#include "base/AutoreleasePool.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace {

class SpriteFrameLookupTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The frames made here refer to the white texture, so the frame cache and then the pool
        // let go of them before the texture cache is destroyed.
        engine::SpriteFrameCache::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::destroyInstance();
    }
    static engine::SpriteFrame* addFrame(const std::string& name)
    {
        engine::Texture2D* white = engine::TextureCache::getInstance()->getWhiteTexture();
        engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(white, engine::Rect(0, 0, 2, 2));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        return frame;
    }
};

TEST_F(SpriteFrameLookupTest, NamedFrameElseTheBandAidBackgroundElseNone)
{
    EXPECT_EQ(nullptr, Utils::getSpriteFrame("pen_brush_1.png")) << "neither frame exists";
    engine::SpriteFrame* fallback = addFrame("chuangketie_bg_01.png");
    EXPECT_EQ(fallback, Utils::getSpriteFrame("pen_brush_1.png"));
    engine::SpriteFrame* brush = addFrame("pen_brush_1.png");
    // The fallback is still registered at this point, so this shows that the exact name wins over
    // it.
    EXPECT_EQ(brush, Utils::getSpriteFrame("pen_brush_1.png"));
    EXPECT_EQ(fallback, Utils::getSpriteFrame(""));
}

} // namespace
