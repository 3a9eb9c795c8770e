#pragma once

#include <string>

#include "render/BlendFunc.h"
#include "render/Renderer.h"
#include "scene/Node.h"

namespace engine {

class ProgramState;
class SpriteFrame;
class Texture2D;

// A textured quad: a texture or a part of one (a sprite frame, possibly trimmed and stored rotated).
// Its content size is the frame's original (untrimmed) size; the trimmed part is placed inside it by
// the frame's offset. Colour and opacity are the displayed (cascaded) values, in straight alpha;
// the default blend function is SRC_ALPHA / ONE_MINUS_SRC_ALPHA. A picture that cannot be found shows
// the texture cache's fallback checker instead (with an error in the log), so a missing asset is visible
// on screen and nothing crashes. A sprite without a texture draws its rectangle in solid colour.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // The whole texture becomes the picture (keeps the rectangle if the sizes match).
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture; }

    // Part of the texture in pixels (top-left origin); the content size follows the untrimmed size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Where the trimmed picture's bottom-left corner sits inside the content box.
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    void setSpriteFrame(SpriteFrame* frame);
    // Logs an error and keeps the current picture when there is no such frame.
    void setSpriteFrame(const std::string& name);
    // A frame describing what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // Mirrors the picture inside the content box (the trimmed offset mirrors too).
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // Null means the shared default state of the built-in sprite program.
    void setProgramState(ProgramState* state);
    ProgramState* getProgramState() const { return _programState; }

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

    // The four vertices (bottom-left, bottom-right, top-left, top-right) as last drawn, in world space.
    const Vertex2D* getQuad() const { return _quad; }

protected:
    Sprite();
    ~Sprite() override;

    void useFallbackPicture();
    // The picture in `filename`; null (logged) once the fallback picture has been put in its place.
    Texture2D* loadPicture(const std::string& filename);
    void updateTexCoords();
    void updateLocalCorners();
    void updateColor();

    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffset; // from the frame: centre of trimmed picture minus centre of the original
    Vec2 _offsetPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    ProgramState* _programState = nullptr;

    // Corners in node space (x, y of BL, BR, TL, TR), and the vertices in world space.
    float _local[8] = {};
    Vertex2D _quad[4] = {};
    AffineTransform _quadTransform;
    bool _quadDirty = true;
};

} // namespace engine
