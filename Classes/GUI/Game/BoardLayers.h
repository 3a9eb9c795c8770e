#pragma once

#include "base/Ref.h"

namespace engine {
class RenderTexture;
}

// The painting board's two render textures of the visible area: its blank picture (cleared opaque
// black) and its drawing layer (cleared transparent). Making and clearing them, and the driver's first
// draw with the board's program, take a drawing screen's first frame over budget, so the screen before
// it (the celebration) does them ahead, a step a frame, and the drawing screen takes the layers over.
// Whoever holds the set owns the layers: a set that is never taken frees them with itself.
class BoardLayers : public engine::Ref {
public:
    // Null (logged) for a size no render texture can have.
    static BoardLayers* create(int width, int height);

    // The next step: the blank picture, then the layer (each made and cleared), then a first draw
    // with the board's colour program (GraphicsBoard::warmUp). False when there was nothing left to
    // do: all done, the layers taken, or a layer that cannot be made (logged once).
    bool makeNext();
    // Every step is done and the layers are still here.
    bool isComplete() const;
    bool isTaken() const { return _taken; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    engine::RenderTexture* blank() const { return _layers[0]; }
    engine::RenderTexture* layer() const { return _layers[1]; }

    // Hands both layers over when the set is of that size, making what is missing first: the caller
    // then holds one reference to each and the set is empty. False (nothing handed over) for another
    // size, a set already taken, or a layer that cannot be made.
    bool take(int width, int height, engine::RenderTexture** blank, engine::RenderTexture** layer);

    ~BoardLayers() override;

private:
    BoardLayers(int width, int height);

    int _width;
    int _height;
    engine::RenderTexture* _layers[2] = {nullptr, nullptr};
    bool _warmed = false;
    bool _failed = false;
    bool _taken = false;
};
