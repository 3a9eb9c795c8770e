/*
 * Builds a fixed set of equally sized render textures step by step and hands them over, singly or
 * all together. Each index has a slot in _layers, and a null slot means either not made yet or
 * already given away, which _handedOver tells apart. A timer set up by stepOn calls makeNext until
 * the layers and then the warm-ups are done. The first hand-over sets _taken and the first failed
 * creation sets _failed; either one ends the stepping for good, while takeLayer can still give out
 * layers that exist.
 */
#include "GUI/Game/LayersAhead.h"

#include <string>
#include <utility>

#include "base/Log.h"
#include "scene/Node.h"
#include "scene/RenderTexture.h"

bool LayersAhead::usableSize(const char* what, int width, int height)
{
    if (width > 0 && height > 0) return true;
    engine::Log::write(engine::LogLevel::Error, "%s: no layers of %dx%d", what, width, height);
    return false;
}

LayersAhead::LayersAhead(int width, int height, std::vector<Kind> kinds, int warmUps)
    : _width(width), _height(height), _kinds(std::move(kinds)), _layers(_kinds.size(), nullptr),
      _handedOver(_kinds.size(), false), _warmUps(warmUps)
{
}

LayersAhead::~LayersAhead()
{
    for (engine::RenderTexture*& layer : _layers) engine::safeRelease(layer);
}

engine::RenderTexture* LayersAhead::getLayer(size_t index) const
{
    return index < _layers.size() ? _layers[index] : nullptr;
}

bool LayersAhead::makeLayer(size_t index)
{
    const Kind& kind = _kinds[index];
    engine::RenderTexture* made = engine::RenderTexture::create(_width, _height, kind.format);
    if (!made) {
        engine::Log::write(engine::LogLevel::Error, "LayersAhead: layer %zu of %dx%d cannot be made", index,
                           _width, _height);
        _failed = true;
        return false;
    }
    // This reference belongs to the slot. takeLayer and takeAll pass it on without another retain,
    // and the destructor releases it for layers still here.
    made->retain();
    made->clear(kind.clear[0], kind.clear[1], kind.clear[2], kind.clear[3]);
    _layers[index] = made;
    return true;
}

bool LayersAhead::makeNext()
{
    if (_taken || _failed) return false;
    // The lowest empty slot goes first, so a set of 2 layers and 1 warm-up needs three calls that
    // return true; the fourth returns false.
    for (size_t i = 0; i < _layers.size(); ++i) {
        if (!_layers[i]) return makeLayer(i);
    }
    if (_warmed >= _warmUps) return false;
    warmUp(_warmed++);
    return true;
}

bool LayersAhead::isComplete() const
{
    if (_taken || _warmed < _warmUps) return false;
    for (engine::RenderTexture* layer : _layers) {
        if (!layer) return false;
    }
    return true;
}

engine::RenderTexture* LayersAhead::takeLayer(size_t index, int width, int height)
{
    // _taken is not checked: after one layer has gone, the others can still be taken one by one,
    // each index once.
    if (index >= _layers.size() || _handedOver[index] || width != _width || height != _height) return nullptr;
    // Made on the spot: the taker's own first draw does what a warm-up would.
    if (!_layers[index] && (_failed || !makeLayer(index))) return nullptr;
    engine::RenderTexture* layer = _layers[index];
    _layers[index] = nullptr;
    _handedOver[index] = true;
    _taken = true;
    return layer;
}

bool LayersAhead::takeAll(int width, int height, engine::RenderTexture** out)
{
    if (_taken || width != _width || height != _height) return false;
    // Everything missing is made before any slot is emptied, so a failure here leaves the layers
    // made so far in the set and `out` untouched.
    for (size_t i = 0; i < _layers.size(); ++i) {
        if (!_layers[i] && (_failed || !makeLayer(i))) return false;
    }
    for (size_t i = 0; i < _layers.size(); ++i) {
        out[i] = _layers[i];
        _layers[i] = nullptr;
        _handedOver[i] = true;
    }
    _taken = true;
    return true;
}

void LayersAhead::stepOn(engine::Node* owner, const char* key, float interval)
{
    if (!owner || isComplete() || _taken || _failed) return;
    // The copy lets the timer's closure outlive the caller's `key` pointer.
    const std::string name = key;
    owner->schedule(
        [this, owner, name](float) {
            // Checking isComplete right after a step stops the timer on the last useful tick
            // instead of one interval later.
            if (!makeNext() || isComplete()) owner->unschedule(name);
        },
        interval, name);
}

void LayersAhead::clearLayers()
{
    for (size_t i = 0; i < _layers.size(); ++i) {
        const Kind& kind = _kinds[i];
        if (_layers[i]) _layers[i]->clear(kind.clear[0], kind.clear[1], kind.clear[2], kind.clear[3]);
    }
}
