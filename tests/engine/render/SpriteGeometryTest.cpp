#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Sprite.h"

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::Vec2;

namespace {

engine::Texture2D* texture64x32()
{
    std::vector<uint8_t> rgba(64 * 32 * 4, 255);
    auto* image = new engine::Image();
    image->initWithRawRGBA(64, 32, rgba.data());
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    image->release();
    return texture;
}

struct Corner {
    float x, y, u, v;
};

// Draws the sprite with an identity parent through a renderer without GL and returns its corners
// (bottom-left, bottom-right, top-left, top-right) with texture coordinates in texels.
std::vector<Corner> drawn(Sprite* sprite)
{
    engine::Renderer renderer;
    sprite->visit(&renderer, engine::AffineTransform::identity(), 0);
    std::vector<Corner> corners;
    for (int i = 0; i < 4; ++i) {
        const engine::Vertex2D& v = sprite->getQuad()[i];
        corners.push_back({v.x, v.y, v.u / 65535.f * 64.f, v.v / 65535.f * 32.f});
    }
    return corners;
}

void expectCorners(const std::vector<Corner>& actual, const std::vector<Corner>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3) << "corner " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3) << "corner " << i;
        EXPECT_NEAR(actual[i].u, expected[i].u, 0.01) << "corner " << i;
        EXPECT_NEAR(actual[i].v, expected[i].v, 0.01) << "corner " << i;
    }
}

// The sprites, frames and textures made here are autoreleased; no director drains them.
class SpriteGeometry : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

} // namespace

TEST_F(SpriteGeometry, TrimmedRotatedAndFlippedFramesTable)
{
    engine::Texture2D* texture = texture64x32();
    // 10x6 trimmed picture at (4,2), original 16x10, centre offset (2,-1): it sits at (5,1) in its box.
    struct Case {
        const char* name;
        bool rotated, flipX, flipY;
        std::vector<Corner> corners;
    };
    const Case cases[] = {
        {"plain", false, false, false, {{5, 1, 4, 8}, {15, 1, 14, 8}, {5, 7, 4, 2}, {15, 7, 14, 2}}},
        // Stored turned clockwise: covers 6x10 texels from (4,2).
        {"rotated", true, false, false, {{5, 1, 4, 2}, {15, 1, 4, 12}, {5, 7, 10, 2}, {15, 7, 10, 12}}},
        // Mirrored inside the box: the trim margin mirrors with it (now at x 1..11).
        {"flip x", false, true, false, {{11, 1, 4, 8}, {1, 1, 14, 8}, {11, 7, 4, 2}, {1, 7, 14, 2}}},
        {"flip y", false, false, true, {{5, 9, 4, 8}, {15, 9, 14, 8}, {5, 3, 4, 2}, {15, 3, 14, 2}}},
        {"rotated flip xy", true, true, true, {{11, 9, 4, 2}, {1, 9, 4, 12}, {11, 3, 10, 2}, {1, 3, 10, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, Rect(4, 2, 10, 6), c.rotated, Vec2(2, -1), Size(16, 10));
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(16, 10));
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        expectCorners(drawn(sprite), c.corners);
    }
}

TEST_F(SpriteGeometry, QuadFollowsTheWorldTransformAndColour)
{
    Sprite* sprite = Sprite::createWithTexture(texture64x32(), Rect(0, 0, 4, 2));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setPosition(100, 50);
    sprite->setScale(2);
    sprite->setRotation(90); // clockwise
    sprite->setColor(engine::Color3B(10, 20, 30));
    sprite->setOpacity(40);
    const auto corners = drawn(sprite);
    // Centre at (100, 50); the 8x4 scaled box turned clockwise: bottom-left goes to top-left.
    EXPECT_NEAR(corners[0].x, 98, 1e-3);
    EXPECT_NEAR(corners[0].y, 54, 1e-3);
    EXPECT_NEAR(corners[3].x, 102, 1e-3);
    EXPECT_NEAR(corners[3].y, 46, 1e-3);
    const engine::Vertex2D& v = sprite->getQuad()[2];
    EXPECT_EQ(v.r, 10);
    EXPECT_EQ(v.g, 20);
    EXPECT_EQ(v.b, 30);
    EXPECT_EQ(v.a, 40);
    // Moving it moves the quad on the next draw.
    sprite->setPosition(0, 0);
    EXPECT_NEAR(drawn(sprite)[0].x, -2, 1e-3);
}

TEST_F(SpriteGeometry, ConsecutiveSameKeyQuadsQueueAsOneCommandWithoutGL)
{
    engine::Texture2D* texture = texture64x32();
    engine::Renderer renderer;
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 3; ++i) sprites.push_back(Sprite::createWithTexture(texture));
    for (Sprite* s : sprites) s->visit(&renderer, engine::AffineTransform::identity(), 0);
    EXPECT_EQ(renderer.getQueuedCommandCount(), 1u);
    sprites[1]->setBlendFunc(engine::BlendFunc::ADDITIVE);
    for (Sprite* s : sprites) s->visit(&renderer, engine::AffineTransform::identity(), 0);
    // The first of the second pass still joins the open batch; the additive one splits the rest.
    EXPECT_EQ(renderer.getQueuedCommandCount(), 3u);
    renderer.endFrame(); // no context: dropped
    EXPECT_EQ(renderer.getQueuedCommandCount(), 0u);
    EXPECT_EQ(renderer.getDrawCallCount(), 0u);
}
