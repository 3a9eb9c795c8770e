#pragma once

#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Rect.h"
#include "render/BlendFunc.h"
#include "render/Renderer.h"
#include "scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// A picture cut into a 3 x 3 grid by its cap insets: when the node is resized the corners keep
// their size, the edges stretch along one axis and the centre along both. The insets are the centre
// rectangle in the picture's pixels, measured from its top-left corner; an empty rectangle means the
// middle third of each side. A trimmed sheet frame is cut as its trimmed picture.
class NineSliceSprite : public Node {
public:
    // One of the nine pieces: where it goes in the node (bottom-left origin) and which part of the
    // picture it shows (picture pixels, top-left origin).
    struct Patch {
        Rect destination;
        Rect source;
    };
    // The pieces for a picture of `pictureSize` cut by `capInsets` (already valid) and shown at
    // `contentSize`. When the content is smaller than the two caps of an axis, the caps shrink in
    // proportion and the middle disappears. Empty pieces are left out.
    static std::vector<Patch> computePatches(const Size& pictureSize, const Rect& capInsets,
                                             const Size& contentSize);
    // Insets made valid for `pictureSize`: an empty rectangle becomes the middle third, one reaching
    // outside the picture is clipped to it (and logged).
    static Rect sanitizeCapInsets(const Size& pictureSize, const Rect& capInsets);

    // From a loose picture file (the whole picture, or `rect` of it) or a sprite frame of the cache.
    static NineSliceSprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static NineSliceSprite* create(const std::string& file, const Rect& capInsets = Rect());
    static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName,
                                                      const Rect& capInsets = Rect());
    static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    // `rect`: the picture inside the texture (texture pixels, top-left origin), stored turned a
    // quarter clockwise when `rotated`.
    static NineSliceSprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                              const Rect& capInsets);

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setContentSize(const Size& size) override;
    // The picture's own size (the frame's original size).
    const Size& getOriginalSize() const { return _pictureSize; }
    // Nearest-neighbour sampling instead of linear: crisp pixels when stretched.
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    Texture2D* getTexture() const { return _texture; }
    const std::vector<Patch>& getPatches() const { return _patches; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    NineSliceSprite() = default;
    ~NineSliceSprite() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Rect& capInsets);
    void updatePatches();

    Texture2D* _texture = nullptr;
    // The picture inside the texture (texture pixels) and whether it is stored rotated.
    Rect _textureRect;
    bool _rotated = false;
    Size _pictureSize;
    Rect _capInsets;
    std::vector<Patch> _patches;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

} // namespace engine
