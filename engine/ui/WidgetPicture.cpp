/*
 * Turns a picture name into something a widget can draw, taken from the sprite frame cache or
 * loaded as a file through the texture cache, as the source value says. One path builds a sprite
 * that is then centred and scaled inside a widget's box; the other hands back the bare texture
 * with a pixel rectangle. A failed lookup is logged and reported as null or false, while an empty
 * name fails without a log line.
 */
#include "ui/WidgetPicture.h"

#include "base/Log.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"

namespace engine {

Node* WidgetPicture::create(const std::string& name, Widget::TextureSource source)
{
    if (name.empty()) return nullptr;
    Sprite* sprite = nullptr;
    if (source == Widget::TextureSource::FRAME) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) {
            Log::write(LogLevel::Error, "UI: no sprite frame '%s'", name.c_str());
            return nullptr;
        }
        sprite = Sprite::createWithSpriteFrame(frame);
    } else {
        Texture2D* texture = TextureCache::getInstance()->addImage(name);
        if (!texture) {
            Log::write(LogLevel::Error, "UI: no picture file '%s'", name.c_str());
            return nullptr;
        }
        sprite = Sprite::createWithTexture(texture);
    }
    if (sprite) sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    return sprite;
}

bool WidgetPicture::textureOf(const std::string& name, Widget::TextureSource source, Texture2D*& texture,
                              Rect& rect)
{
    // Cleared first, so a false return does not leave an old pointer with the caller; rect is
    // written only on success.
    texture = nullptr;
    if (name.empty()) return false;
    if (source == Widget::TextureSource::FRAME) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame || !frame->getTexture()) {
            Log::write(LogLevel::Error, "UI: no sprite frame '%s'", name.c_str());
            return false;
        }
        // Cutting cells out of a frame stored turned in its sheet would cut the wrong pixels.
        if (frame->isRotated()) {
            Log::write(LogLevel::Error,
                       "UI: sprite frame '%s' is stored rotated and cannot be cut into cells", name.c_str());
            return false;
        }
        texture = frame->getTexture();
        rect = frame->getRect();
        return true;
    }
    texture = TextureCache::getInstance()->addImage(name);
    if (!texture) {
        Log::write(LogLevel::Error, "UI: no picture file '%s'", name.c_str());
        return false;
    }
    rect = Rect(0.f, 0.f, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    return true;
}

void WidgetPicture::fit(Node* picture, const Size& size, bool stretch)
{
    if (!picture) return;
    // The box's middle is the right position because create anchors the sprite at its centre.
    picture->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    const Size& natural = picture->getContentSize();
    // Each axis scales on its own, so proportions may change: a 50 x 20 picture in a 100 x 100 box
    // gets 2 and 5. The size checks prevent a division by zero.
    if (stretch && natural.width > 0.f && natural.height > 0.f)
        picture->setScale(size.width / natural.width, size.height / natural.height);
    else
        picture->setScale(1.f);
}

const char* WidgetPicture::sourceName(Widget::TextureSource source)
{
    return source == Widget::TextureSource::FRAME ? "frame" : "file";
}

} // namespace engine
