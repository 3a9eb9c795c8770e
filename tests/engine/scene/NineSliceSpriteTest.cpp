/*
 * Checks how a picture is cut into patches so that its corners keep their size while the rest
 * stretches. The first tests call the static geometry functions directly and need no renderer; the
 * later ones build small textures in memory, draw them and compare single pixels. Each patch pairs
 * a source rectangle, measured from the picture's top-left corner, with a destination measured
 * from the node's bottom-left corner, so vertical positions are flipped between the two. Patches
 * without area are left out, which is why the expected counts vary.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/NineSliceSprite.h"
#include "scene/Scene.h"
#include "support/GLRenderTest.h"
#include "support/GoldenImage.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Works together with disjoint(): patches that lie within the whole, don't overlap and add up to
// its area must cover it without a gap.
float areaOf(const std::vector<NineSliceSprite::Patch>& patches, bool source)
{
    float sum = 0.f;
    for (const auto& p : patches) {
        const Rect& r = source ? p.source : p.destination;
        sum += r.size.width * r.size.height;
    }
    return sum;
}

// True when no two rectangles share more than an edge.
bool disjoint(const std::vector<NineSliceSprite::Patch>& patches, bool source)
{
    for (size_t i = 0; i < patches.size(); ++i) {
        for (size_t j = i + 1; j < patches.size(); ++j) {
            const Rect& a = source ? patches[i].source : patches[i].destination;
            const Rect& b = source ? patches[j].source : patches[j].destination;
            // The overlap along an axis is the nearer end minus the farther start. Spans 0 to 10
            // and 10 to 90 give 10 - 10 = 0, a shared edge; spans that lie apart give a negative
            // number. Rectangles overlap when both axes are positive, and the tolerance absorbs
            // rounding.
            const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
            const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
            if (w > 1e-4f && h > 1e-4f) return false;
        }
    }
    return true;
}

// Finds a patch by where its source starts, so a test needn't know the order of the list. The
// pointer leads into the caller's vector and is good for as long as that vector is unchanged; it
// is null when no patch starts there.
const NineSliceSprite::Patch* patchShowing(const std::vector<NineSliceSprite::Patch>& patches,
                                           const Vec2& sourceOrigin)
{
    for (const auto& p : patches)
        if (p.source.origin.fuzzyEquals(sourceOrigin, 1e-4f)) return &p;
    return nullptr;
}

} // namespace

TEST(NineSliceSpriteTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch)
{
    struct Case {
        Size picture;
        // The stretchable middle as origin and size within the picture, not as four margins.
        Rect insets;
        Size content;
    };
    const Case cases[] = {
        {{30, 30}, {10, 10, 10, 10}, {100, 50}},
        {{40, 20}, {5, 4, 20, 8}, {300, 90}},   // uneven caps
        {{30, 30}, {10, 10, 10, 10}, {30, 30}}, // natural size
    };
    for (const Case& c : cases) {
        const auto patches = NineSliceSprite::computePatches(c.picture, c.insets, c.content);
        ASSERT_EQ(patches.size(), 9u);
        EXPECT_NEAR(areaOf(patches, false), c.content.width * c.content.height, 1e-2f);
        EXPECT_NEAR(areaOf(patches, true), c.picture.width * c.picture.height, 1e-2f);
        EXPECT_TRUE(disjoint(patches, false));
        EXPECT_TRUE(disjoint(patches, true));

        // Left and top caps are the origin of the insets, right and bottom caps are what remains
        // beyond them. For the uneven case these are 5, 4, 40 - 25 = 15 and 20 - 12 = 8, so in 300
        // x 90 the centre becomes 280 x 78 and the top-left corner sits at y 90 - 4 = 86.
        const float left = c.insets.origin.x, top = c.insets.origin.y;
        const float right = c.picture.width - c.insets.getMaxX(),
                    bottom = c.picture.height - c.insets.getMaxY();
        // The picture's top-left corner lands at the node's top-left, unstretched.
        const auto* topLeft = patchShowing(patches, {0.f, 0.f});
        ASSERT_NE(topLeft, nullptr);
        EXPECT_EQ(topLeft->destination, Rect(0.f, c.content.height - top, left, top));
        const auto* bottomRight = patchShowing(patches, {c.insets.getMaxX(), c.insets.getMaxY()});
        ASSERT_NE(bottomRight, nullptr);
        EXPECT_EQ(bottomRight->destination, Rect(c.content.width - right, 0.f, right, bottom));
        const auto* centre = patchShowing(patches, c.insets.origin);
        ASSERT_NE(centre, nullptr);
        EXPECT_EQ(centre->source, c.insets);
        EXPECT_EQ(centre->destination,
                  Rect(left, bottom, c.content.width - left - right, c.content.height - top - bottom));
    }
}

TEST(NineSliceSpriteTest, AThinLineStretchesOnlyItsMiddleAlongItsLength)
{
    // A rope picture 8 x 2 with a one-pixel cap at each end and no caps across.
    const auto patches = NineSliceSprite::computePatches({8, 2}, {1, 0, 6, 2}, {100, 2});
    // The insets span the full height, so the top and bottom rows have no area and three of nine
    // patches remain, listed from left to right. The middle takes 100 - 1 - 1 = 98 units for its 6
    // source pixels.
    ASSERT_EQ(patches.size(), 3u);
    EXPECT_EQ(patches[0].destination, Rect(0, 0, 1, 2));
    EXPECT_EQ(patches[1].destination, Rect(1, 0, 98, 2));
    EXPECT_EQ(patches[1].source, Rect(1, 0, 6, 2));
    EXPECT_EQ(patches[2].destination, Rect(99, 0, 1, 2));
}

TEST(NineSliceSpriteTest, ContentSmallerThanTheCapsShrinksThemInProportion)
{
    const auto patches = NineSliceSprite::computePatches({30, 30}, {10, 10, 10, 10}, {10, 40});
    // No room for the middle column: its three pieces drop out.
    ASSERT_EQ(patches.size(), 6u);
    // The caps want 10 + 10 = 20 units but the width is 10, so both are halved to 5. The height of
    // 40 still has room for three rows, which makes 2 x 3 patches.
    for (const auto& p : patches) EXPECT_FLOAT_EQ(p.destination.size.width, 5.f);
    EXPECT_NEAR(areaOf(patches, false), 10.f * 40.f, 1e-3f);
    // A content or a picture without area gives an empty list.
    EXPECT_TRUE(NineSliceSprite::computePatches({30, 30}, {10, 10, 10, 10}, {0, 40}).empty());
    EXPECT_TRUE(NineSliceSprite::computePatches({0, 0}, {0, 0, 0, 0}, {10, 40}).empty());
}

TEST(NineSliceSpriteTest, InsetsAreMadeToFitThePicture)
{
    struct Case {
        Rect given;
        Rect expected;
        // An adjustment of given insets is reported; filling in the middle third for absent ones
        // is not.
        bool logged;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {10, 20, 10, 20}, false},   // none given: the middle third
        {{2, 3, 4, 5}, {2, 3, 4, 5}, false},       // already inside
        {{-5, 10, 50, 80}, {0, 10, 30, 50}, true}, // spills over every side
        {{40, 70, 5, 5}, {30, 60, 0, 0}, true},    // entirely outside
        {{5, 5, -3, 10}, {5, 5, 0, 10}, true},     // negative size
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        // Both edges are cut to the 30 x 60 picture. In the third case x runs from -5 to 45 and
        // becomes 0 to 30, y runs from 10 to 90 and becomes 10 to 60, hence {0, 10, 30, 50}.
        EXPECT_EQ(NineSliceSprite::sanitizeCapInsets({30, 60}, c.given), c.expected);
        EXPECT_EQ(!log.errors().empty(), c.logged);
    }
}

namespace {

// A 9 x 9 picture of nine 3 x 3 blocks, each its own colour, row by row from the top.
const uint32_t BLOCKS[9] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFFFFFF,
                            0x00FFFF, 0xFF00FF, 0x808080, 0xFF8000};

// The same picture stored turned a quarter clockwise, as sheet packers store rotated frames.
Texture2D* blockTexture(bool rotated)
{
    std::vector<uint8_t> rgba(9 * 9 * 4);
    for (int sy = 0; sy < 9; ++sy) {
        for (int sx = 0; sx < 9; ++sx) {
            // Maps a stored pixel back to the upright picture. With the turn, stored (8, 0) reads
            // picture (0, 0): the top-left corner has moved to the top right, a quarter clockwise.
            const int px = rotated ? sy : sx;
            const int py = rotated ? 8 - sx : sy;
            // Integer division finds the block: pixel (7, 4) lies in column 2 and row 1, so index
            // 1 * 3 + 2 = 5.
            const uint32_t c = BLOCKS[(py / 3) * 3 + px / 3];
            uint8_t* p = &rgba[static_cast<size_t>(sy * 9 + sx) * 4];
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
            p[3] = 255;
        }
    }
    Image* image = Image::create();
    image->initWithRawRGBA(9, 9, rgba.data());
    // Each variant has its own key, as both live in the shared cache during one test.
    return TextureCache::getInstance()->addImage(image, rotated ? "nine blocks rotated" : "nine blocks");
}

uint32_t rgbAt(const Image* frame, int x, int y)
{
    // Takes y counted up from the bottom, as node positions are, and drops the alpha byte so the
    // result compares with BLOCKS.
    return frame->pixelAt(x, frame->getHeight() - 1 - y) >> 8;
}

class NineSliceSpriteRenderTest : public testsupport::GLRenderTest {};

} // namespace

TEST_F(NineSliceSpriteRenderTest, AStretchedPictureKeepsItsCornersAndStretchesTheRest)
{
    // Both passes share the expectations below, so a frame stored rotated has to look just like
    // the upright one.
    for (bool rotated : {false, true}) {
        SCOPED_TRACE(rotated ? "rotated frame" : "plain picture");
        scene()->removeAllChildren();
        // The picture is square, so the same rectangle fits it in either orientation.
        SpriteFrame* frame9 = SpriteFrame::createWithTexture(blockTexture(rotated), Rect(0, 0, 9, 9), rotated,
                                                             Vec2(), Size(9, 9));
        NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrame(frame9, Rect(3, 3, 3, 3));
        ASSERT_NE(panel, nullptr);
        // Nearest sampling keeps the block borders hard. Smoothing would mix neighbouring colours
        // and break the exact comparisons.
        panel->setAliasTexParameters();
        // With its corner at (10, 50) the panel covers x 10 to 110 and y 50 to 110, and its corner
        // blocks stay 3 pixels wide.
        panel->setContentSize(Size(100.f, 60.f));
        panel->setAnchorPoint(Vec2(0.f, 0.f));
        panel->setPosition(10.f, 50.f);
        scene()->addChild(panel);

        // The rope of the fishing line: one-pixel caps, stretched along its length and turned downwards.
        std::vector<uint8_t> rope(8 * 2 * 4, 255);
        for (int y = 0; y < 2; ++y) {
            // The buffer starts out white, so clearing green leaves magenta and clearing red
            // leaves cyan.
            rope[static_cast<size_t>(y * 8) * 4 + 1] = 0;     // left cap: magenta
            rope[static_cast<size_t>(y * 8 + 7) * 4 + 0] = 0; // right cap: cyan
        }
        Image* ropeImage = Image::create();
        ropeImage->initWithRawRGBA(8, 2, rope.data());
        NineSliceSprite* line =
            NineSliceSprite::createWithTexture(TextureCache::getInstance()->addImage(ropeImage, "rope"),
                                               Rect(0, 0, 8, 2), false, Rect(1, 0, 6, 2));
        line->setAliasTexParameters();
        line->setContentSize(Size(40.f, 2.f));
        // The pivot is the middle of the left end. Turned 90 degrees clockwise, the line hangs
        // from there and covers y 45 down to 5, with its 2 units of thickness centred on x 120.
        line->setAnchorPoint(Vec2(0.f, 0.5f));
        line->setRotation(90.f);
        line->setPosition(120.f, 45.f);
        scene()->addChild(line);

        Image* frame = renderFrame();
        ASSERT_NE(frame, nullptr);
        // Corners: 3 x 3 pixels of their own colour at the panel's corners.
        EXPECT_EQ(rgbAt(frame, 11, 108), BLOCKS[0]);
        EXPECT_EQ(rgbAt(frame, 108, 108), BLOCKS[2]);
        EXPECT_EQ(rgbAt(frame, 11, 51), BLOCKS[6]);
        EXPECT_EQ(rgbAt(frame, 108, 51), BLOCKS[8]);
        EXPECT_EQ(rgbAt(frame, 14, 108), BLOCKS[1]); // just past the corner: the top edge
        // Edges stretch along one axis, the centre along both.
        EXPECT_EQ(rgbAt(frame, 60, 108), BLOCKS[1]);
        EXPECT_EQ(rgbAt(frame, 11, 80), BLOCKS[3]);
        EXPECT_EQ(rgbAt(frame, 60, 80), BLOCKS[4]);
        EXPECT_EQ(rgbAt(frame, 108, 80), BLOCKS[5]);
        EXPECT_EQ(rgbAt(frame, 60, 51), BLOCKS[7]);
        // Ten pixels below the panel's lower edge, and away from the rope, the frame stays black.
        EXPECT_EQ(rgbAt(frame, 60, 40), 0u);
        // The rope hangs 40 pixels down from (120, 45): caps at both ends, white between.
        EXPECT_EQ(rgbAt(frame, 120, 44), 0xFF00FFu);
        EXPECT_EQ(rgbAt(frame, 120, 25), 0xFFFFFFu);
        EXPECT_EQ(rgbAt(frame, 120, 5), 0x00FFFFu);
        EXPECT_TRUE(testsupport::matchesGolden(frame, "extras/nine_slice_stretched.png"));
    }
}

TEST_F(NineSliceSpriteRenderTest, MissingPicturesShowTheFallbackAndKeepWorking)
{
    // Opened before the sprites are created, since the errors are logged during creation.
    testsupport::LogCapture log;
    NineSliceSprite* fromFile = NineSliceSprite::create("no/such/picture.png", Rect(1, 1, 2, 2));
    NineSliceSprite* fromFrame = NineSliceSprite::createWithSpriteFrameName("no_such_frame.png");
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_TRUE(log.containsError({"no/such/picture.png"}));
    EXPECT_TRUE(log.containsError({"no_such_frame.png"}));
    fromFile->setContentSize(Size(50.f, 40.f));
    fromFile->setPosition(64.f, 64.f);
    scene()->addChild(fromFile);
    EXPECT_NE(renderFrame(), nullptr);
    // Nine patches show that the insets left a cap on every side of the fallback picture as well.
    EXPECT_EQ(fromFile->getPatches().size(), 9u);
}
