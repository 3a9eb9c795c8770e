/*
 * Supplies the drawing board's two textures through LayersAhead, which takes their sizes, formats
 * and clear colours from the constructor. Index 0 is the blank picture and index 1 the drawing
 * layer, an order that take relies on.
 */
#include "GUI/Game/BoardLayers.h"

#include <new>

#include "GUI/Game/GraphicsBoard.h"

BoardLayers* BoardLayers::create(int width, int height)
{
    if (!usableSize("BoardLayers", width, height)) return nullptr;
    auto* layers = new (std::nothrow) BoardLayers(width, height);
    if (layers) layers->autorelease();
    return layers;
}

// The blank picture shows black where the layer has nothing; the layer starts empty.
BoardLayers::BoardLayers(int width, int height)
    : LayersAhead(width, height,
                  {{engine::PixelFormat::RGBA8888, {0.f, 0.f, 0.f, 1.f}},
                   {engine::PixelFormat::RGBA8888, {0.f, 0.f, 0.f, 0.f}}},
                  1)
{
}

void BoardLayers::warmUp(int)
{
    GraphicsBoard::warmUp(EGraphicsBoardMode::Color);
}

bool BoardLayers::take(int width, int height, engine::RenderTexture** blank, engine::RenderTexture** layer)
{
    // Collected locally first, so a failed takeAll leaves the caller's pointers untouched.
    engine::RenderTexture* both[2] = {nullptr, nullptr};
    if (!takeAll(width, height, both)) return false;
    *blank = both[0];
    *layer = both[1];
    return true;
}
