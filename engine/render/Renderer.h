#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Color.h"
#include "base/Rect.h"
#include "render/BlendFunc.h"

namespace engine {

class ProgramState;
class Texture2D;

// The one vertex layout of the engine (16 bytes): position in design points (already transformed to
// world space by the node), texture coordinates normalised to 0..65535 (v = 0 is the picture's top
// row), straight-alpha colour.
struct Vertex2D {
    float x, y;
    uint16_t u, v;
    uint8_t r, g, b, a;

    static uint16_t texCoord(float t)
    {
        const float c = t <= 0.f ? 0.f : (t >= 1.f ? 1.f : t);
        return static_cast<uint16_t>(c * 65535.f + 0.5f);
    }
};
static_assert(sizeof(Vertex2D) == 16, "vertex layout must stay 16 bytes");

// Where drawing goes: a framebuffer, its viewport in pixels (origin bottom left) and the size of the
// area the projection maps onto it (points; (0,0) lands at the viewport's bottom-left corner).
struct RenderTarget {
    uint32_t framebuffer = 0;
    Rect viewport;
    Size projectionSize;
};

// Counts of the last completed frame (everything flushed between two endFrame calls).
struct FrameStats {
    unsigned drawCalls = 0;
    unsigned quads = 0;
    unsigned triangleVertices = 0;
    unsigned customCommands = 0;
};

// Collects the draw commands of a frame and submits them to GL in order.
//
// Command API (for nodes' draw()):
//  - addQuads(texture, state, blend, n): space for n quads (4 vertices each: bottom-left,
//    bottom-right, top-left, top-right) to fill at once. Consecutive quads with the same texture,
//    program state and blend function become one draw call (up to 16,384 quads, the reach of the
//    16-bit index buffer; beyond that the batch is split). The pointer is valid until the next add or
//    flush. A null texture draws with the white texture; a null state means the default sprite state.
//  - addTriangles(...): a triangle list (3 vertices a triangle), e.g. for draw nodes; consecutive lists
//    with the same key merge.
//  - addCustomCommand(fn): fn runs in queue order at submission time with GL current, e.g. stencil
//    set-up for clipping. It may change any GL state: the renderer forgets its cached state after it
//    (the framebuffer binding, viewport and projection are restored to the current target). A custom
//    command always breaks a batch. It may call drawImmediate() and read currentTarget() or
//    getProjectionMatrix().
//  - addClear(...): clears the current target (colour/depth/stencil, with the given values).
//  - pushRenderTarget / popRenderTarget: queued; draws in between go into `target`, and pop returns
//    to the target below (the frame at the bottom of the stack).
//  - addAfterFrameCallback(fn): runs once at the end of the next endFrame, after everything was
//    submitted (reading a render target back, saving a picture).
//
// Commands may be queued outside a frame (a touch handler drawing into a render target); they run at
// the next flush, which endFrame does. Without a GL context, flush drops the queue and draws nothing.
// Referenced textures and program states are retained until their command ran.
class Renderer {
public:
    static constexpr uint32_t MAX_QUADS_PER_DRAW = 65536 / 4;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Called by the director around the visit of the running scene: the projection maps the design
    // area onto `viewport` (frame pixels, bottom-left origin). beginFrame queues binding the frame's
    // framebuffer and clearing it to the clear colour.
    void beginFrame(const Size& designSize, const Rect& viewport);
    // Queued before a frame's beginFrame: binds the frame's framebuffer without clearing it, and what
    // is queued until that beginFrame is drawn there only to be cleared by it (nothing shows) and is
    // left out of the frame's counts. A warm-up: a GL driver may build code the first time it meets
    // a state (llvmpipe does, on the calling thread), so a screen's states are met here ahead.
    void beginWarmUp(const Size& designSize, const Rect& viewport);
    // Submits everything queued, then runs the callbacks waiting for the end of this frame.
    void endFrame();
    // Submits everything queued now (e.g. before reading a render target back mid-frame).
    void flush();

    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }

    inline Vertex2D* addQuads(Texture2D* texture, ProgramState* state, const BlendFunc& blend,
                              uint32_t count);
    void addQuad(Texture2D* texture, ProgramState* state, const BlendFunc& blend, const Vertex2D quad[4])
    {
        Vertex2D* out = addQuads(texture, state, blend, 1);
        out[0] = quad[0];
        out[1] = quad[1];
        out[2] = quad[2];
        out[3] = quad[3];
    }
    void addTriangles(Texture2D* texture, ProgramState* state, const BlendFunc& blend,
                      const Vertex2D* vertices, uint32_t vertexCount);
    void addCustomCommand(std::function<void()> callback);
    void addClear(bool color, bool depth, bool stencil,
                  const Color4F& clearColor = Color4F(0.f, 0.f, 0.f, 0.f), float clearDepth = 1.f,
                  int clearStencil = 0);
    void pushRenderTarget(const RenderTarget& target);
    void popRenderTarget();
    void addAfterFrameCallback(std::function<void()> callback);

    // While commands run (inside custom commands).
    const RenderTarget& currentTarget() const;
    const float* getProjectionMatrix() const { return _projection; }
    // Draws vertices at once with the renderer's layout (mode: a GL primitive such as GL_TRIANGLES).
    void drawImmediate(Texture2D* texture, ProgramState* state, const BlendFunc& blend, uint32_t mode,
                       const Vertex2D* vertices, uint32_t count);

    // The last completed frame.
    const FrameStats& getLastFrameStats() const { return _lastStats; }
    unsigned getDrawCallCount() const { return _lastStats.drawCalls; }
    // The frame being collected: commands queued so far (tests of batching without GL use it).
    size_t getQueuedCommandCount() const { return _commands.size(); }

    // While on, every draw submitted notes its state as a GL driver tells states apart when it
    // builds code for them: the program, the blend, the kind of texture (pixel format, each side a
    // power of two or not, filtering), the stencil test and colour mask, and whether it goes to the
    // frame or to a render target. Turning it on starts a fresh record. It reads GL state back on
    // every draw, so it is for tests and diagnostics only.
    void setRecordingDrawStates(bool on);
    // Distinct states drawn with since recording started.
    size_t getRecordedDrawStateCount() const;

private:
    enum class CommandType : uint8_t { Quads, Triangles, Custom, Clear, PushTarget, PopTarget, BeginFrame };
    struct Command {
        CommandType type;
        Texture2D* texture;
        ProgramState* state;
        BlendFunc blend;
        uint32_t first; // first vertex (quads, triangles) or index into the side tables
        uint32_t count; // quads or vertices
    };
    struct ClearInfo {
        bool color, depth, stencil;
        Color4F colorValue;
        float depthValue;
        int stencilValue;
    };
    struct GLObjects;
    struct DrawStateRecord;

    Vertex2D* startQuadBatch(Texture2D* texture, ProgramState* state, const BlendFunc& blend, uint32_t count);
    void queueFrameStart(const Size& designSize, const Rect& viewport, bool warmUp);
    void growVertices(size_t needed);
    void resetQueue();
    void retainKey(Command& c);
    void applyTarget(const RenderTarget& target);
    void setProjection(const Size& size);
    void bindDrawState(Texture2D* texture, ProgramState* state, const BlendFunc& blend);
    void pointAttributes(uint32_t firstVertex);
    void forgetState();
    void recordDrawState(Texture2D* texture, ProgramState* state, const BlendFunc& blend);
    void execute();

    std::unique_ptr<Vertex2D[]> _vertices;
    size_t _vertexCount = 0;
    size_t _vertexCapacity = 0;
    std::vector<Command> _commands;
    // The open quad batch (index into _commands) and its key, for merging.
    size_t _openBatch = SIZE_MAX;
    std::vector<std::function<void()>> _customs;
    std::vector<ClearInfo> _clears;
    std::vector<RenderTarget> _targetsQueued;
    std::vector<std::function<void()>> _afterFrame;

    // Execution state.
    std::vector<RenderTarget> _targetStack;
    RenderTarget _frameTarget;
    float _projection[16] = {};
    uint32_t _projectionSerial = 1;
    Color4F _clearColor{0.f, 0.f, 0.f, 1.f};
    GLObjects* _gl;

    FrameStats _stats;
    FrameStats _lastStats;
    // False while a warm-up runs: its draws are not the frame's.
    bool _counting = true;
    std::unique_ptr<DrawStateRecord> _recorded;
};

inline Vertex2D* Renderer::addQuads(Texture2D* texture, ProgramState* state, const BlendFunc& blend,
                                    uint32_t count)
{
    if (_openBatch != SIZE_MAX) {
        Command& c = _commands[_openBatch];
        if (c.texture == texture && c.state == state && c.blend == blend &&
            c.count + count <= MAX_QUADS_PER_DRAW && _vertexCount + size_t(count) * 4 <= _vertexCapacity) {
            Vertex2D* out = _vertices.get() + _vertexCount;
            _vertexCount += size_t(count) * 4;
            c.count += count;
            return out;
        }
    }
    return startQuadBatch(texture, state, blend, count);
}

} // namespace engine
