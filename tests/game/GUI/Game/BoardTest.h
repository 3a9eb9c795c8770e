#pragma once

#include "GUI/Game/GraphicsBoard.h"
#include "render/Image.h"
#include "scene/RenderTexture.h"
#include "support/GLRenderTest.h"
#include "support/GoldenImage.h"

// Boards drawn for real: a 128 x 128 frame on a GL context, the demo pack's shaders, brushes and
// stamp pictures on the search paths.
class BoardTest : public testsupport::GLRenderTest {
protected:
    Options options() const override;
    void SetUp() override;

    // A board on a blank picture of that size at the scene's origin, picture's corner on it.
    GraphicsBoard* addBoard(float width = 128.f, float height = 128.f,
                            const engine::Color4B& colour = engine::Color4B(255, 255, 255, 255));
    // The drawing layer as it is now, read back as its sprite would show it.
    engine::Image* layer(GraphicsBoard* board);
    // The layer's pixel at board point (x, y), y up.
    testsupport::Rgba layerAt(GraphicsBoard* board, int x, int y);
    // The frame's pixel at scene point (x, y), y up.
    static testsupport::Rgba frameAt(const engine::Image* frame, int x, int y);
};
