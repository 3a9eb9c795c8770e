#pragma once

#include <string>

#include "base/Rect.h"
#include "base/Ref.h"

namespace engine {

class Texture2D;

// A picture inside a texture, as a sheet packer stores it: `rect` is the trimmed picture in texture
// pixels (top-left origin) with its own width and height; when `rotated`, it is stored turned 90°
// clockwise, so it covers rect.size.height × rect.size.width pixels of the texture. `offset` is how far
// the centre of the trimmed picture lies from the centre of the original (y up), and `originalSize`
// the untrimmed size, which is what a sprite of the frame measures.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);

    ~SpriteFrame() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

private:
    SpriteFrame() = default;

    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

} // namespace engine
