#pragma once

#include <cstddef>
#include <functional>

#include "GUI/Game/LayersAhead.h"

// The photo screen's two RGB565 textures of the window: the photographed screen's picture and the
// framed preview the photo screen shows. The drawing screen makes them ahead on its quiet frames,
// then rehearses the photo once into them (the driver's first draws into an RGB565 target, built
// unseen) and clears them again; the camera's photo takes them over.
class PhotoLayers : public LayersAhead {
public:
    static constexpr size_t kPicture = 0;
    static constexpr size_t kPreview = 1;

    // Draws the photo into the two layers as the real one will be drawn.
    using Rehearsal = std::function<void(engine::RenderTexture* picture, engine::RenderTexture* preview)>;

    // Null (logged) for a size no render texture can have.
    static PhotoLayers* create(int width, int height, Rehearsal rehearsal);

protected:
    void warmUp(int step) override;

private:
    PhotoLayers(int width, int height, Rehearsal rehearsal);

    Rehearsal _rehearsal;
};
