#pragma once

#include <array>
#include <deque>

#include "base/Color.h"
#include "base/Rect.h"
#include "base/Vec2.h"
#include "scene/Node.h"

class BoardLayers;

namespace engine {
class ProgramState;
class RenderTexture;
class Sprite;
} // namespace engine

// How the board's program composes the shown picture with the drawing layer.
enum class EGraphicsBoardMode : int {
    Color = 0,
    ColorWithPalette = 1,
    Stencil = 2,
};

// A painting surface: a picture (the native sprite) shown through a program that composes it with an
// off-screen drawing layer, into which strokes, erasures and picture stamps are rendered.
//
// Points are board space (from the native picture's bottom-left corner) unless said otherwise;
// "parent space" is the space the board itself is positioned in. The layer stores board point
// (x, y) at (x, H - y): it is sampled with the picture's texture coordinates, whose rows run top
// down.
class GraphicsBoard : public engine::Node {
public:
    // A board on a blank picture the size of `rect` (its origin is not used), colour mode.
    static GraphicsBoard* Create(const engine::Rect& rect, const char* brushFrame,
                                 const engine::Color4B& color);
    // The same, on layers made ahead when `ahead` holds a set of that size (the board then owns them
    // and the set is empty); otherwise the board makes its own.
    static GraphicsBoard* Create(const engine::Rect& rect, const char* brushFrame,
                                 const engine::Color4B& color, BoardLayers* ahead);
    static GraphicsBoard* Create(const char* pictureFrame, const char* brushFrame,
                                 const EGraphicsBoardMode& mode, const engine::Color4B& color);

    // Draws a small board of that mode once, unseen, on the next frame (Director::queueWarmUp). The
    // driver builds the board program's drawing code on its first draw (several milliseconds, more
    // with a cold shader cache): this lets it happen on a frame chosen ahead rather than on the
    // drawing screen's first one.
    static void warmUp(const EGraphicsBoardMode& mode);

    bool InitWithFile(const engine::Rect& rect, const char* brushFrame, const engine::Color4B& color);
    bool InitWithFile(const engine::Rect& rect, const char* brushFrame, const engine::Color4B& color,
                      BoardLayers* ahead);
    bool InitWithFile(const char* pictureFrame, const char* brushFrame, const EGraphicsBoardMode& mode,
                      const engine::Color4B& color);
    bool InitWithFile(engine::Sprite* native, engine::Sprite* brush, const EGraphicsBoardMode& mode,
                      const engine::Color4B& color);

    // A program that cannot be read or built is logged, and the layer is then shown as it is.
    void SetShader(const EGraphicsBoardMode& mode);

    // Brush mode. A null brush keeps the current stamp and only recolours it.
    void SetBrush(engine::Sprite* brush, const engine::Color4B& color);
    void SetBrush(engine::Sprite* brush, engine::Sprite* second);
    // Eraser mode: every stamp takes its alpha out of the layer. `clear` first covers the whole
    // layer in opaque black.
    void SetEraser(engine::Sprite* eraser, bool clear);

    // One plain stamp; parent space.
    void BrushClick(const engine::Vec2& p);
    // Stamps along the line every 0.3 brush heights, the end point left for the next segment;
    // parent space.
    void BrushMove(const engine::Vec2& from, const engine::Vec2& to);
    // A solid line 0.6 brush widths thick; board space.
    void BrushMoveByDrawnode(const engine::Vec2& from, const engine::Vec2& to);
    // One upright picture stamp; board space.
    void BrushPicture(const engine::Vec2& p);
    // BrushMove cut into pieces of 100 drawn one a frame; parent space.
    void BrushMoveIntelligent(const engine::Vec2& from, const engine::Vec2& to);
    void BrushMoveIntelligentUpdate(float dt);
    bool IsBrushIntelligentDone() const { return segments_.empty(); }

    // Places `s` at board point `p` and draws it into the target currently begun.
    void renderBrush(engine::Sprite* s, const engine::Vec2& p);
    virtual void renderBrushBefore() {}
    virtual void renderBrushAfter() {}

    void ClearRenderTexture();
    // Fades the layer out over two seconds of frames.
    void ClearRenderTextureSlowly();
    void ClearRenderScheduleCallback(float dt);
    // The layer's content becomes `s`.
    void ReplaceDisplay(engine::Sprite* s);
    // Writes the layer as "/cc.png" under the writable path.
    void SaveBlendTex();

    engine::RenderTexture* render_texture() const { return render_texture_; }
    engine::Sprite* native_sprite() const { return native_sprite_; }
    engine::Sprite* graphics_sprite() const { return graphics_sprite_; }

    void setPosition(const engine::Vec2& position) override;
    void setAnchorPoint(const engine::Vec2& anchor) override;

    // For inspection: the slow clear's factor and the intelligent brush's pending segments
    // (from x, from y, to x, to y).
    float clearFadeFactor() const { return fade_; }
    const std::deque<std::array<float, 4>>& pendingSegments() const { return segments_; }
    // False when the composing program could not be used and the layer is shown as it is.
    bool isComposing() const { return composing_; }

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
               uint32_t parentFlags) override;

protected:
    GraphicsBoard();
    ~GraphicsBoard() override;

private:
    // A new board through one of the initialisers: autoreleased, or null (and freed) on failure.
    template <class Initialiser> static GraphicsBoard* made(Initialiser initialise);
    // The sprite initialiser's work; `layer` is a drawing layer made and cleared ahead (the board takes
    // over its reference), or null for a new one.
    bool initWithSprites(engine::Sprite* native, engine::Sprite* brush, const EGraphicsBoardMode& mode,
                         const engine::Color4B& color, engine::RenderTexture* layer);
    // True when the layer and the stamp exist; otherwise the failed precondition of `operation` is
    // logged.
    bool canDraw(const char* operation, int line) const;
    float layerHeight() const;
    // A new sprite showing what the stamp sprite shows.
    engine::Sprite* newStamp() const;
    // Shows the layer itself instead of the composed picture.
    void showLayerPlainly(const char* why);
    void updateLayerPlacement();

    engine::Sprite* native_sprite_ = nullptr;
    engine::Sprite* graphics_sprite_ = nullptr;
    engine::RenderTexture* render_texture_ = nullptr;
    engine::ProgramState* state_ = nullptr;
    float fade_ = 1.f;
    std::deque<std::array<float, 4>> segments_;
    bool composing_ = false;
};

// A stack of snapshots of a board's drawing layer, to go back to earlier states.
class GraphicsBoardTool : public engine::Ref {
public:
    static GraphicsBoardTool* Create(GraphicsBoard* board);
    bool Init(GraphicsBoard* board);

    // Copies the layer onto the top of the stack.
    void PushRender();
    // The layer returns to the top snapshot, which leaves the stack; nothing on an empty stack.
    void PopRender();
    // Forgets every snapshot; `clearBoard` also clears the layer.
    void ClearRenders(bool clearBoard);
    const std::deque<engine::Sprite*>& render_sprites() const { return sprites_; }

    ~GraphicsBoardTool() override;

protected:
    GraphicsBoardTool() = default;

private:
    void releaseAll();

    GraphicsBoard* board_ = nullptr;
    std::deque<engine::Sprite*> sprites_;
};
