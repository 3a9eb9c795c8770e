#pragma once

#include "GUI/Game/LayersAhead.h"

// The painting board's two render textures of the visible area: its blank picture (cleared opaque
// black) and its drawing layer (cleared transparent), then a first draw with the board's colour
// program (GraphicsBoard::warmUp). The screens before the drawing screen (the treatment from its
// last cure, the celebration) make them ahead and the drawing screen's board takes them over.
class BoardLayers : public LayersAhead {
public:
    // Null (logged) for a size no render texture can have.
    static BoardLayers* create(int width, int height);

    engine::RenderTexture* blank() const { return getLayer(0); }
    engine::RenderTexture* layer() const { return getLayer(1); }

    // Hands both layers over when the set is of that size, making what is missing first: the caller
    // then holds one reference to each and the set is empty. False (nothing handed over) for another
    // size, a set already taken, or a layer that cannot be made.
    bool take(int width, int height, engine::RenderTexture** blank, engine::RenderTexture** layer);

protected:
    void warmUp(int step) override;

private:
    BoardLayers(int width, int height);
};
