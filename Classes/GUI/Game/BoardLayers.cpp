#include "GUI/Game/BoardLayers.h"

#include <new>

#include "GUI/Game/GraphicsBoard.h"
#include "base/Log.h"
#include "scene/RenderTexture.h"

namespace {

// What each layer is cleared to before anything is drawn: the blank picture shows black where the
// layer has nothing, the layer starts empty.
constexpr float kClearAlpha[2] = {1.f, 0.f};

} // namespace

BoardLayers* BoardLayers::create(int width, int height)
{
    if (width <= 0 || height <= 0) {
        engine::Log::write(engine::LogLevel::Error, "BoardLayers: no board layers of %dx%d", width, height);
        return nullptr;
    }
    auto* layers = new (std::nothrow) BoardLayers(width, height);
    if (layers) layers->autorelease();
    return layers;
}

BoardLayers::BoardLayers(int width, int height) : _width(width), _height(height)
{
}

BoardLayers::~BoardLayers()
{
    for (engine::RenderTexture*& layer : _layers) engine::safeRelease(layer);
}

bool BoardLayers::makeNext()
{
    if (_taken || _failed) return false;
    for (int i = 0; i < 2; ++i) {
        if (_layers[i]) continue;
        engine::RenderTexture* made =
            engine::RenderTexture::create(_width, _height, engine::PixelFormat::RGBA8888);
        if (!made) {
            engine::Log::write(engine::LogLevel::Error, "BoardLayers: layer %d of %dx%d cannot be made", i,
                               _width, _height);
            _failed = true;
            return false;
        }
        made->retain();
        made->clear(0.f, 0.f, 0.f, kClearAlpha[i]);
        _layers[i] = made;
        return true;
    }
    if (_warmed) return false;
    GraphicsBoard::warmUp(EGraphicsBoardMode::Color);
    _warmed = true;
    return true;
}

bool BoardLayers::isComplete() const
{
    return _layers[0] && _layers[1] && _warmed;
}

bool BoardLayers::take(int width, int height, engine::RenderTexture** blank, engine::RenderTexture** layer)
{
    if (_taken || width != _width || height != _height) return false;
    // The board's own first draw does what the warm-up would.
    while (!(_layers[0] && _layers[1]) && makeNext()) {
    }
    if (!_layers[0] || !_layers[1]) return false;
    *blank = _layers[0];
    *layer = _layers[1];
    _layers[0] = _layers[1] = nullptr;
    _taken = true;
    return true;
}
