/*
 * Fills the layer's rectangle with one colour by writing a single quad over the shared white
 * texture. The create and init variants all end in the three-argument initWithColor, which splits
 * the colour into node colour and opacity. Drawing then reads the displayed values, not the colour
 * first passed in.
 */
#include "scene/ColorLayer.h"

#include "core/Director.h"
#include "render/TextureCache.h"
#include "scene/ClippingNode.h"

namespace engine {

ColorLayer* ColorLayer::create()
{
    auto* layer = new (std::nothrow) ColorLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    if (layer) layer->release();
    return nullptr;
}

ColorLayer* ColorLayer::create(const Color4B& color)
{
    auto* layer = new (std::nothrow) ColorLayer();
    if (layer && layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    if (layer) layer->release();
    return nullptr;
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height)
{
    auto* layer = new (std::nothrow) ColorLayer();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    if (layer) layer->release();
    return nullptr;
}

bool ColorLayer::init()
{
    // Starts as transparent black, so nothing shows until a colour and an opacity are set.
    const Size size = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool ColorLayer::initWithColor(const Color4B& color)
{
    const Size size = Director::getInstance()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(Renderer* renderer, const AffineTransform& t, uint32_t)
{
    if (!renderer || _contentSize.width <= 0.f || _contentSize.height <= 0.f) return;
    // A layer faded out (or kept transparent to hold its children) shades a whole screen of pixels
    // for nothing.
    if (_displayedOpacity == 0 && ClippingNode::mayLeaveOutTransparentDraw(_blendFunc)) return;
    const float w = _contentSize.width, h = _contentSize.height;
    Vertex2D* q = renderer->addQuads(TextureCache::getInstance()->getWhiteTexture(), nullptr, _blendFunc, 1);
    // The corners run row by row, (0,0), (w,0), (0,h), (w,h), not around the outline.
    const float corners[8] = {0.f, 0.f, w, 0.f, 0.f, h, w, h};
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i * 2], y = corners[i * 2 + 1];
        // The transform is applied here on the CPU. With a = d = 1, b = c = 0 and a translation of
        // (10, 20), the far corner of a 100 by 50 layer lands at (110, 70).
        q[i].x = t.a * x + t.c * y + t.tx;
        q[i].y = t.b * x + t.d * y + t.ty;
        // Sampling the middle of the white texture keeps edges exact.
        q[i].u = q[i].v = 32768;
        // Colour is written straight, not multiplied by the opacity, which suits the default
        // non-premultiplied blend function.
        q[i].r = _displayedColor.r;
        q[i].g = _displayedColor.g;
        q[i].b = _displayedColor.b;
        q[i].a = _displayedOpacity;
    }
}

} // namespace engine
