/*
 * Draws a picture as up to nine quads so that it can grow without stretching its corners. The
 * factories end in createWithTexture, and those that cannot find their picture pass on the cache's
 * fallback texture instead. Cap insets are fitted to the picture before they are stored, because
 * computePatches relies on that. The patches are cached: a change of insets or content size must
 * be followed by updatePatches, and draw merely turns the stored patches into vertices.
 */
#include "scene/NineSliceSprite.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Log.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {

// Returns insets whose origin lies within the picture and whose size fits in what remains right of
// and below it, which keeps all four caps at zero or more. For a 30 x 30 picture, (20, 5, 20, 10)
// becomes (20, 5, 10, 10).
Rect NineSliceSprite::sanitizeCapInsets(const Size& pictureSize, const Rect& capInsets)
{
    const float w = pictureSize.width, h = pictureSize.height;
    // Just the all-zero rectangle stands for the middle third. A zero size with another origin is
    // kept, and gives a cut with no middle piece.
    if (capInsets.size.width == 0.f && capInsets.size.height == 0.f && capInsets.origin == Vec2()) {
        return Rect(w / 3.f, h / 3.f, w / 3.f, h / 3.f);
    }
    // std::clamp lets NaN through, so values that are not finite are caught here and the whole
    // rectangle is replaced by the middle third.
    const bool finite = std::isfinite(capInsets.origin.x) && std::isfinite(capInsets.origin.y) &&
                        std::isfinite(capInsets.size.width) && std::isfinite(capInsets.size.height);
    Rect clipped = finite ? capInsets : Rect(w / 3.f, h / 3.f, w / 3.f, h / 3.f);
    // The origin is clamped first because the limits for the size are derived from it; an origin
    // beyond the edge would make those limits negative, which std::clamp does not allow.
    clipped.origin.x = std::clamp(clipped.origin.x, 0.f, w);
    clipped.origin.y = std::clamp(clipped.origin.y, 0.f, h);
    clipped.size.width = std::clamp(clipped.size.width, 0.f, w - clipped.origin.x);
    clipped.size.height = std::clamp(clipped.size.height, 0.f, h - clipped.origin.y);
    // Also true after the replacement of non-finite insets, so that case is logged too; the
    // all-zero default has returned earlier without a message.
    if (clipped != capInsets) {
        ENGINE_LOG_ERROR("NineSliceSprite: cap insets (%g, %g, %g, %g) do not fit a %g x %g picture, using "
                         "(%g, %g, %g, %g)",
                         static_cast<double>(capInsets.origin.x), static_cast<double>(capInsets.origin.y),
                         static_cast<double>(capInsets.size.width),
                         static_cast<double>(capInsets.size.height), static_cast<double>(w),
                         static_cast<double>(h), static_cast<double>(clipped.origin.x),
                         static_cast<double>(clipped.origin.y), static_cast<double>(clipped.size.width),
                         static_cast<double>(clipped.size.height));
    }
    return clipped;
}

// Cuts each axis on its own into three spans and combines them into rows and columns. An empty
// picture or content gives no patches, which makes draw do nothing.
std::vector<NineSliceSprite::Patch>
NineSliceSprite::computePatches(const Size& pictureSize, const Rect& capInsets, const Size& contentSize)
{
    std::vector<Patch> patches;
    if (pictureSize.width <= 0.f || pictureSize.height <= 0.f || contentSize.width <= 0.f ||
        contentSize.height <= 0.f)
        return patches;

    // Source spans along one axis (picture pixels) and the matching destination spans.
    struct Axis {
        float source[4];
        float destination[4];
    };
    // Gives the four cut positions of one axis in the picture and in the node. A 30 pixel side
    // with a cap start of 10 and a middle of 10, shown at 100, has source cuts 0, 10, 20, 30 and
    // destination cuts 0, 10, 90, 100, so the middle takes all the growth.
    auto makeAxis = [](float picture, float capStart, float middle, float content) {
        const float capEnd = picture - capStart - middle;
        Axis axis{{0.f, capStart, capStart + middle, picture}, {}};
        const float caps = capStart + capEnd;
        float start = capStart, end = capEnd;
        // Both caps are scaled by the same factor until together they fill the content. In the
        // example above, content of 10 against caps of 20 gives a factor of 0.5 and cuts 0, 5, 5,
        // 10, so the middle span is empty.
        if (caps > content) {
            const float shrink = caps > 0.f ? content / caps : 0.f;
            start *= shrink;
            end *= shrink;
        }
        axis.destination[0] = 0.f;
        axis.destination[1] = start;
        axis.destination[2] = content - end;
        axis.destination[3] = content;
        return axis;
    };
    const Axis x = makeAxis(pictureSize.width, capInsets.origin.x, capInsets.size.width, contentSize.width);
    const Axis y =
        makeAxis(pictureSize.height, capInsets.origin.y, capInsets.size.height, contentSize.height);

    // Rows of the picture run top to bottom, rows of the node bottom to top.
    for (int row = 0; row < 3; ++row) {
        // The destination is flipped by subtracting from the height: with cuts 0, 10, 90, 100, row
        // 0 is the top of the picture and lands at 90 to 100 in the node.
        const float srcTop = y.source[row], srcBottom = y.source[row + 1];
        const float dstTop = contentSize.height - y.destination[row];
        const float dstBottom = contentSize.height - y.destination[row + 1];
        // Skips spans that are empty on either side, such as a cap of zero width or a middle
        // squeezed out by the caps. The column loop does the same, so the number of patches
        // varies.
        if (srcBottom <= srcTop || dstTop <= dstBottom) continue;
        for (int col = 0; col < 3; ++col) {
            const float srcLeft = x.source[col], srcRight = x.source[col + 1];
            const float dstLeft = x.destination[col], dstRight = x.destination[col + 1];
            if (srcRight <= srcLeft || dstRight <= dstLeft) continue;
            patches.push_back({Rect(dstLeft, dstBottom, dstRight - dstLeft, dstTop - dstBottom),
                               Rect(srcLeft, srcTop, srcRight - srcLeft, srcBottom - srcTop)});
        }
    }
    return patches;
}

NineSliceSprite* NineSliceSprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                                    const Rect& capInsets)
{
    auto* sprite = new (std::nothrow) NineSliceSprite();
    if (sprite && sprite->initWithTexture(texture, rect, rotated, capInsets)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& rect, const Rect& capInsets)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // A copy, because the requested area belongs to the missing picture and must be dropped when
    // the fallback is shown.
    Rect pictureRect = rect;
    if (!texture) {
        ENGINE_LOG_ERROR("NineSliceSprite: picture \"%s\" is missing, showing the fallback", file.c_str());
        texture = TextureCache::getInstance()->getFallbackTexture();
        pictureRect = Rect();
    }
    // An area without width or height selects the whole texture; this is how the overload without
    // a rectangle and the fallback case work.
    if (pictureRect.size.width <= 0.f || pictureRect.size.height <= 0.f)
        pictureRect = Rect(Vec2(), texture ? texture->getContentSize() : Size());
    return createWithTexture(texture, pictureRect, false, capInsets);
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& capInsets)
{
    return create(file, Rect(), capInsets);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName,
                                                            const Rect& capInsets)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame)
        ENGINE_LOG_ERROR("NineSliceSprite: no sprite frame \"%s\", showing the fallback", frameName.c_str());
    // A null frame is passed on deliberately: createWithSpriteFrame replaces it with the whole
    // fallback texture.
    return createWithSpriteFrame(frame, capInsets);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame || !frame->getTexture()) {
        Texture2D* fallback = TextureCache::getInstance()->getFallbackTexture();
        const Rect whole(Vec2(), fallback ? fallback->getContentSize() : Size());
        // The caller's insets are kept and fitted to the fallback's size during init, so they may
        // be clipped there.
        return createWithTexture(fallback, whole, false, capInsets);
    }
    return createWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated(), capInsets);
}

NineSliceSprite::~NineSliceSprite()
{
    safeRelease(_texture);
}

// Succeeds even with a null texture; draw then returns early. The picture size must be set before
// the insets are fitted to it, and both before the patches are computed.
bool NineSliceSprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                      const Rect& capInsets)
{
    if (!Node::init()) return false;
    safeAssign(_texture, texture);
    _textureRect = rect;
    _rotated = rotated;
    _pictureSize = rect.size;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _capInsets = sanitizeCapInsets(_pictureSize, capInsets);
    // Calls the base version, since the override would compute patches itself and updatePatches
    // follows anyway.
    Node::setContentSize(_pictureSize);
    updatePatches();
    return true;
}

void NineSliceSprite::setCapInsets(const Rect& capInsets)
{
    // Fits the new insets to the picture and not to the content size, so they stay valid however
    // the node is resized later.
    _capInsets = sanitizeCapInsets(_pictureSize, capInsets);
    updatePatches();
}

void NineSliceSprite::setContentSize(const Size& size)
{
    Size checked = size;
    // The negated comparisons are also true for NaN, and the finite checks catch infinity. One bad
    // value resets both sides to zero, which leaves no patches to draw.
    if (!(checked.width >= 0.f) || !(checked.height >= 0.f) || !std::isfinite(checked.width) ||
        !std::isfinite(checked.height)) {
        ENGINE_LOG_ERROR("NineSliceSprite: content size (%g, %g) is not valid, using (0, 0)",
                         static_cast<double>(size.width), static_cast<double>(size.height));
        checked = Size();
    }
    Node::setContentSize(checked);
    updatePatches();
}

void NineSliceSprite::setAliasTexParameters()
{
    // The sampling mode is set on the texture object, so it also applies to other nodes that draw
    // with the same texture.
    if (_texture) _texture->setAliasTexParameters();
}

void NineSliceSprite::setAntiAliasTexParameters()
{
    if (_texture) _texture->setAntiAliasTexParameters();
}

void NineSliceSprite::updatePatches()
{
    // Needs _pictureSize, _capInsets and _contentSize to be up to date, so it comes last in each
    // method that changes one of them.
    _patches = computePatches(_pictureSize, _capInsets, _contentSize);
}

void NineSliceSprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t)
{
    if (!renderer || !_texture || _patches.empty()) return;
    const float texW = static_cast<float>(_texture->getPixelsWide());
    const float texH = static_cast<float>(_texture->getPixelsHigh());
    // The texture coordinates below are divided by these sizes.
    if (texW <= 0.f || texH <= 0.f) return;

    // A picture point (top-left origin) to texture coordinates; rotated frames are stored turned
    // a quarter clockwise.
    auto texCoord = [&](float px, float py, uint16_t& u, uint16_t& v) {
        float tx, ty;
        if (_rotated) {
            // In a rotated frame the picture's height runs along the texture's x axis. For a 40 x
            // 20 picture, its top-left corner (0, 0) lies 20 to the right of the area's origin,
            // and its bottom-left corner (0, 20) lies at the origin itself.
            tx = _textureRect.origin.x + (_pictureSize.height - py);
            ty = _textureRect.origin.y + px;
        } else {
            tx = _textureRect.origin.x + px;
            ty = _textureRect.origin.y + py;
        }
        u = Vertex2D::texCoord(tx / texW);
        v = Vertex2D::texCoord(ty / texH);
    };
    const uint8_t r = _displayedColor.r, g = _displayedColor.g, b = _displayedColor.b, a = _displayedOpacity;
    auto vertex = [&](const Vec2& local, float px, float py) {
        Vertex2D out;
        const Vec2 world = transform.apply(local);
        out.x = world.x;
        out.y = world.y;
        texCoord(px, py, out.u, out.v);
        out.r = r;
        out.g = g;
        out.b = b;
        out.a = a;
        return out;
    };

    // Reserves room for one quad per patch, to be filled in place. The count must match the loop
    // below, which writes four vertices for each patch.
    Vertex2D* quads =
        renderer->addQuads(_texture, nullptr, _blendFunc, static_cast<uint32_t>(_patches.size()));
    // Vertices go bottom-left, bottom-right, top-left, top-right. The lower edge of the
    // destination takes the source's largest y, because picture rows count downwards while the
    // node's y grows upwards.
    for (const Patch& patch : _patches) {
        const Rect& d = patch.destination;
        const Rect& s = patch.source;
        *quads++ = vertex(Vec2(d.getMinX(), d.getMinY()), s.getMinX(), s.getMaxY());
        *quads++ = vertex(Vec2(d.getMaxX(), d.getMinY()), s.getMaxX(), s.getMaxY());
        *quads++ = vertex(Vec2(d.getMinX(), d.getMaxY()), s.getMinX(), s.getMinY());
        *quads++ = vertex(Vec2(d.getMaxX(), d.getMaxY()), s.getMaxX(), s.getMinY());
    }
}

} // namespace engine
