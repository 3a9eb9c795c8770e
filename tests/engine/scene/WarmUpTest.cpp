#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/Image.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "scene/Sprite.h"
#include "scene/WarmUp.h"
#include "support/GLRenderTest.h"

namespace {

class WarmUpTest : public testsupport::GLRenderTest {
protected:
    void TearDown() override
    {
        for (engine::Texture2D* texture : _held) texture->release();
        GLRenderTest::TearDown();
    }
    // Held until the test ends, across frames.
    engine::Texture2D* hold(engine::Texture2D* texture)
    {
        if (texture) {
            texture->retain();
            _held.push_back(texture);
        }
        return texture;
    }
    engine::Texture2D* picture(int width, int height)
    {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 200);
        auto* image = new engine::Image();
        image->initWithRawRGBA(width, height, rgba.data());
        engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
        image->release();
        return hold(texture);
    }
    // Drawn in a frame of its own, then taken away.
    void drawOnce(engine::Node* node)
    {
        scene()->addChild(node);
        renderFrame();
        node->removeFromParent();
    }

private:
    std::vector<engine::Texture2D*> _held;
};

// One texture of every kind a driver tells apart (pixel format, filtering, each side a power of two
// or not): each look-alike meets one new state, and the real sprite after it meets none.
TEST_F(WarmUpTest, ALookAlikeMeetsTheStateOfTheRealSpriteAndEachKindIsItsOwn)
{
    struct Case {
        const char* what;
        engine::Texture2D* texture;
    };
    engine::Texture2D* nearest = picture(64, 64);
    nearest->setAliasTexParameters();
    const Case cases[] = {
        {"both sides powers of two", picture(64, 64)},
        {"wide side a power of two", picture(64, 48)},
        {"high side a power of two", picture(48, 64)},
        {"neither", picture(48, 48)},
        {"nearest filtering", nearest},
        {"a 565 render target", hold(engine::Texture2D::createEmpty(48, 48, engine::PixelFormat::RGB565))},
    };
    renderFrame();
    engine::Renderer* renderer = director()->getRenderer();
    ASSERT_NE(renderer, nullptr);
    renderer->setRecordingDrawStates(true);
    size_t states = 0;
    std::vector<engine::Texture2D*> textures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.texture, nullptr);
        textures.push_back(c.texture);
        for (const engine::BlendFunc& blend :
             {engine::BlendFunc::ALPHA_NON_PREMULTIPLIED, engine::BlendFunc::ADDITIVE}) {
            engine::Sprite* lookAlike = engine::warmup::createLookAlike(*c.texture, blend);
            ASSERT_NE(lookAlike, nullptr);
            drawOnce(lookAlike);
            EXPECT_EQ(renderer->getRecordedDrawStateCount(), ++states);
            engine::Sprite* real = engine::Sprite::createWithTexture(c.texture);
            real->setBlendFunc(blend);
            drawOnce(real);
            EXPECT_EQ(renderer->getRecordedDrawStateCount(), states);
        }
    }
    // A second texture of a known kind adds nothing to the kinds.
    textures.push_back(picture(128, 32));
    textures.push_back(nullptr);
    const std::vector<engine::Texture2D*> kinds = engine::warmup::oneOfEachKind(textures);
    EXPECT_EQ(kinds, std::vector<engine::Texture2D*>(textures.begin(), textures.begin() + 6));
    expectNoGLError();
}

} // namespace
