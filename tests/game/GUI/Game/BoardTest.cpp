#include "game/GUI/Game/BoardTest.h"

#include "render/SpriteFrameCache.h"
#include "scene/Scene.h"

testsupport::HeadlessTest::Options BoardTest::options() const
{
    Options opts = GLRenderTest::options();
    const std::string pack = demoAssetsDir();
    opts.searchPaths = {pack, pack + "/Picture"};
    return opts;
}

void BoardTest::SetUp()
{
    GLRenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Picture/deco.plist");
}

GraphicsBoard* BoardTest::addBoard(float width, float height, const engine::Color4B& colour)
{
    GraphicsBoard* board =
        GraphicsBoard::Create(engine::Rect(0.f, 0.f, width, height), "pen_brush_1.png", colour);
    if (!board) return nullptr;
    scene()->addChild(board);
    board->setAnchorPoint(engine::Vec2(0.f, 0.f));
    return board;
}

engine::Image* BoardTest::layer(GraphicsBoard* board)
{
    return board ? board->render_texture()->newImage(true) : nullptr;
}

testsupport::Rgba BoardTest::layerAt(GraphicsBoard* board, int x, int y)
{
    // The layer holds the board upside down: board row y is the image's row y from the top.
    return testsupport::pixel(layer(board), x, y);
}

testsupport::Rgba BoardTest::frameAt(const engine::Image* frame, int x, int y)
{
    return testsupport::pixel(frame, x, frame ? frame->getHeight() - 1 - y : 0);
}
