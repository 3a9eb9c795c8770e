#include "ui/WidgetPicture.h"

#include "base/Log.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {

Node* WidgetPicture::create(const std::string& name, Widget::TextureSource source)
{
    if (name.empty()) return nullptr;
    if (source == Widget::TextureSource::FRAME) {
        Log::write(LogLevel::Error, "UI: no sprite frame '%s'", name.c_str());
        return nullptr;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) {
        Log::write(LogLevel::Error, "UI: no picture file '%s'", name.c_str());
        return nullptr;
    }
    Node* node = Node::create();
    if (!node) return nullptr;
    node->setContentSize(texture->getContentSize());
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    return node;
}

bool WidgetPicture::textureOf(const std::string& name, Widget::TextureSource source, Texture2D*& texture,
                              Rect& rect)
{
    texture = nullptr;
    if (name.empty()) return false;
    if (source == Widget::TextureSource::FRAME) {
        Log::write(LogLevel::Error, "UI: no sprite frame '%s'", name.c_str());
        return false;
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
    picture->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    const Size& natural = picture->getContentSize();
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
