/*
 * Draws nodes into off-screen textures and checks the pixels, both by reading the texture back and
 * by rendering a frame that shows it. A pass is opened with begin or beginWithClear, filled
 * through visitNode in drawing order, and closed with end before newImage can read it. Saving
 * works across frames instead: saveToFile only takes the request, and the callback arrives as the
 * test steps the game on. Pixel checks mostly go through expectPixel, which measures from the
 * bottom-left corner as the scene does. Other tests cover clipping, misuse, running without GL,
 * and a pass that outlives its render texture.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "core/FileUtils.h"
#include "render/Image.h"
#include "scene/ClippingNode.h"
#include "scene/DrawNode.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "support/GLRenderTest.h"
#include "support/GoldenImage.h"
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// The result is destination * (1 - source alpha), so the colour of the eraser plays no part: alpha
// 1 leaves nothing and alpha 0.5 leaves half. Colour and alpha shrink by the same factor, which
// keeps the texture premultiplied.
const BlendFunc ERASER{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};

struct Rgba {
    int r, g, b, a;
};

// A pixel of an upright image at a point measured from its bottom-left corner.
Rgba pixelAt(const Image* image, int x, int y)
{
    // Image rows count from the top, so y is turned over: in an image 128 high, y 0 is row 127.
    // The packed pixel holds red in its highest byte and alpha in its lowest.
    const uint32_t v = image->pixelAt(x, image->getHeight() - 1 - y);
    return {int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
}

// Each channel is a separate non-fatal check, so one wrong pixel reports every channel that is off
// and the test goes on. The default tolerance covers rounding, as when half of 255 lands on 127 or
// 128. The image must not be null.
void expectPixel(const Image* image, int x, int y, Rgba expected, int tolerance = 2)
{
    const Rgba got = pixelAt(image, x, y);
    EXPECT_NEAR(got.r, expected.r, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(got.g, expected.g, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(got.b, expected.b, tolerance) << "blue at " << x << "," << y;
    EXPECT_NEAR(got.a, expected.a, tolerance) << "alpha at " << x << "," << y;
}

// The radius is half the width of the stroke: from (16, 64) to (112, 64) with radius 24 it covers
// y 40 to 88. The node gets no parent and is meant to be handed straight to visitNode.
DrawNode* stroke(const Vec2& from, const Vec2& to, float radius, const Color4F& color, const BlendFunc& blend)
{
    DrawNode* node = DrawNode::create();
    node->setBlendFunc(blend);
    node->drawSegment(from, to, radius, color);
    return node;
}

class RenderTextureTest : public testsupport::GLRenderTest {};

} // namespace

TEST_F(RenderTextureTest, ABrushStrokeIsErasedWhereTheEraserPasses)
{
    RenderTexture* layer = RenderTexture::create(128, 128);
    ASSERT_NE(layer, nullptr);
    // Starting from fully transparent matters twice: the points never drawn on must read as zero,
    // and the erased parts must let the backdrop through later. The strokes then act in the order
    // they are visited, so the erasers have to come after the red.
    layer->beginWithClear(0, 0, 0, 0);
    layer->visitNode(stroke({16, 64}, {112, 64}, 24, Color4F(1, 0, 0, 1), BlendFunc::ALPHA_PREMULTIPLIED));
    // A full eraser through the middle, a half-strength one on the right.
    layer->visitNode(stroke({64, 20}, {64, 108}, 10, Color4F(0, 0, 0, 1), ERASER));
    // This stroke spans x 90 to 102, clear of the full eraser at 54 to 74. It scales red and alpha
    // by 0.5, so 255 becomes about 128 in both.
    layer->visitNode(stroke({96, 20}, {96, 108}, 6, Color4F(0, 0, 0, 0.5f), ERASER));
    layer->end();

    Image* image = layer->newImage();
    ASSERT_NE(image, nullptr);
    expectPixel(image, 30, 64, {255, 0, 0, 255}); // the stroke
    expectPixel(image, 64, 64, {0, 0, 0, 0});     // erased
    expectPixel(image, 96, 64, {128, 0, 0, 128}); // half erased (the colour stays premultiplied)
    expectPixel(image, 30, 110, {0, 0, 0, 0});    // never drawn

    // On screen over a grey backdrop, the erased parts show the backdrop.
    DrawNode* backdrop = DrawNode::create();
    backdrop->drawSolidRect({0, 0}, {128, 128}, Color4F(0.3f, 0.3f, 0.3f, 1));
    scene()->addChild(backdrop);
    // Centred at (64, 64), the 128 x 128 texture covers x and y from 0 to 128, so a point in the
    // texture has the same coordinates in the frame.
    layer->setPosition(64, 64);
    scene()->addChild(layer);
    Image* frame = renderFrame();
    expectPixel(frame, 30, 64, {255, 0, 0, 255});
    // With alpha 0 in the texture the backdrop is unchanged here: 0.3 * 255 is 76.5, or about 77.
    expectPixel(frame, 64, 64, {77, 77, 77, 255});
    EXPECT_TRUE(testsupport::matchesGolden(frame, "extras/render_texture_eraser.png"));
}

TEST_F(RenderTextureTest, ReadingBackGivesTheDrawingUprightAndTheSpriteShowsItUpright)
{
    // The sides differ so that swapped dimensions would show, and the halves differ in colour so
    // that an upside-down result would.
    RenderTexture* layer = RenderTexture::create(64, 32);
    layer->beginWithClear(0, 0, 1, 1);
    DrawNode* top = DrawNode::create();
    top->drawSolidRect({0, 16}, {64, 32}, Color4F(1, 1, 0, 1));
    layer->visitNode(top);
    layer->end();

    Image* image = layer->newImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 64);
    ASSERT_EQ(image->getHeight(), 32);
    // This is the image's own pixelAt, with rows counted from the top, unlike the helper above.
    // The shift drops alpha and leaves 0xRRGGBB.
    EXPECT_EQ(image->pixelAt(10, 2) >> 8, 0xFFFF00u);  // top rows: yellow
    EXPECT_EQ(image->pixelAt(10, 29) >> 8, 0x0000FFu); // bottom rows: blue

    layer->setPosition(64, 64); // the sprite is centred on the node
    scene()->addChild(layer);
    Image* frame = renderFrame();
    // The 64 x 32 texture covers x 32 to 96 and y 48 to 80 on screen. So y 75 falls in the yellow
    // half above 64, y 52 in the blue half below, and x 20 lies outside and stays black.
    expectPixel(frame, 40, 75, {255, 255, 0, 255});
    expectPixel(frame, 40, 52, {0, 0, 255, 255});
    expectPixel(frame, 20, 64, {0, 0, 0, 255});
}

TEST_F(RenderTextureTest, Rgb565ReadsBackAsOpaqueColourAndSavesAsRgb)
{
    RenderTexture* photo = RenderTexture::create(32, 16, PixelFormat::RGB565);
    ASSERT_NE(photo, nullptr);
    photo->beginWithClear(1, 0, 0, 1);
    DrawNode* right = DrawNode::create();
    // Half-strength green over opaque red gives 0.5 of each, which is the (128, 128, 0) expected
    // below.
    right->drawSolidRect({16, 0}, {32, 16}, Color4F(0, 1, 0, 0.5f)); // alpha blends, then is dropped
    // The grey patch fills only the bottom right corner, so reading it at (30, 2) would also catch
    // a vertical flip.
    right->drawSolidRect({28, 0}, {32, 4}, Color4F(0.5f, 0.5f, 0.5f, 1));
    photo->visitNode(right);
    photo->end();

    Image* image = photo->newImage();
    ASSERT_NE(image, nullptr);
    expectPixel(image, 4, 8, {255, 0, 0, 255});
    // Five bits give steps of 255 / 31, a little over 8, so the usual tolerance of 2 would be too
    // tight for half values. Pure 0 and 255 survive 565 exactly and keep the default.
    expectPixel(image, 20, 8, {128, 128, 0, 255}, 8); // 565 keeps 5 or 6 bits a channel
    expectPixel(image, 30, 2, {128, 128, 128, 255}, 8);
    EXPECT_TRUE(testsupport::matchesGolden(image, "extras/render_texture_rgb565.png"));

    bool called = false, savedOk = false;
    // The callback writes to locals by reference, so the test has to step the game until it has
    // run.
    ASSERT_TRUE(photo->saveToFile("photo.png", false, [&](RenderTexture*, const std::string&, bool saved) {
        called = true;
        savedOk = saved;
    }));
    // At 60 frames a second this is 15 frames, enough for the one frame before the pixels are read
    // and the twelve up to the report.
    advance(0.25f);
    ASSERT_TRUE(called);
    EXPECT_TRUE(savedOk);
    // Colour type 2 (RGB, no alpha) in the PNG header.
    std::ifstream file(writablePath() + "photo.png", std::ios::binary);
    // A PNG starts with an 8-byte signature, then the header chunk's length and type (8 bytes),
    // width and height (8) and the bit depth (1). The colour type is therefore byte 25, and 26
    // bytes are enough.
    std::vector<char> header(26);
    file.read(header.data(), 26);
    // A file shorter than 26 bytes sets the fail bit, so the check on the last byte never looks at
    // padding from the vector.
    ASSERT_TRUE(file.good());
    EXPECT_EQ(header[25], 2);
    Image reread;
    ASSERT_TRUE(reread.initWithFile(writablePath() + "photo.png"));
    expectPixel(&reread, 4, 8, {255, 0, 0, 255});
    expectPixel(&reread, 20, 8, {128, 128, 0, 255}, 8);
}

TEST_F(RenderTextureTest, SavingIsReportedAFixedTimeAfterTheNextFrameUnderTheWritablePathOrAGivenFolder)
{
    RenderTexture* layer = RenderTexture::create(8, 8);
    scene()->addChild(layer); // kept beyond the frame
    layer->clear(0, 1, 0, 1);
    std::vector<std::string> written;
    auto record = [&](RenderTexture*, const std::string& path, bool saved) {
        // Failed saves are left out, so a failure shows up as a missing entry in the size check.
        if (saved) written.push_back(path);
    };
    const std::string folder = writablePath() + "pictures";
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(folder));
    // The leading slash does not make this a path from the root of the file system: the file lands
    // directly under the writable path. A full path inside the writable path, as on the next line,
    // is kept as it is.
    ASSERT_TRUE(layer->saveToFile("/cc.png", true, record));
    ASSERT_TRUE(layer->saveToFile(folder + "/shot.png", true, record));
    EXPECT_TRUE(written.empty()); // nothing before the frame is rendered
    frames(1);
    // The pixels are read after that frame; the file is written and reported 0.2 s of game time
    // later (on the twelfth frame after it), whatever the worker threads were doing meanwhile.
    frames(11);
    EXPECT_TRUE(written.empty());
    frames(1);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], writablePath() + "cc.png");
    EXPECT_EQ(written[1], folder + "/shot.png");
    Image saved;
    ASSERT_TRUE(saved.initWithFile(written[0]));
    EXPECT_EQ(saved.pixelAt(3, 3), 0x00FF00FFu);

    testsupport::LogCapture log;
    EXPECT_FALSE(layer->saveToFile("", true, record));
    // Refusal depends on where the path ends up, not just on how it starts: "a/../../outside.png"
    // goes down one folder and up two, which leaves the writable path. Each refused call logs one
    // error.
    EXPECT_FALSE(layer->saveToFile("../outside.png", true, record));
    EXPECT_FALSE(layer->saveToFile("a/../../outside.png", true, record));
    EXPECT_EQ(log.errors().size(), 3u);
}

TEST_F(RenderTextureTest, ANodeDrawnIntoTheTextureStaysInPlaceOnScreen)
{
    Node* holder = Node::create();
    ASSERT_NE(holder, nullptr);
    holder->setPosition(20, 0);
    scene()->addChild(holder);
    DrawNode* dot = DrawNode::create();
    dot->drawDot({0, 0}, 6, Color4F(1, 1, 1, 1));
    // Under the holder at (20, 0) the dot shows at (100, 100) on screen. Visited alone, it ignores
    // the holder and lands at (80, 100).
    dot->setPosition(80, 100);
    holder->addChild(dot);
    expectPixel(renderFrame(), 100, 100, {255, 255, 255, 255});

    // Drawn on its own, the dot stands at its own position in the texture...
    RenderTexture* layer = RenderTexture::create(128, 128);
    layer->begin();
    layer->visitNode(dot);
    layer->end();
    expectPixel(layer->newImage(), 80, 100, {255, 255, 255, 255});
    // ...and is back under its parent on the next frame.
    Image* frame = renderFrame();
    expectPixel(frame, 100, 100, {255, 255, 255, 255});
    expectPixel(frame, 80, 100, {0, 0, 0, 255});
}

TEST_F(RenderTextureTest, ClippingInsideATextureNeedsItsStencilBuffer)
{
    for (bool depthStencil : {true, false}) {
        testsupport::LogCapture log;
        RenderTexture* layer = RenderTexture::create(64, 64, PixelFormat::RGBA8888, depthStencil);
        DrawNode* window = DrawNode::create();
        window->drawSolidRect({0, 0}, {32, 64}, Color4F(1, 1, 1, 1));
        ClippingNode* clip = ClippingNode::create(window);
        DrawNode* content = DrawNode::create();
        content->drawSolidRect({0, 0}, {64, 64}, Color4F(1, 0, 0, 1));
        clip->addChild(content);
        layer->beginWithClear(0, 0, 0, 0);
        layer->visitNode(clip);
        layer->end();
        Image* image = layer->newImage();
        ASSERT_NE(image, nullptr);
        // The window covers x 0 to 32, so x 10 is red in both runs. Only x 50 tells them apart:
        // with a stencil buffer the content is cut off there, without one it is drawn unclipped.
        expectPixel(image, 10, 30, {255, 0, 0, 255});
        if (depthStencil) {
            expectPixel(image, 50, 30, {0, 0, 0, 0});
        } else {
            expectPixel(image, 50, 30, {255, 0, 0, 255});
        }
    }
}

TEST_F(RenderTextureTest, MisuseIsLoggedAndHarmless)
{
    testsupport::LogCapture log;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_EQ(RenderTexture::create(100000, 10), nullptr);
    RenderTexture* layer = RenderTexture::create(16, 16);
    // An end without a begin, a second begin and a read while the pass is open add three errors to
    // the three refused sizes, which makes the six expected below.
    layer->end();
    layer->begin();
    layer->begin();
    EXPECT_EQ(layer->newImage(), nullptr);
    // One end is enough to close the pass, because the second begin was refused. After it the
    // texture can be read again.
    layer->end();
    EXPECT_GE(log.errors().size(), 6u);
    EXPECT_NE(layer->newImage(), nullptr);
    // The renderer's target stack is balanced again: the frame draws normally.
    log.clear();
    // The log was emptied just before, so only errors raised by this frame can fail the check.
    renderFrame();
    EXPECT_FALSE(log.containsError({"Renderer"}));
}

namespace {

class RenderTextureWithoutGLTest : public testsupport::HeadlessTest {};

} // namespace

TEST_F(RenderTextureWithoutGLTest, WorksAsANodeButRefusesToReadOrSave)
{
    RenderTexture* layer = RenderTexture::create(32, 32, PixelFormat::RGB565);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getSprite()->getContentSize(), Size(32, 32));
    // GL keeps texture rows from the bottom up, so the sprite has to be flipped to show the
    // drawing upright. This is set up even without GL.
    EXPECT_TRUE(layer->getSprite()->isFlippedY());
    layer->beginWithClear(0, 0, 0, 1);
    layer->end();
    // Capturing starts after the pass, so the two errors counted below belong to the refused read
    // and the refused save.
    testsupport::LogCapture log;
    EXPECT_EQ(layer->newImage(), nullptr);
    EXPECT_FALSE(layer->saveToFile("x.png"));
    EXPECT_EQ(log.errors().size(), 2u);
    frames(1);
}

TEST_F(RenderTextureTest, DrawingQueuedBeforeTheTextureIsFreedStillLands)
{
    RenderTexture* layer = RenderTexture::create(32, 32);
    Texture2D* texture = layer->getTexture();
    // This reference keeps the texture alive once the render texture is gone, so it has to be
    // taken before the pool is cleared. The release at the end of the test balances it.
    texture->retain();
    layer->beginWithClear(0, 1, 0, 1);
    layer->end();
    // Nothing else holds the render texture, so layer must not be used after this line.
    AutoreleasePool::getInstance().clear(); // the render texture goes before the frame is drawn

    Sprite* shown = Sprite::createWithTexture(texture);
    shown->setPosition(64, 64);
    scene()->addChild(shown);
    expectPixel(renderFrame(), 64, 64, {0, 255, 0, 255});
    texture->release();
}
