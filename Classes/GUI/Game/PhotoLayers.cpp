/*
 * Supplies LayersAhead with two black RGB565 layers and one warm-up step, which runs the caller's
 * rehearsal on them.
 */
#include "GUI/Game/PhotoLayers.h"

#include <new>
#include <utility>

PhotoLayers* PhotoLayers::create(int width, int height, Rehearsal rehearsal)
{
    if (!usableSize("PhotoLayers", width, height)) return nullptr;
    auto* layers = new (std::nothrow) PhotoLayers(width, height, std::move(rehearsal));
    if (layers) layers->autorelease();
    return layers;
}

PhotoLayers::PhotoLayers(int width, int height, Rehearsal rehearsal)
    : LayersAhead(width, height,
                  {{engine::PixelFormat::RGB565, {0.f, 0.f, 0.f, 0.f}},
                   {engine::PixelFormat::RGB565, {0.f, 0.f, 0.f, 0.f}}},
                  1),
      _rehearsal(std::move(rehearsal))
{
}

void PhotoLayers::warmUp(int)
{
    // Without a rehearsal nothing has been drawn here, so the clearing is skipped too.
    if (!_rehearsal) return;
    _rehearsal(getLayer(kPicture), getLayer(kPreview));
    // Handed over as new ones would be.
    clearLayers();
}
