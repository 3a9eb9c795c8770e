#include "SmallFrameRenderTest.h"

#include <stdexcept>

#include "core/Director.h"
#include "render/Image.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "support/GoldenImage.h"

using engine::Color3B;
using engine::Color4B;
using engine::ColorLayer;
using engine::Director;
using engine::Node;
using engine::Scene;
using engine::Sprite;
using engine::Vec2;
using testsupport::near;
using testsupport::pixel;
using testsupport::Rgba;

namespace {

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};
constexpr Rgba kGrey{64, 64, 64, 255};

// Frame pixels are design points here; y runs up in the scene and down in the read-back image.
Rgba at(const engine::Image* frame, int x, int yUp)
{
    return pixel(frame, x, frame ? frame->getHeight() - 1 - yUp : 0);
}

class SpriteGoldenTest : public rendertest::SmallFrameRenderTest {
protected:
    Scene* makeScene(const Color4B& background)
    {
        // Nearest filtering keeps scaled-up texels crisp, so edges can be checked exactly.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
        engine::Texture2D* sheet = engine::TextureCache::getInstance()->getTextureForKey("sheet.png");
        if (sheet) sheet->setAliasTexParameters();
        Scene* scene = Scene::create();
        if (!scene) throw std::runtime_error("no scene");
        scene->addChild(ColorLayer::create(background), -100);
        Director::getInstance()->runWithScene(scene);
        return scene;
    }
    Sprite* placed(Sprite* sprite, float x, float y, float scale)
    {
        sprite->setAnchorPoint(Vec2(0.f, 0.f));
        sprite->setPosition(x, y);
        sprite->setScale(scale);
        return sprite;
    }
};

} // namespace

TEST_F(SpriteGoldenTest, RotatedTrimmedFrameLandsUprightInsideItsOriginalBox)
{
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    Scene* scene = makeScene(Color4B(64, 64, 64, 255));
    Sprite* upright = Sprite::createWithSpriteFrameName("arrow.png");
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(upright->getContentSize(), engine::Size(12, 16));
    scene->addChild(placed(upright, 10, 10, 2));
    Sprite* mirrored = Sprite::createWithSpriteFrameName("arrow.png");
    mirrored->setFlippedX(true);
    scene->addChild(placed(mirrored, 36, 10, 2));

    const engine::Image* frame = renderFrame();
    // Trimmed part of the upright one: 3..11 x 3..15 in its box, times 2, from (10,10).
    EXPECT_TRUE(near(at(frame, 20, 34), kRed));
    EXPECT_TRUE(near(at(frame, 28, 34), kGreen));
    EXPECT_TRUE(near(at(frame, 20, 22), kBlue));
    EXPECT_TRUE(near(at(frame, 28, 22), kYellow));
    EXPECT_TRUE(near(at(frame, 13, 13), kGrey)); // inside the box, outside the trimmed part
    EXPECT_TRUE(near(at(frame, 33, 39), kGrey));
    // The mirrored one: the trim margin mirrors too (1..9 in its box).
    EXPECT_TRUE(near(at(frame, 42, 34), kGreen));
    EXPECT_TRUE(near(at(frame, 50, 34), kRed));
    EXPECT_TRUE(near(at(frame, 42, 22), kYellow));
    EXPECT_TRUE(near(at(frame, 57, 22), kGrey));
    EXPECT_TRUE(testsupport::matchesGolden(frame, "rotated_trimmed_frame.png", 3));
}

TEST_F(SpriteGoldenTest, OpacityCascadesOnlyFromParentsThatCascade)
{
    Scene* scene = makeScene(Color4B(0, 0, 0, 255));
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    // Left: a cascading parent at half opacity with a child at half of its own.
    Sprite* cascading = placed(Sprite::createWithSpriteFrameName("dot.png"), 2, 8, 7); // 28x28
    cascading->setCascadeOpacityEnabled(true);
    cascading->setOpacity(128);
    Sprite* child = placed(Sprite::createWithSpriteFrameName("dot.png"), 2, 2, 0.5f); // 2x2 units = 14 px
    child->setOpacity(128);
    cascading->addChild(child);
    scene->addChild(cascading);
    // Right: a parent that does not cascade; its child stays opaque.
    Sprite* plain = placed(Sprite::createWithSpriteFrameName("dot.png"), 34, 8, 7);
    plain->setOpacity(128);
    Sprite* opaqueChild = placed(Sprite::createWithSpriteFrameName("dot.png"), 2, 2, 0.5f);
    plain->addChild(opaqueChild);
    scene->addChild(plain);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(opaqueChild->getDisplayedOpacity(), 255);

    const engine::Image* frame = renderFrame();
    const int half = 128;                           // 255 * 128/255 over black
    const int both = 64 + (128 * (255 - 64)) / 255; // child at 64 over the parent's 128
    EXPECT_TRUE(near(at(frame, 5, 11), Rgba{half, half, half, 255}));
    EXPECT_TRUE(near(at(frame, 20, 26), Rgba{both, both, both, 255}));
    EXPECT_TRUE(near(at(frame, 37, 11), Rgba{half, half, half, 255}));
    EXPECT_TRUE(near(at(frame, 52, 26), Rgba{255, 255, 255, 255}));
    EXPECT_TRUE(testsupport::matchesGolden(frame, "opacity_cascade.png", 3));
}

TEST_F(SpriteGoldenTest, ZOrderThenArrivalDecidesWhatIsOnTop)
{
    Scene* scene = makeScene(Color4B(0, 0, 0, 255));
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    auto square = [&](const Color3B& color, float x, float y, float scale) {
        Sprite* s = placed(Sprite::createWithSpriteFrameName("dot.png"), x, y, scale);
        s->setColor(color);
        return s;
    };
    // Siblings: red has the highest z though it came first; blue came after green at the same z.
    scene->addChild(square(Color3B::RED, 4, 4, 5), 2);
    scene->addChild(square(Color3B::GREEN, 12, 12, 5), 1);
    scene->addChild(square(Color3B::BLUE, 18, 2, 5), 1);
    // A parent with a child behind it (negative z) and one in front.
    Sprite* parent = square(Color3B::WHITE, 36, 36, 5);
    parent->addChild(square(Color3B::RED, -1, -1, 1.5f), -1); // 6x6 units around the parent's 4x4
    parent->addChild(square(Color3B::GREEN, 1, 1, 0.5f), 1);
    scene->addChild(parent);
    // Reordering moves a node in front of its equal-z siblings.
    Sprite* late = square(Color3B::YELLOW, 36, 4, 3);
    scene->addChild(late, 5);
    Sprite* early = square(Color3B(255, 0, 255), 40, 8, 3);
    scene->addChild(early, 5);
    scene->reorderChild(late, 5);

    const engine::Image* frame = renderFrame();
    EXPECT_TRUE(near(at(frame, 14, 14), kRed));   // red over green
    EXPECT_TRUE(near(at(frame, 26, 16), kBlue));  // blue over green
    EXPECT_TRUE(near(at(frame, 30, 28), kGreen)); // green alone
    EXPECT_TRUE(near(at(frame, 34, 34), kRed));   // the child behind shows around the parent
    EXPECT_TRUE(near(at(frame, 39, 39), Rgba{255, 255, 255, 255}));
    EXPECT_TRUE(near(at(frame, 47, 47), kGreen));  // the child in front
    EXPECT_TRUE(near(at(frame, 44, 12), kYellow)); // reordered last: on top
    EXPECT_TRUE(testsupport::matchesGolden(frame, "z_order.png", 3));
}
