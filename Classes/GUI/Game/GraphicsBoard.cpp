/*
 * Keeps a drawing layer, a render texture as large as the picture, and shows it together with the
 * picture through a shader program. Stroke points have their y flipped and are drawn as stamps or
 * line segments between the layer's begin and end; the picture sprite's program then reads the
 * layer as a second texture. Drawing needs both a layer and a stamp sprite, so initialisation and
 * a brush come first. When the program cannot be used, the picture sprite shows the bare layer.
 * The snapshot stack copies the layer into sprites and puts them back through ReplaceDisplay.
 */
#include "GUI/Game/GraphicsBoard.h"

#include "GUI/Game/BoardLayers.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Util/KeshAssert.h"
#include "Util/Utils.h"
#include "base/Log.h"
#include "core/Director.h"
#include "render/GLContextState.h"
#include "render/Image.h"
#include "render/ProgramState.h"
#include "render/ShaderProgram.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/DrawNode.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

namespace {

using engine::BlendFunc;
using engine::Vec2;

constexpr uint32_t kZero = 0;
constexpr uint32_t kOne = 1;
constexpr uint32_t kSrcAlpha = 0x0302;
constexpr uint32_t kOneMinusSrcAlpha = 0x0303;

// The layer keeps (1 - stamp alpha) of itself and gains no colour: alpha 1 empties a pixel, alpha
// 0.25 leaves three quarters.
constexpr BlendFunc kEraseBlend = {kZero, kOneMinusSrcAlpha};
// The layer is multiplied by the source alpha, so alpha 0.5 halves both its colour and its alpha.
constexpr BlendFunc kFadeBlend = {kZero, kSrcAlpha};
// The source is added whole to the layer times source alpha. On a layer just cleared to zero the
// second part vanishes and the source arrives unchanged, so ReplaceDisplay clears first.
constexpr BlendFunc kReplaceBlend = {kOne, kSrcAlpha};

// Moves shorter than this draw nothing, in the units of the points passed in.
constexpr float kMinMove = 1.f;
// Distance between stamps as a share of the scaled brush height: a brush 40 high at scale 1 is
// stamped about every 12 units.
constexpr float kSpacingOfHeight = 0.3f;
constexpr float kLineRadiusOfWidth = 0.3f;
constexpr float kIntelligentPiece = 100.f;
// ClearRenderTextureSlowly lowers its factor from 1 to 0 at this rate, which takes two seconds.
constexpr float kFadePerSecond = 0.5f;

const char* const kIntelligentKey = "BrushMoveIntelligentUpdate";
const char* const kClearKey = "ClearRenderScheduleCallback";
// Both uniform names must match the ones declared in the shader files below.
const char* const kLayerUniform = "u_texture1";
const char* const kLayerMapUniform = "u_layerMap";

struct ShaderFiles {
    const char* vertex;
    const char* fragment;
};
// SetShader indexes this table with the mode's integer value, so the order must follow
// EGraphicsBoardMode, and its check for 0 to 2 must change with the number of rows.
constexpr ShaderFiles kShaderFiles[] = {
    {"Shaders/GraphicsBoard_Color.vsh", "Shaders/GraphicsBoard_Color.fsh"},
    {"Shaders/GraphicsBoard_ColorWithPalette.vsh", "Shaders/GraphicsBoard_ColorWithPalette.fsh"},
    {"Shaders/GraphicsBoard_Stencil.vsh", "Shaders/GraphicsBoard_Stencil.fsh"},
};

// Our pictures decode with straight alpha: the premultiplied pair the brush is given draws them as the
// default pair does, which leaves premultiplied colour in the layer. Other pairs act as they are.
BlendFunc drawnBlend(const BlendFunc& blend)
{
    return blend == BlendFunc::ALPHA_PREMULTIPLIED ? BlendFunc::ALPHA_NON_PREMULTIPLIED : blend;
}

// A null name is looked up as an empty one. Null comes back only when Utils yields no frame at
// all; as a picture that fails the board's initialisation, as a brush it does not.
engine::Sprite* spriteOfFrame(const char* name)
{
    engine::SpriteFrame* frame = Utils::getSpriteFrame(name ? name : "");
    if (!frame) {
        engine::Log::write(engine::LogLevel::Error, "GraphicsBoard: no frame \"%s\" and no fallback frame",
                           name ? name : "");
        return nullptr;
    }
    return engine::Sprite::createWithSpriteFrame(frame);
}

} // namespace

GraphicsBoard::GraphicsBoard()
{
    overridesSetPosition();
}

// Gives back the references held on the stamp, the layer and the program state. It also runs for a
// board whose initialisation failed half way, so any of them may still be null.
GraphicsBoard::~GraphicsBoard()
{
    if (isScheduled(kIntelligentKey)) unschedule(kIntelligentKey);
    if (native_sprite_) native_sprite_->removeFromParent();
    engine::safeRelease(graphics_sprite_);
    engine::safeRelease(render_texture_);
    engine::safeRelease(state_);
}

// Shared path of the factories: the base init runs first, then the given initialiser. A failure in
// either deletes the board and returns null; a finished board is autoreleased, so the caller must
// retain it or add it to a parent.
template <class Initialiser> GraphicsBoard* GraphicsBoard::made(Initialiser initialise)
{
    auto* board = new (std::nothrow) GraphicsBoard();
    if (board && board->init() && initialise(board)) {
        board->autorelease();
        return board;
    }
    delete board;
    return nullptr;
}

GraphicsBoard* GraphicsBoard::Create(const engine::Rect& rect, const char* brushFrame,
                                     const engine::Color4B& color)
{
    return Create(rect, brushFrame, color, nullptr);
}

GraphicsBoard* GraphicsBoard::Create(const engine::Rect& rect, const char* brushFrame,
                                     const engine::Color4B& color, BoardLayers* ahead)
{
    return made([&](GraphicsBoard* b) { return b->InitWithFile(rect, brushFrame, color, ahead); });
}

GraphicsBoard* GraphicsBoard::Create(const char* pictureFrame, const char* brushFrame,
                                     const EGraphicsBoardMode& mode, const engine::Color4B& color)
{
    return made([&](GraphicsBoard* b) { return b->InitWithFile(pictureFrame, brushFrame, mode, color); });
}

// Builds a tiny board without a brush in the given mode and hands it to the Director's warm-up
// queue. Without a GL context nothing is made.
void GraphicsBoard::warmUp(const EGraphicsBoardMode& mode)
{
    if (!engine::GLContextState::isReady()) return;
    // Its picture and layer are textures of the kind a screen's board has (not a power of two).
    constexpr int kSide = 3;
    engine::RenderTexture* picture =
        engine::RenderTexture::create(kSide, kSide, engine::PixelFormat::RGBA8888);
    if (!picture) return;
    engine::Sprite* native = engine::Sprite::createWithTexture(picture->getTexture());
    GraphicsBoard* board = made([&](GraphicsBoard* b) {
        return b->InitWithFile(native, nullptr, mode, engine::Color4B(255, 255, 255, 255));
    });
    // A board that fell back to showing its bare layer no longer uses the program, so there is
    // nothing left to warm up.
    if (!board || !board->isComposing()) return;
    board->setAnchorPoint(Vec2(0.f, 0.f));
    engine::Director::getInstance()->queueWarmUp(board);
}

bool GraphicsBoard::InitWithFile(const engine::Rect& rect, const char* brushFrame,
                                 const engine::Color4B& color)
{
    return InitWithFile(rect, brushFrame, color, nullptr);
}

bool GraphicsBoard::InitWithFile(const engine::Rect& rect, const char* brushFrame,
                                 const engine::Color4B& color, BoardLayers* ahead)
{
    // Fractions are cut off: a rectangle 200.9 wide gives textures 200 wide, and that is also the
    // size asked of the prepared layers.
    const int width = static_cast<int>(rect.size.width);
    const int height = static_cast<int>(rect.size.height);
    engine::RenderTexture* blank = nullptr;
    engine::RenderTexture* layer = nullptr;
    // A successful take passes on one reference to each texture. The blank one's goes to the
    // autorelease pool; the layer's is kept as render_texture_ and given back in the destructor,
    // so it must not be retained again.
    if (ahead && ahead->take(width, height, &blank, &layer)) {
        // The blank render texture is only wanted for its picture, as a new one would be.
        blank->autorelease();
    } else {
        blank = engine::RenderTexture::create(width, height, engine::PixelFormat::RGBA8888);
        if (!blank) return false;
        blank->clear(0.f, 0.f, 0.f, 1.f);
    }
    engine::Sprite* native = engine::Sprite::createWithTexture(blank->getTexture());
    // A null layer tells initWithSprites to make its own.
    return initWithSprites(native, spriteOfFrame(brushFrame), EGraphicsBoardMode::Color, color, layer);
}

bool GraphicsBoard::InitWithFile(const char* pictureFrame, const char* brushFrame,
                                 const EGraphicsBoardMode& mode, const engine::Color4B& color)
{
    return InitWithFile(spriteOfFrame(pictureFrame), spriteOfFrame(brushFrame), mode, color);
}

bool GraphicsBoard::InitWithFile(engine::Sprite* native, engine::Sprite* brush,
                                 const EGraphicsBoardMode& mode, const engine::Color4B& color)
{
    return initWithSprites(native, brush, mode, color, nullptr);
}

bool GraphicsBoard::initWithSprites(engine::Sprite* native, engine::Sprite* brush,
                                    const EGraphicsBoardMode& mode, const engine::Color4B& color,
                                    engine::RenderTexture* layer)
{
    // Stored before the first return, so that the destructor releases a layer that was handed over
    // even when there is no picture.
    render_texture_ = layer;
    native_sprite_ = native;
    if (!native) return false;
    addChild(native);
    native->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);

    if (brush) {
        brush->setAnchorPoint(Vec2(0.5f, 0.5f));
        brush->setPosition(Vec2(0.f, 0.f));
    }
    // A null brush is allowed: the board still shows its picture, and canDraw refuses strokes
    // until SetBrush or SetEraser supplies a stamp.
    SetBrush(brush, color);

    if (!render_texture_) {
        // The content size is that of the untrimmed picture, so the layer also covers margins cut
        // off in the sheet. Only a layer made here is cleared; one handed over is used as it
        // comes.
        const engine::Size size = native->getContentSize();
        render_texture_ = engine::RenderTexture::create(
            static_cast<int>(size.width), static_cast<int>(size.height), engine::PixelFormat::RGBA8888);
        if (!render_texture_) return false;
        render_texture_->retain();
        render_texture_->clear(0.f, 0.f, 0.f, 0.f);
    }
    updateLayerPlacement();

    // Comes last because SetShader returns without doing anything unless both the picture and the
    // layer exist.
    SetShader(mode);
    return true;
}

// Binds the layer's texture and its coordinate map to a new program state and puts that on the
// picture sprite. It can be called again to change mode: the new state is retained before the old
// one is released.
void GraphicsBoard::SetShader(const EGraphicsBoardMode& mode)
{
    if (!native_sprite_ || !render_texture_) return;
    int index = static_cast<int>(mode);
    if (index < 0 || index > 2) {
        engine::Log::write(engine::LogLevel::Error,
                           "GraphicsBoard: mode %d is not a board mode; colour mode used", index);
        index = 0;
    }
    const ShaderFiles& files = kShaderFiles[index];
    engine::ShaderProgram* program = engine::ShaderProgram::createWithFilenames(files.vertex, files.fragment);
    if (!program) {
        showLayerPlainly("its program files cannot be read");
        return;
    }
    engine::ProgramState* state = engine::ProgramState::create(program);
    state->retain();
    engine::safeRelease(state_);
    state_ = state;
    state_->setUniformTexture(kLayerUniform, render_texture_->getTexture());

    // Where the picture's texture coordinates fall on the layer, which spans the untrimmed picture.
    float map[4] = {1.f, 1.f, 0.f, 0.f};
    engine::Texture2D* picture = native_sprite_->getTexture();
    const float layerW = static_cast<float>(render_texture_->getPixelsWide());
    const float layerH = static_cast<float>(render_texture_->getPixelsHigh());
    if (picture && native_sprite_->isTextureRectRotated()) {
        engine::Log::write(engine::LogLevel::Error,
                           "GraphicsBoard: the picture is a rotated frame; strokes may show out of place");
    } else if (picture) {
        const engine::Rect& rect = native_sprite_->getTextureRect();
        const Vec2& offset = native_sprite_->getOffsetPosition();
        // Scale and shift in x. With a sheet 1024 wide, a layer 256 wide, a frame starting at 512
        // and trimmed by 16 on the left, the scale is 4 and the shift (16 - 512) / 256 = -1.9375.
        // The frame's left edge, 0.5 in the sheet, lands on 0.5 * 4 - 1.9375 = 0.0625, which is 16
        // / 256.
        map[0] = static_cast<float>(picture->getPixelsWide()) / layerW;
        map[1] = static_cast<float>(picture->getPixelsHigh()) / layerH;
        map[2] = (offset.x - rect.origin.x) / layerW;
        // The offset counts from the bottom but texture rows from the top, so the top margin is
        // worked out first: a layer 256 high with a frame 200 high at offset 30 leaves 26 above
        // it.
        map[3] = (layerH - offset.y - rect.size.height - rect.origin.y) / layerH;
    }
    state_->setUniformVec4(kLayerMapUniform, map[0], map[1], map[2], map[3]);
    native_sprite_->setProgramState(state_);
    // Set before the link check, because showLayerPlainly turns it off again when the program does
    // not build.
    composing_ = true;
    // With a context at hand a broken program shows now rather than at the first frame.
    if (engine::GLContextState::isReady() && !program->ensureLinked())
        showLayerPlainly("its program does not build");
}

// Takes the program off the picture sprite and gives it the layer's texture instead, so strokes
// stay visible without the picture. Clearing composing_ also stops visit from checking the program
// again.
void GraphicsBoard::showLayerPlainly(const char* why)
{
    engine::Log::write(engine::LogLevel::Error,
                       "GraphicsBoard: the board cannot compose its picture (%s); the drawing is shown alone",
                       why);
    composing_ = false;
    if (!native_sprite_ || !render_texture_) return;
    native_sprite_->setProgramState(nullptr);
    // The picture's texture coordinates read the layer the right way up, as the program would.
    native_sprite_->setTexture(render_texture_->getTexture());
    native_sprite_->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
}

void GraphicsBoard::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
                          uint32_t parentFlags)
{
    // Catches a program that could not be checked in SetShader because no context existed yet. The
    // switch happens before the children are visited, so this same frame already draws the
    // fallback.
    if (composing_ && state_ && engine::GLContextState::isReady() && !state_->getProgram()->ensureLinked())
        showLayerPlainly("its program does not build");
    Node::visit(renderer, parentTransform, parentFlags);
}

// With a null brush the current stamp is kept and only recoloured. Setting the blend again also
// turns an eraser back into a brush.
void GraphicsBoard::SetBrush(engine::Sprite* brush, const engine::Color4B& color)
{
    // The sprite is held by reference and not added to the tree here; it serves as the pattern
    // from which strokes take frame, colour, opacity, blend and scale.
    if (brush) {
        engine::safeRelease(graphics_sprite_);
        graphics_sprite_ = brush;
        graphics_sprite_->setLocalZOrder(1);
        graphics_sprite_->retain();
    }
    if (!graphics_sprite_) return;
    graphics_sprite_->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    graphics_sprite_->setColor(engine::Color3B(color.r, color.g, color.b));
    graphics_sprite_->setOpacity(color.a);
}

void GraphicsBoard::SetBrush(engine::Sprite*, engine::Sprite*)
{
}

// With a null eraser the current stamp itself becomes the eraser. The optional clear fills the
// layer with opaque black, giving the eraser something to remove, whereas ClearRenderTexture
// leaves it transparent.
void GraphicsBoard::SetEraser(engine::Sprite* eraser, bool clear)
{
    if (eraser) {
        engine::safeRelease(graphics_sprite_);
        graphics_sprite_ = eraser;
        graphics_sprite_->retain();
    }
    if (graphics_sprite_) graphics_sprite_->setBlendFunc(kEraseBlend);
    if (clear && render_texture_) render_texture_->clear(0.f, 0.f, 0.f, 1.f);
}

// The drawing methods call this first and return when it fails. They pass their own name and line
// so that the log points at the caller.
bool GraphicsBoard::canDraw(const char* operation, int line) const
{
    if (render_texture_ && graphics_sprite_) return true;
    engine::Log::write(engine::LogLevel::Error, "Assert failed: %s", "the board has no layer or no stamp");
    engine::Log::write(engine::LogLevel::Error, "%s function:%s line:%d",
                       kesh::gameSourcePath(__FILE__).c_str(), operation, line);
    return false;
}

float GraphicsBoard::layerHeight() const
{
    return render_texture_ ? static_cast<float>(render_texture_->getPixelsHigh()) : 0.f;
}

// Copies only the frame; colour, opacity, blend and scale are left to the caller. It reads
// graphics_sprite_ unchecked, so canDraw must have passed.
engine::Sprite* GraphicsBoard::newStamp() const
{
    return engine::Sprite::createWithSpriteFrame(graphics_sprite_->getSpriteFrame());
}

// Must run between the layer's begin and end. The point is measured from the layer's lower left
// corner and y is flipped: on a layer 300 high, y 40 is drawn at 260.
void GraphicsBoard::renderBrush(engine::Sprite* s, const Vec2& p)
{
    if (!s || !render_texture_) return;
    renderBrushBefore();
    s->setPosition(Vec2(p.x, layerHeight() - p.y));
    render_texture_->visitNode(s);
    renderBrushAfter();
}

void GraphicsBoard::BrushClick(const Vec2& p)
{
    if (!canDraw(__func__, __LINE__)) return;
    const Vec2& origin = getPosition();
    const float w = static_cast<float>(render_texture_->getPixelsWide());
    const float h = layerHeight();
    render_texture_->begin();
    // The point is in the same space as the board's position, which is taken as the lower left
    // corner. For a board at (100, 50), the point (130, 90) becomes (30, 40) on the layer; points
    // outside stamp nothing.
    if (engine::Rect(origin.x, origin.y, w, h).containsPoint(p)) {
        if (engine::Sprite* stamp = newStamp()) renderBrush(stamp, p - origin);
    }
    render_texture_->end();
}

// Lays evenly spaced stamps along the line. With a spacing of 12, a move of 100 gives 8 stamps
// 12.5 apart, from the start up to 87.5. The end point is left to the next move, which starts
// there; a move shorter than one spacing draws nothing.
void GraphicsBoard::BrushMove(const Vec2& from, const Vec2& to)
{
    if (!canDraw(__func__, __LINE__)) return;
    const float distance = from.distance(to);
    if (distance < kMinMove) return;
    const float spacing =
        graphics_sprite_->getContentSize().height * graphics_sprite_->getScaleY() * kSpacingOfHeight;
    // Written as a negation so that a NaN is turned away along with zero and negative spacing,
    // before the division.
    if (!(spacing > 0.f)) return;
    const int steps = static_cast<int>(distance / spacing);
    if (steps <= 0) return;
    // One stamp sprite moved along the line: each visit queues its own copy of the quad.
    engine::Sprite* stamp = newStamp();
    if (!stamp) return;
    stamp->setColor(graphics_sprite_->getColor());
    stamp->setOpacity(graphics_sprite_->getOpacity());
    // The eraser's pair passes through drawnBlend unchanged, so the same loop both draws and
    // erases.
    stamp->setBlendFunc(drawnBlend(graphics_sprite_->getBlendFunc()));
    stamp->setScale(graphics_sprite_->getScaleX(), graphics_sprite_->getScaleY());
    const Vec2& origin = getPosition();
    render_texture_->begin();
    for (int i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 q = from + (to - from) * t;
        renderBrush(stamp, q - origin);
    }
    render_texture_->end();
}

void GraphicsBoard::BrushMoveByDrawnode(const Vec2& from, const Vec2& to)
{
    if (!canDraw(__func__, __LINE__)) return;
    const float h = layerHeight();
    render_texture_->begin();
    engine::DrawNode* line = engine::DrawNode::create();
    // The line's alpha is 1, where straight and premultiplied colour are equal, so the pair needs
    // no conversion by drawnBlend.
    line->setBlendFunc(graphics_sprite_->getBlendFunc());
    const engine::Color3B& c = graphics_sprite_->getColor();
    line->drawSegment(Vec2(from.x, h - from.y), Vec2(to.x, h - to.y),
                      kLineRadiusOfWidth * graphics_sprite_->getContentSize().width,
                      engine::Color4F(c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f));
    render_texture_->visitNode(line);
    render_texture_->end();
}

void GraphicsBoard::BrushPicture(const Vec2& p)
{
    if (!canDraw(__func__, __LINE__)) return;
    render_texture_->begin();
    if (engine::Sprite* stamp = newStamp()) {
        // The layer lies upside down under the picture.
        stamp->setFlippedY(true);
        renderBrush(stamp, p);
    }
    render_texture_->end();
}

// Spreads a long stroke over several updates by queueing pieces of at most 100 units. A move of
// 250 becomes pieces of 100, 100 and 50; one of exactly 200 becomes two of 100.
void GraphicsBoard::BrushMoveIntelligent(const Vec2& from, const Vec2& to)
{
    if (!canDraw(__func__, __LINE__)) return;
    float distance = from.distance(to);
    if (distance < kMinMove) return;
    // A short move is drawn at once only while nothing is queued; otherwise it joins the queue, so
    // strokes appear in the order they were made.
    if (distance <= kIntelligentPiece && segments_.empty()) {
        BrushMove(from, to);
        return;
    }
    Vec2 start = from;
    while (distance > kIntelligentPiece) {
        // The distance is what remains from start, so the fraction grows: for 250 it is 0.4 of the
        // way, then 100 / 150 of the rest.
        const Vec2 next = start + (to - start) * (kIntelligentPiece / distance);
        segments_.push_back({start.x, start.y, next.x, next.y});
        start = next;
        distance -= kIntelligentPiece;
    }
    if (distance > 0.f) segments_.push_back({start.x, start.y, to.x, to.y});
    // The callback stays scheduled after the queue runs empty, and later strokes reuse it; the
    // destructor removes it.
    if (!isScheduled(kIntelligentKey))
        schedule([this](float dt) { BrushMoveIntelligentUpdate(dt); }, kIntelligentKey);
}

void GraphicsBoard::BrushMoveIntelligentUpdate(float)
{
    if (segments_.empty()) return;
    // Copied, not referenced, since pop_front destroys the element.
    const std::array<float, 4> segment = segments_.front();
    segments_.pop_front();
    BrushMove(Vec2(segment[0], segment[1]), Vec2(segment[2], segment[3]));
}

void GraphicsBoard::ClearRenderTexture()
{
    if (render_texture_) render_texture_->clear(0.f, 0.f, 0.f, 0.f);
}

// Starts the fade, or restarts it from full strength when one is already running.
void GraphicsBoard::ClearRenderTextureSlowly()
{
    if (!render_texture_) return;
    schedule([this](float dt) { ClearRenderScheduleCallback(dt); }, kClearKey);
    fade_ = 1.f;
}

void GraphicsBoard::ClearRenderScheduleCallback(float dt)
{
    // The factor is applied to what earlier calls left, so the layer fades faster than fade_
    // itself: with steps of 0.5 seconds the factors 0.75, 0.5, 0.25 and 0 leave 0.75, 0.375, about
    // 0.09 and nothing.
    fade_ -= dt * kFadePerSecond;
    if (render_texture_) {
        const float w = static_cast<float>(render_texture_->getPixelsWide());
        const float h = layerHeight();
        render_texture_->begin();
        engine::DrawNode* cover = engine::DrawNode::create();
        cover->setBlendFunc(kFadeBlend);
        // The layer inside the circle is multiplied by the factor.
        cover->drawDot(Vec2(w / 2.f, h / 2.f), std::max(w, h) / 2.f,
                       engine::Color4F(0.f, 0.f, 0.f, std::max(fade_, 0.f)));
        render_texture_->visitNode(cover);
        render_texture_->end();
    }
    if (fade_ <= 0.f) unschedule(kClearKey);
}

// Puts a sprite in place of the drawing, centred on the layer. The sprite's own blend, anchor and
// position are overwritten.
void GraphicsBoard::ReplaceDisplay(engine::Sprite* s)
{
    if (!render_texture_ || !s) return;
    render_texture_->clear(0.f, 0.f, 0.f, 0.f);
    render_texture_->begin();
    s->setBlendFunc(kReplaceBlend);
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    s->setPosition(Vec2(render_texture_->getPixelsWide() / 2.f, layerHeight() / 2.f));
    render_texture_->visitNode(s);
    render_texture_->end();
}

void GraphicsBoard::SaveBlendTex()
{
    if (render_texture_) render_texture_->saveToFile("/cc.png", true);
}

void GraphicsBoard::setPosition(const Vec2& position)
{
    Node::setPosition(position);
    updateLayerPlacement();
}

// The layer is not a child of the board here, so its place is worked out from the board's world
// position. That happens at initialisation and on setPosition.
void GraphicsBoard::updateLayerPlacement()
{
    if (!render_texture_) return;
    const engine::Size& size = getContentSize();
    render_texture_->setPosition(convertToWorldSpace(Vec2(0.f, 0.f)) +
                                 Vec2(size.width / 2.f, size.height / 2.f));
}

// The picture shares the board's anchor. With (0, 0) its lower left corner lies on the board's
// position, the point from which BrushClick and BrushMove measure.
void GraphicsBoard::setAnchorPoint(const Vec2& anchor)
{
    Node::setAnchorPoint(anchor);
    if (native_sprite_) native_sprite_->setAnchorPoint(anchor);
}

// ---------------------------------------------------------------------------------------------------

GraphicsBoardTool* GraphicsBoardTool::Create(GraphicsBoard* board)
{
    auto* tool = new (std::nothrow) GraphicsBoardTool();
    if (!tool) return nullptr;
    tool->Init(board);
    tool->autorelease();
    return tool;
}

// Drops the old snapshots, which belong to the previous board. The new board is retained before
// the old one is released, so passing the same board again cannot destroy it.
bool GraphicsBoardTool::Init(GraphicsBoard* board)
{
    KESH_ASSERT(board != nullptr, "the snapshot stack needs a board");
    releaseAll();
    if (board) board->retain();
    engine::safeRelease(board_);
    board_ = board;
    return true;
}

GraphicsBoardTool::~GraphicsBoardTool()
{
    releaseAll();
    engine::safeRelease(board_);
}

void GraphicsBoardTool::releaseAll()
{
    for (engine::Sprite* sprite : sprites_) engine::safeRelease(sprite);
    sprites_.clear();
}

// Reads the layer back into an image and makes a separate texture of it, so later strokes do not
// alter the snapshot. If a step fails nothing is pushed, and the next PopRender restores an
// earlier snapshot.
void GraphicsBoardTool::PushRender()
{
    engine::RenderTexture* layer = board_ ? board_->render_texture() : nullptr;
    engine::Image* image = layer ? layer->newImage(true) : nullptr;
    engine::Texture2D* texture = image ? engine::Texture2D::createWithImage(image) : nullptr;
    engine::Sprite* sprite = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    KESH_ASSERT(sprite != nullptr, "the snapshot could not be made");
    if (!sprite) return;
    sprite->retain();
    sprites_.push_back(sprite);
}

// Puts the newest snapshot back on the board and removes it from the stack; an empty stack leaves
// the drawing as it is.
void GraphicsBoardTool::PopRender()
{
    if (sprites_.empty()) return;
    engine::Sprite* top = sprites_.back();
    KESH_ASSERT(top != nullptr, "an empty snapshot on the stack");
    if (top && board_) board_->ReplaceDisplay(top);
    sprites_.pop_back();
    // Gives up PushRender's reference through the pool, so the sprite and its texture outlive this
    // call, while the draw just queued may still need them.
    if (top) top->autorelease();
}

// Forgets the snapshots; the drawing itself is emptied only when asked.
void GraphicsBoardTool::ClearRenders(bool clearBoard)
{
    releaseAll();
    if (clearBoard && board_) board_->ClearRenderTexture();
}
