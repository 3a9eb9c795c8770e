/*
 * Turns a texture region into four coloured vertices and queues them with the renderer. Creation,
 * texture changes and frame changes lead to setTextureRect, which stores the rectangle and then
 * refreshes two separate things: texture coordinates and node-space corners. Colour takes its own
 * path, from the cascaded values straight into the vertices. World positions are worked out late,
 * in draw, and are kept until the corners or the transform change. Every init variant runs init()
 * first and then chooses a picture, falling back to the cache's substitute when there is none.
 */
#include "scene/Sprite.h"

#include <utility>

#include "base/Log.h"
#include "render/ProgramState.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/ClippingNode.h"

namespace engine {

namespace {

// A failed init drops the reference that new gave, which destroys the half-made sprite. A failed
// allocation skips both branches and gives null as well.
template <class Init> Sprite* make(Sprite* sprite, Init init)
{
    if (sprite && init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    if (sprite) sprite->release();
    return nullptr;
}

} // namespace

// Sprite's constructor is protected: the factories below are members.
Sprite* Sprite::create()
{
    return make(new (std::nothrow) Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename)
{
    return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect)
{
    return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    return make(new (std::nothrow) Sprite(),
                [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() = default;

Sprite::~Sprite()
{
    safeRelease(_texture);
    safeRelease(_programState);
}

// The vertices take their colour here because later only a cascade update rewrites it.
bool Sprite::init()
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    updateColor();
    return true;
}

// The substitute is shown whole, unrotated and at its own size, whatever rectangle or frame was
// asked for.
void Sprite::useFallbackPicture()
{
    Texture2D* fallback = TextureCache::getInstance()->getFallbackTexture();
    safeAssign(_texture, fallback);
    setTextureRect(Rect(Vec2(), fallback->getContentSize()), false, fallback->getContentSize());
}

// Null tells the caller to stop: the fallback already has its own rectangle, and the one meant for
// the missing picture must not replace it.
Texture2D* Sprite::loadPicture(const std::string& filename)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        ENGINE_LOG_ERROR("Sprite: picture \"%s\" cannot be loaded, showing the fallback picture",
                         filename.c_str());
        useFallbackPicture();
    }
    return texture;
}

// A missing picture does not make this fail; false comes only from the base init.
bool Sprite::initWithFile(const std::string& filename)
{
    if (!init()) return false;
    setTexture(filename);
    return true;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
    if (!init()) return false;
    if (Texture2D* texture = loadPicture(filename)) {
        safeAssign(_texture, texture);
        setTextureRect(rect);
    }
    return true;
}

// With a null texture the empty rectangle is never used, since the other overload switches to the
// fallback first.
bool Sprite::initWithTexture(Texture2D* texture)
{
    return initWithTexture(texture, texture ? Rect(Vec2(), texture->getContentSize()) : Rect(), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!init()) return false;
    if (!texture) {
        ENGINE_LOG_ERROR("Sprite: no texture given, showing the fallback picture");
        useFallbackPicture();
        return true;
    }
    safeAssign(_texture, texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

// A new sprite has no earlier picture to keep, so a null frame brings up the fallback here,
// whereas setSpriteFrame leaves the sprite as it was.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!init()) return false;
    if (!frame) {
        ENGINE_LOG_ERROR("Sprite: no sprite frame given, showing the fallback picture");
        useFallbackPicture();
        return true;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name)
{
    if (!init()) return false;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        ENGINE_LOG_ERROR("Sprite: no sprite frame \"%s\", showing the fallback picture", name.c_str());
        useFallbackPicture();
        return true;
    }
    setSpriteFrame(frame);
    return true;
}

// A rectangle that already has an area is kept, and an empty one grows to the whole texture.
// Coordinates are recomputed even for a kept rectangle because they are fractions of the texture:
// a right edge at pixel 64 is 0.5 on a texture 128 wide but 0.25 on one 256 wide.
void Sprite::setTexture(Texture2D* texture)
{
    if (texture == _texture) return;
    safeAssign(_texture, texture);
    if (texture && (_rect.size.width <= 0.f || _rect.size.height <= 0.f)) {
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    } else {
        updateTexCoords();
    }
}

// Unlike the pointer overload, this resets the rectangle to the whole picture, even if the same
// texture comes back.
void Sprite::setTexture(const std::string& filename)
{
    if (Texture2D* texture = loadPicture(filename)) {
        safeAssign(_texture, texture);
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    }
}

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

// The order matters: updateLocalCorners centres the rectangle in the content size, so that must be
// set before it runs.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    updateTexCoords();
    updateLocalCorners();
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        ENGINE_LOG_ERROR("Sprite: setSpriteFrame with no frame, keeping the current picture");
        return;
    }
    if (frame->getTexture() != _texture) safeAssign(_texture, frame->getTexture());
    // Texture and offset go in before setTextureRect, which reads both while rebuilding
    // coordinates and corners.
    _unflippedOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        ENGINE_LOG_ERROR("Sprite: no sprite frame \"%s\", keeping the current picture", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    if (!_texture) return nullptr;
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffset, _contentSize);
}

// Compares by value, not by pointer, because getSpriteFrame builds its frame from the sprite's
// fields. The original size is not part of the comparison.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _unflippedOffset;
}

void Sprite::setFlippedX(bool flipped)
{
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    updateLocalCorners();
}

void Sprite::setFlippedY(bool flipped)
{
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    updateLocalCorners();
}

// The new state is retained before the old one is released, so it survives even if the old one was
// all that kept it alive.
void Sprite::setProgramState(ProgramState* state)
{
    if (state == _programState) return;
    if (state) state->retain();
    safeRelease(_programState);
    _programState = state;
}

// The rectangle's size is that of the upright picture, so a rotated region covers the swapped size
// in the texture. For example, a rotated 30x50 rectangle at (10, 20) in a 200x100 texture covers
// 50x30 pixels: left 0.05, right 0.3, top 0.2, bottom 0.5. Without a texture the range stays 0 to
// 1.
void Sprite::updateTexCoords()
{
    float left = 0.f, right = 1.f, top = 0.f, bottom = 1.f;
    if (_texture) {
        const float w = float(_texture->getPixelsWide());
        const float h = float(_texture->getPixelsHigh());
        const float coveredW = _rectRotated ? _rect.size.height : _rect.size.width;
        const float coveredH = _rectRotated ? _rect.size.width : _rect.size.height;
        left = _rect.origin.x / w;
        right = (_rect.origin.x + coveredW) / w;
        top = _rect.origin.y / h;
        bottom = (_rect.origin.y + coveredH) / h;
    }
    const uint16_t l = Vertex2D::texCoord(left), r = Vertex2D::texCoord(right);
    const uint16_t t = Vertex2D::texCoord(top), b = Vertex2D::texCoord(bottom);
    if (_rectRotated) {
        // Stored turned clockwise: the picture's left edge runs along the region's top.
        _quad[0].u = l, _quad[0].v = t; // bottom-left
        // The picture's bottom edge therefore runs down the region's left side: both bottom
        // corners share l and differ in v.
        _quad[1].u = l, _quad[1].v = b; // bottom-right
        _quad[2].u = r, _quad[2].v = t; // top-left
        _quad[3].u = r, _quad[3].v = b; // top-right
    } else {
        // Texture rows count from the top, so the bottom corners take the larger v.
        _quad[0].u = l, _quad[0].v = b;
        _quad[1].u = r, _quad[1].v = b;
        _quad[2].u = l, _quad[2].v = t;
        _quad[3].u = r, _quad[3].v = t;
    }
}

// The offset is measured between centres, so half the trimmed margin is added to get the corner.
// With content 100x80, rectangle 60x40 and offset (5, -10), the picture starts at (25, 10) and
// ends at (85, 50). Flipped in x it spans 15 to 75, the mirror image inside the same box.
void Sprite::updateLocalCorners()
{
    const float w = _rect.size.width, h = _rect.size.height;
    const Vec2 offset(_flippedX ? -_unflippedOffset.x : _unflippedOffset.x,
                      _flippedY ? -_unflippedOffset.y : _unflippedOffset.y);
    _offsetPosition =
        Vec2(offset.x + (_contentSize.width - w) * 0.5f, offset.y + (_contentSize.height - h) * 0.5f);
    float x1 = _offsetPosition.x, x2 = x1 + w;
    float y1 = _offsetPosition.y, y2 = y1 + h;
    // A flip mirrors the picture by swapping which side each corner's texture coordinates land on.
    if (_flippedX) std::swap(x1, x2);
    if (_flippedY) std::swap(y1, y2);
    _local[0] = x1, _local[1] = y1; // bottom-left
    _local[2] = x2, _local[3] = y1; // bottom-right
    _local[4] = x1, _local[5] = y2; // top-left
    _local[6] = x2, _local[7] = y2; // top-right
    // Corners can change while the transform does not, as with a flip, so draw has to be told.
    _quadDirty = true;
}

// Needs no dirty flag: draw passes these vertices on as they are, and only positions depend on the
// transform.
void Sprite::updateColor()
{
    const Color3B& c = _displayedColor;
    for (Vertex2D& v : _quad) {
        v.r = c.r;
        v.g = c.g;
        v.b = c.b;
        v.a = _displayedOpacity;
    }
}

// The base class goes first so that the vertices pick up the new displayed value.
void Sprite::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void Sprite::draw(Renderer* renderer, const AffineTransform& t, uint32_t flags)
{
    if (_rect.size.width <= 0.f || _rect.size.height <= 0.f || !renderer) return;
    // Without the dirty flag the transform is still compared: the same sprite may be drawn under
    // another transform (into a render target) without anything having moved.
    if ((flags & VISIT_TRANSFORM_DIRTY) || _quadDirty || !(t == _quadTransform)) {
        // Applies the affine transform to each corner: with scale 2 and translation (100, 50),
        // corner (25, 10) lands at (150, 70).
        for (int i = 0; i < 4; ++i) {
            const float x = _local[i * 2], y = _local[i * 2 + 1];
            _quad[i].x = t.a * x + t.c * y + t.tx;
            _quad[i].y = t.b * x + t.d * y + t.ty;
        }
        _quadTransform = t;
        _quadDirty = false;
    }
    // Tested after the positions are refreshed, so getQuad stays current even when nothing is
    // queued. Zero opacity alone is not enough to skip, since a blend such as ONE, ZERO still
    // overwrites pixels.
    if (_displayedOpacity == 0 && ClippingNode::mayLeaveOutTransparentDraw(_blendFunc)) return;
    renderer->addQuad(_texture, _programState, _blendFunc, _quad);
}

} // namespace engine
