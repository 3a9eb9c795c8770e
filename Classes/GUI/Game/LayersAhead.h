#pragma once

#include <cstddef>
#include <vector>

#include "base/Ref.h"
#include "render/Texture2D.h"

namespace engine {
class Node;
class RenderTexture;
} // namespace engine

// Render textures a screen needs all on one frame, made ahead on quiet frames before it, a step a
// call: each layer made and cleared, then the set's warm-ups (first draws, so that the GL driver
// builds its code for the screen's drawing states there). Making and clearing a big render texture
// and a driver's first draw into it take milliseconds each, which one frame cannot also spare.
// Whoever holds the set owns the layers still in it; a layer handed over is the taker's, and a set
// that is never taken frees its layers with itself.
class LayersAhead : public engine::Ref {
public:
    // Seconds between the steps a screen's timer makes.
    static constexpr float kStepInterval = 0.5f;

    // The next step: a layer, then a warm-up. False when there was nothing left to do: all done, a
    // layer handed over, or a layer that cannot be made (logged once).
    bool makeNext();
    // Every step is done and every layer is still here.
    bool isComplete() const;
    // A layer was handed over: the set makes nothing more.
    bool isTaken() const { return _taken; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    size_t getLayerCount() const { return _layers.size(); }
    // Null when not made yet, handed over or out of the set.
    engine::RenderTexture* getLayer(size_t index) const;

    // Hands layer `index` over when the set is of that size, making it first when it is missing: the
    // caller then holds one reference to it. Null (nothing handed over) for another size, an index
    // out of the set, a layer already handed over or one that cannot be made.
    engine::RenderTexture* takeLayer(size_t index, int width, int height);
    // Every layer at once, or none: `out` receives getLayerCount() layers, one reference each.
    bool takeAll(int width, int height, engine::RenderTexture** out);

    // Steps the set on `owner`'s timer `key`, every `interval` seconds until nothing is left. The
    // owner holds the set meanwhile and unschedules `key` before it lets go of it.
    void stepOn(engine::Node* owner, const char* key, float interval = kStepInterval);

protected:
    struct Kind {
        engine::PixelFormat format;
        float clear[4];
    };
    // Logs and refuses a size no render texture can have.
    static bool usableSize(const char* what, int width, int height);
    LayersAhead(int width, int height, std::vector<Kind> kinds, int warmUps);
    ~LayersAhead() override;

    // Warm-up `step` (counted from 0), run once every layer is made.
    virtual void warmUp(int step) = 0;
    // Every layer still in the set back to its clear colour (after a warm-up drew into it).
    void clearLayers();

private:
    bool makeLayer(size_t index);

    int _width;
    int _height;
    std::vector<Kind> _kinds;
    std::vector<engine::RenderTexture*> _layers;
    std::vector<bool> _handedOver;
    int _warmUps;
    int _warmed = 0;
    bool _failed = false;
    bool _taken = false;
};
