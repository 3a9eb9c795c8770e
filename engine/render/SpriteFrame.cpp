/*
 * Builds autoreleased sprite frames that pair a texture with the placement of one picture in it.
 * The shorter create functions end in the full one, which returns null when initWithTexture
 * refuses a null texture.
 */
#include "render/SpriteFrame.h"

#include "base/Log.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

// Treats the picture as untrimmed: no rotation, no offset, and an original size equal to the
// rectangle's.
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize)
{
    auto* frame = new (std::nothrow) SpriteFrame();
    if (frame && frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        frame->autorelease();
        return frame;
    }
    // The frame was not autoreleased yet, so it is deleted directly; deleting null does nothing.
    delete frame;
    return nullptr;
}

SpriteFrame::~SpriteFrame()
{
    safeRelease(_texture);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize)
{
    if (!texture) {
        ENGINE_LOG_ERROR("SpriteFrame: no texture");
        return false;
    }
    safeAssign(_texture, texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

void SpriteFrame::setTexture(Texture2D* texture)
{
    // Null is ignored so that an initialised frame keeps a texture: SpriteFrameCache calls
    // getTexture()->getPath() without a check.
    if (texture) safeAssign(_texture, texture);
}

} // namespace engine
