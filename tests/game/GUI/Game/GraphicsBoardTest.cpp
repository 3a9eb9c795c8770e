/*
 * Checks the board's strokes, stamps, eraser, slow clearing and snapshots by the pixels they
 * leave. layerAt() reads the board's own layer, while frameAt() reads a rendered frame, what the
 * player would see, and some frames are also matched against golden images. Brushes and pictures
 * of one solid colour and known size make it possible to work out beforehand which columns a
 * stroke covers. BrokenShaderBoardTest runs a stroke with a program that does not build, to check
 * the plain way of showing it.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "game/GUI/Game/BoardTest.h"
#include "render/Texture2D.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "support/LogCapture.h"

using engine::Color4B;
using engine::Sprite;
using engine::Vec2;
using testsupport::near;
using testsupport::Rgba;

namespace {

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kWhite{255, 255, 255, 255};
// An empty place in a rendered frame, or a layer covered by the eraser setting. An undrawn layer
// has alpha 0 instead, so the two must not be mixed up.
constexpr Rgba kOpaqueBlack{0, 0, 0, 255};

// A sprite of one solid colour; a 2 x 20 white one is a brush whose stamps space 6 apart.
Sprite* solidSprite(int width, int height, const Color4B& colour)
{
    // Four bytes a pixel in the order r, g, b, a: the 2 x 20 brush takes 160.
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = colour.r;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.b;
        pixels[i + 3] = colour.a;
    }
    engine::Image* image = engine::Image::create();
    image->initWithRawRGBA(width, height, pixels.data());
    return Sprite::createWithTexture(engine::Texture2D::createWithImage(image));
}

// White, so a stamp shows the colour given to SetBrush(). Two columns wide at a spacing of 6, it
// leaves four bare columns between stamps for the tests to look at.
Sprite* narrowBrush()
{
    return solidSprite(2, 20, Color4B(255, 255, 255, 255));
}

// A queued piece is stored as start x, start y, end x, end y: {0, 0, 60, 80} gives 100.
float length(const std::array<float, 4>& s)
{
    return std::hypot(s[2] - s[0], s[3] - s[1]);
}

TEST_F(BoardTest, DrawingTheLayerIsWhatThePlayerSees)
{
    struct Case {
        const char* golden;
        std::function<void(GraphicsBoard*)> draw;
        // Where the drawing must show in the frame (scene points, y up) and where it must not.
        Vec2 drawn;
        Vec2 empty;
    };
    const Case cases[] = {
        {"board/brush_stroke.png",
         [](GraphicsBoard* b) {
             // The slanted line has its middle at (63, 60), the point that must show. At x 100 it
             // has climbed to about y 91, and the second line lies at 110, so (100, 30) stays
             // empty.
             b->BrushMoveByDrawnode(Vec2(16, 20), Vec2(110, 100));
             b->BrushMove(Vec2(16, 110), Vec2(110, 110));
         },
         Vec2(63, 60), Vec2(100, 30)},
        {"board/erased_stroke.png",
         [](GraphicsBoard* b) {
             // A level stroke at y 64 is crossed by the eraser at x 64. The crossing must be
             // empty, and (20, 64), 44 to the left, must still show.
             b->BrushMoveByDrawnode(Vec2(10, 64), Vec2(118, 64));
             b->SetEraser(Sprite::createWithSpriteFrameName("clean_brush.png"), false);
             b->BrushMoveByDrawnode(Vec2(64, 10), Vec2(64, 118));
         },
         Vec2(20, 64), Vec2(64, 64)},
        {"board/picture_stamp.png",
         [](GraphicsBoard* b) {
             b->SetBrush(Sprite::create("tuan_01.png"), Color4B(255, 255, 255, 255));
             b->BrushPicture(Vec2(45, 80));
         },
         Vec2(45, 80), Vec2(100, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        GraphicsBoard* board = addBoard(128.f, 128.f, Color4B(236, 116, 108, 255));
        ASSERT_NE(board, nullptr);
        // Without composing the board falls back to showing the drawing alone, and the golden
        // images would be compared with the wrong way of drawing.
        ASSERT_TRUE(board->isComposing());
        c.draw(board);
        engine::Image* frame = renderFrame();
        EXPECT_TRUE(testsupport::matchesGolden(frame, c.golden));
        EXPECT_GT(frameAt(frame, static_cast<int>(c.drawn.x), static_cast<int>(c.drawn.y)).r, 100);
        EXPECT_TRUE(
            near(frameAt(frame, static_cast<int>(c.empty.x), static_cast<int>(c.empty.y)), kOpaqueBlack));
        // Taken out so that the next case's frame shows nothing but its own board.
        board->removeFromParent();
    }
}

TEST_F(BoardTest, SlowClearFadesTheCircleAndKeepsTheCorners)
{
    GraphicsBoard* board = addBoard(128.f, 80.f);
    ASSERT_NE(board, nullptr);
    // The layer is filled from edge to edge first, so that what the clearing takes and what it
    // leaves can both be seen.
    board->ReplaceDisplay(solidSprite(128, 80, Color4B(80, 160, 240, 255)));
    board->ClearRenderTextureSlowly();
    // One second of the two.
    frames(59);
    engine::Image* frame = renderFrame();
    EXPECT_TRUE(testsupport::matchesGolden(frame, "board/slow_clear_half.png"));
    EXPECT_TRUE(near(frameAt(frame, 1, 1), Rgba{80, 160, 240, 255}));
    EXPECT_TRUE(near(frameAt(frame, 64, 40), kOpaqueBlack));
    // Halfway through, the centre is already empty although the factor has not reached 0, and the
    // corner still has its full colour.
    EXPECT_GT(board->clearFadeFactor(), 0.f);

    // The second half and one frame more let the factor run out. The callback must then have
    // unscheduled itself, while the far corner of the layer keeps its colour for good.
    advance(1.f);
    frames(1);
    EXPECT_LE(board->clearFadeFactor(), 0.f);
    EXPECT_FALSE(board->isScheduled("ClearRenderScheduleCallback"));
    EXPECT_TRUE(near(layerAt(board, 127, 79), Rgba{80, 160, 240, 255}));

    // A later call starts again from 1 and schedules the callback anew.
    board->ClearRenderTextureSlowly();
    EXPECT_FLOAT_EQ(board->clearFadeFactor(), 1.f);
    EXPECT_TRUE(board->isScheduled("ClearRenderScheduleCallback"));
}

TEST_F(BoardTest, StampedStrokeSpacesItsStampsAndLeavesTheEndPoint)
{
    struct Case {
        float toX;
        std::vector<int> stamped; // stamp centres: columns x - 1 and x are covered
        std::vector<int> untouched;
    };
    // Spacing = 20 * 0.3 = 6, from x = 10.
    const Case cases[] = {
        {10.5f, {}, {9, 10}},    // shorter than 1
        {15.f, {}, {9, 10, 14}}, // shorter than one spacing
        {28.f, {10, 16, 22}, {13, 19, 25, 27, 28}},
    };
    // From 10 to 28 the stamps fall at 10, 16 and 22. One at 28 would cover columns 27 and 28, so
    // both are listed as untouched: the end point is left out. From 10 to 15 the length of 5 is
    // under one spacing, and not even the start is stamped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toX);
        GraphicsBoard* board = addBoard();
        ASSERT_NE(board, nullptr);
        board->SetBrush(narrowBrush(), Color4B(255, 255, 255, 255));
        board->BrushMove(Vec2(10.f, 64.f), Vec2(c.toX, 64.f));
        for (int x : c.stamped) {
            EXPECT_TRUE(near(layerAt(board, x - 1, 64), kWhite)) << x;
            EXPECT_TRUE(near(layerAt(board, x, 64), kWhite)) << x;
        }
        for (int x : c.untouched) EXPECT_TRUE(near(layerAt(board, x, 64), kClear)) << x;
        board->removeFromParent();
    }
}

TEST_F(BoardTest, IntelligentStrokeDrawsOnePieceOfAHundredAFrame)
{
    GraphicsBoard* board = addBoard();
    ASSERT_NE(board, nullptr);
    board->SetBrush(narrowBrush(), Color4B(255, 255, 255, 255));

    // Half a unit long: nothing is drawn and nothing is queued.
    board->BrushMoveIntelligent(Vec2(5.f, 5.f), Vec2(5.5f, 5.f));
    EXPECT_TRUE(board->IsBrushIntelligentDone());
    EXPECT_TRUE(near(layerAt(board, 5, 5), kClear));

    // Exactly 100 with nothing queued: drawn at once.
    board->BrushMoveIntelligent(Vec2(10.f, 20.f), Vec2(110.f, 20.f));
    EXPECT_TRUE(board->IsBrushIntelligentDone());
    EXPECT_TRUE(near(layerAt(board, 10, 20), kWhite));

    // 250 diagonally: 100, 100 and 50, none drawn yet.
    board->BrushMoveIntelligent(Vec2(0.f, 0.f), Vec2(150.f, 200.f));
    ASSERT_EQ(board->pendingSegments().size(), 3u);
    const float expected[] = {100.f, 100.f, 50.f};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(length(board->pendingSegments()[i]), expected[i], 1e-3f) << i;
    EXPECT_TRUE(near(layerAt(board, 30, 40), kClear));
    // A short move goes behind them.
    board->BrushMoveIntelligent(Vec2(100.f, 100.f), Vec2(120.f, 100.f));
    ASSERT_EQ(board->pendingSegments().size(), 4u);
    EXPECT_FLOAT_EQ(board->pendingSegments().back()[0], 100.f);

    // One frame takes one piece: four become three, and three more frames empty the queue. The
    // update stays scheduled after that.
    frames(1);
    EXPECT_EQ(board->pendingSegments().size(), 3u);
    EXPECT_TRUE(near(layerAt(board, 30, 40), kWhite));
    frames(3);
    EXPECT_TRUE(board->IsBrushIntelligentDone());
    EXPECT_TRUE(near(layerAt(board, 100, 100), kWhite));
    EXPECT_TRUE(board->isScheduled("BrushMoveIntelligentUpdate"));
}

TEST_F(BoardTest, BrushAndEraserSettings)
{
    GraphicsBoard* board = addBoard();
    ASSERT_NE(board, nullptr);
    Sprite* stamp = board->graphics_sprite();
    ASSERT_NE(stamp, nullptr);

    // A null brush keeps the current stamp sprite and changes its colour, opacity and blending.
    board->SetBrush(nullptr, Color4B(10, 20, 30, 40));
    EXPECT_EQ(board->graphics_sprite(), stamp);
    EXPECT_EQ(stamp->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(stamp->getOpacity(), 40);
    EXPECT_EQ(stamp->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);

    // A null eraser keeps the sprite as well and changes the blending; with false the layer stays
    // as it was.
    board->SetEraser(nullptr, false);
    EXPECT_EQ(board->graphics_sprite(), stamp);
    EXPECT_EQ(stamp->getBlendFunc(), (engine::BlendFunc{0, 0x0303}));
    EXPECT_TRUE(near(layerAt(board, 64, 64), kClear));

    // With true the whole layer is first covered in opaque black, which is why two opposite
    // corners are looked at as well as the centre.
    board->SetEraser(narrowBrush(), true);
    for (const Vec2& p : {Vec2(0, 0), Vec2(127, 127), Vec2(64, 64)})
        EXPECT_TRUE(near(layerAt(board, int(p.x), int(p.y)), kOpaqueBlack));
    // Erasing uncovers the layer from the full cover.
    board->BrushMove(Vec2(10.f, 64.f), Vec2(28.f, 64.f));
    EXPECT_TRUE(near(layerAt(board, 10, 64), kClear));
    EXPECT_TRUE(near(layerAt(board, 13, 64), kOpaqueBlack));
}

TEST_F(BoardTest, SnapshotStackRestoresTheLayer)
{
    GraphicsBoard* board = addBoard();
    ASSERT_NE(board, nullptr);
    GraphicsBoardTool* tool = GraphicsBoardTool::Create(board);
    // Kept past the frames this test runs.
    tool->retain();
    board->BrushMoveByDrawnode(Vec2(10.f, 30.f), Vec2(100.f, 30.f));

    // Popping with nothing pushed must leave the layer alone.
    tool->PopRender();
    EXPECT_TRUE(tool->render_sprites().empty());
    EXPECT_TRUE(near(layerAt(board, 50, 30), kWhite));

    tool->PushRender();
    ASSERT_EQ(tool->render_sprites().size(), 1u);
    // The layer is changed after the push. The pop must bring back the line at y 30 and also
    // remove the one at y 90: the snapshot replaces the layer and is not laid over it.
    board->ClearRenderTexture();
    board->BrushMoveByDrawnode(Vec2(10.f, 90.f), Vec2(100.f, 90.f));
    EXPECT_TRUE(near(layerAt(board, 50, 30), kClear));
    tool->PopRender();
    EXPECT_TRUE(tool->render_sprites().empty());
    EXPECT_TRUE(near(layerAt(board, 50, 30), kWhite));
    EXPECT_TRUE(near(layerAt(board, 50, 90), kClear));
    // The layer is still the right way round on screen.
    EXPECT_GT(frameAt(renderFrame(), 50, 30).r, 200);

    tool->PushRender();
    tool->PushRender();
    // Both calls drop the snapshots; the flag decides whether the layer is cleared too.
    tool->ClearRenders(false);
    EXPECT_TRUE(tool->render_sprites().empty());
    EXPECT_TRUE(near(layerAt(board, 50, 30), kWhite));
    tool->ClearRenders(true);
    EXPECT_TRUE(near(layerAt(board, 50, 30), kClear));
    tool->release();
}

TEST_F(BoardTest, BoardWithoutAStampDrawsNothingAndSaysWhy)
{
    struct StamplessBoard : GraphicsBoard {};
    auto* board = new StamplessBoard();
    // Gives the reference from new to the autorelease pool, so no release() follows.
    board->autorelease();
    ASSERT_TRUE(board->init());
    // A null brush is accepted and the board is made; the missing stamp shows up when something is
    // drawn. A null picture is refused right here, as the end of the test checks.
    ASSERT_TRUE(board->InitWithFile(solidSprite(64, 64, Color4B(0, 0, 0, 255)), nullptr,
                                    EGraphicsBoardMode::Color, Color4B(255, 255, 255, 255)));
    testsupport::LogCapture log;
    board->BrushMove(Vec2(1.f, 1.f), Vec2(60.f, 60.f));
    board->BrushPicture(Vec2(30.f, 30.f));
    EXPECT_TRUE(log.containsError({"Classes/GUI/Game/GraphicsBoard", "function:BrushMove"}));
    EXPECT_TRUE(log.containsError({"function:BrushPicture"}));
    EXPECT_TRUE(near(layerAt(board, 30, 30), kClear));

    // No picture at all: the board is not made.
    auto* empty = new StamplessBoard();
    empty->autorelease();
    ASSERT_TRUE(empty->init());
    EXPECT_FALSE(empty->InitWithFile(nullptr, narrowBrush(), EGraphicsBoardMode::Color, Color4B()));
}

class BrokenShaderBoardTest : public BoardTest {
protected:
    Options options() const override
    {
        Options opts = BoardTest::options();
        // Put in front, so the fixture's files are found before the usual ones of the same name;
        // whatever it lacks still comes from the usual paths.
        opts.searchPaths.insert(opts.searchPaths.begin(), fixturesDir() + "/game/broken-shader");
        return opts;
    }
};

TEST_F(BrokenShaderBoardTest, StrokesStillShowWhenTheProgramDoesNotBuild)
{
    // Opened before the board is made, because the failure is logged while the board is set up.
    testsupport::LogCapture log;
    GraphicsBoard* board = addBoard(128.f, 128.f, Color4B(236, 116, 108, 255));
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->isComposing());
    EXPECT_TRUE(log.containsError({"GraphicsBoard", "drawing is shown alone"}));
    // The first golden case's slanted line and its two points, now expected in the board's plain
    // colour.
    board->BrushMoveByDrawnode(Vec2(16, 20), Vec2(110, 100));
    engine::Image* frame = renderFrame();
    EXPECT_TRUE(near(frameAt(frame, 63, 60), Rgba{236, 116, 108, 255}, 8));
    EXPECT_TRUE(near(frameAt(frame, 100, 30), kOpaqueBlack));
}

} // namespace
