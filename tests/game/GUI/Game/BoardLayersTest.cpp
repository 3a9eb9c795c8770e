#include <algorithm>
#include <string>

#include "GUI/CompleteForm.h"
#include "GUI/Game/BoardLayers.h"
#include "GUI/Game/DrawForm.h"
#include "GUI/Game/GraphicsBoard.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "core/Director.h"
#include "game/GUI/GuiGLTest.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "support/GoldenImage.h"

using testsupport::pixel;
using testsupport::Rgba;

namespace {

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kOpaqueBlack{0, 0, 0, 255};

// Every pixel of the render texture is `colour`.
bool allOf(engine::RenderTexture* texture, const Rgba& colour)
{
    engine::Image* image = texture ? texture->newImage(true) : nullptr;
    if (!image) return false;
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            const Rgba p = pixel(image, x, y);
            if (p.r != colour.r || p.g != colour.g || p.b != colour.b || p.a != colour.a) return false;
        }
    }
    return true;
}

class BoardLayersTest : public GuiGLTest {
protected:
    CompleteForm* showCelebration()
    {
        CompleteForm* cured = UIFactory::getInstance()->showCompleteForm();
        EXPECT_NE(cured, nullptr);
        if (cured) scene()->addChild(cured);
        return cured;
    }
    static Form* form(WINDOW_ID id) { return UIManager::getInstance()->findForm(id); }
};

TEST_F(BoardLayersTest, TheCelebrationMakesTheLayersAStepAFrameAndTheDrawingScreenDrawsOnThem)
{
    CompleteForm* cured = showCelebration();
    ASSERT_NE(cured, nullptr);
    BoardLayers* layers = cured->boardLayers();
    ASSERT_NE(layers, nullptr);
    layers->retain();
    const engine::Rect board = DrawForm::boardRect();
    EXPECT_EQ(layers->getWidth(), static_cast<int>(board.size.width));
    EXPECT_EQ(layers->getHeight(), static_cast<int>(board.size.height));

    // The frame on which each step was first seen done: blank, layer, warm-up.
    int doneOn[3] = {-1, -1, -1};
    for (int frame = 1; frame <= 150 && doneOn[2] < 0; ++frame) {
        frames(1);
        const bool done[3] = {layers->blank() != nullptr, layers->layer() != nullptr, layers->isComplete()};
        for (int i = 0; i < 3; ++i) {
            if (done[i] && doneOn[i] < 0) doneOn[i] = frame;
        }
    }
    EXPECT_GT(doneOn[0], 1) << "not on the celebration's first frames";
    EXPECT_GT(doneOn[1], doneOn[0]) << "one step a frame";
    EXPECT_GT(doneOn[2], doneOn[1]) << "one step a frame";
    ASSERT_TRUE(layers->isComplete()) << "all done well before the hand-over";
    EXPECT_TRUE(allOf(layers->blank(), kOpaqueBlack));
    EXPECT_TRUE(allOf(layers->layer(), kClear));
    engine::Texture2D* blankPicture = layers->blank()->getTexture();
    engine::RenderTexture* layer = layers->layer();

    advance(4.f);
    ASSERT_EQ(form(WINDOW_ID_COMPLETE), nullptr);
    auto* draw = dynamic_cast<DrawForm*>(form(WINDOW_ID_DRAW));
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(draw->getBoard(), nullptr);
    EXPECT_EQ(draw->getBoard()->render_texture(), layer);
    EXPECT_EQ(draw->getBoard()->native_sprite()->getTexture(), blankPicture);
    EXPECT_TRUE(draw->getBoard()->isComposing());
    EXPECT_TRUE(layers->isTaken());
    EXPECT_EQ(layers->blank(), nullptr);
    EXPECT_EQ(layers->layer(), nullptr);
    EXPECT_EQ(layer->getReferenceCount(), 1u) << "the board alone holds its layer";
    layers->release();
}

TEST_F(BoardLayersTest, LayersNeverHandedOverGoWithTheCelebration)
{
    CompleteForm* cured = showCelebration();
    ASSERT_NE(cured, nullptr);
    advance(2.f);
    BoardLayers* layers = cured->boardLayers();
    ASSERT_NE(layers, nullptr);
    ASSERT_TRUE(layers->isComplete());
    engine::RenderTexture* made[2] = {layers->blank(), layers->layer()};
    for (engine::RenderTexture* layer : made) layer->retain();

    // The player leaves before the drawing screen (the scene goes, or the game ends).
    cured->removeFromParent();
    frames(2);
    EXPECT_EQ(form(WINDOW_ID_COMPLETE), nullptr);
    EXPECT_EQ(form(WINDOW_ID_DRAW), nullptr);
    for (engine::RenderTexture* layer : made) {
        EXPECT_EQ(layer->getReferenceCount(), 1u) << "only the test holds it now";
        layer->release();
    }
}

// The warm-up meets the board program's drawing state unseen, so a real board's first frame meets
// none the driver has not met.
TEST_F(BoardLayersTest, AfterTheWarmUpABoardsFirstFrameMeetsNoNewDrawingState)
{
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = director->getRenderer();
    ASSERT_NE(renderer, nullptr);
    renderer->setRecordingDrawStates(true);
    engine::Image* before = renderFrame();
    ASSERT_NE(before, nullptr);
    before->retain();
    const size_t known = renderer->getRecordedDrawStateCount();

    GraphicsBoard::warmUp(EGraphicsBoardMode::Color);
    EXPECT_EQ(director->getWarmUpCount(), 1u);
    const engine::Image* warming = renderFrame();
    EXPECT_EQ(director->getWarmUpCount(), 0u);
    EXPECT_GT(renderer->getRecordedDrawStateCount(), known);
    ASSERT_NE(warming, nullptr);
    EXPECT_EQ(warming->getDataLength(), before->getDataLength());
    EXPECT_TRUE(
        std::equal(before->getData(), before->getData() + before->getDataLength(), warming->getData()))
        << "nothing of the warm-up shows";
    before->release();

    const size_t warmed = renderer->getRecordedDrawStateCount();
    GraphicsBoard* board =
        GraphicsBoard::Create(DrawForm::boardRect(), "pen_brush_1.png", engine::Color4B(236, 116, 108, 255));
    ASSERT_NE(board, nullptr);
    scene()->addChild(board);
    frames(1);
    EXPECT_EQ(renderer->getRecordedDrawStateCount(), warmed);
    renderer->setRecordingDrawStates(false);
}

TEST_F(BoardLayersTest, ASetIsTakenOnceAndOnlyForItsSize)
{
    const engine::Rect rect(0.f, 0.f, 64.f, 48.f);
    struct Case {
        const char* what;
        int width;
        int height;
        int stepsFirst;
        bool taken;
    } cases[] = {
        {"made ahead", 64, 48, 3, true},
        {"nothing made yet: made on the spot", 64, 48, 0, true},
        {"the blank only", 64, 48, 1, true},
        {"another size", 64, 47, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardLayers* layers = BoardLayers::create(c.width, c.height);
        ASSERT_NE(layers, nullptr);
        layers->retain(); // looked at after the frame below
        for (int i = 0; i < c.stepsFirst; ++i) EXPECT_TRUE(layers->makeNext());
        engine::RenderTexture* ahead = layers->layer();
        engine::Texture2D* blankPicture = layers->blank() ? layers->blank()->getTexture() : nullptr;
        GraphicsBoard* board = GraphicsBoard::Create(rect, "pen_brush_1.png", engine::Color4B(), layers);
        ASSERT_NE(board, nullptr);
        board->retain();
        EXPECT_EQ(layers->isTaken(), c.taken);
        EXPECT_EQ(board->render_texture()->getPixelsWide(), 64);
        EXPECT_EQ(board->render_texture()->getPixelsHigh(), 48);
        if (ahead) {
            EXPECT_EQ(board->render_texture() == ahead, c.taken);
        }
        if (blankPicture) {
            EXPECT_EQ(board->native_sprite()->getTexture() == blankPicture, c.taken);
        }
        frames(1);
        EXPECT_TRUE(allOf(board->render_texture(), kClear));
        if (c.taken) {
            EXPECT_FALSE(layers->makeNext()) << "nothing is left to make once taken";
        }
        GraphicsBoard* second = GraphicsBoard::Create(rect, "pen_brush_1.png", engine::Color4B(), layers);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second->render_texture(), board->render_texture()) << "a set serves one board";
        board->release();
        layers->release();
    }
    EXPECT_EQ(BoardLayers::create(0, 48), nullptr);
}

} // namespace
